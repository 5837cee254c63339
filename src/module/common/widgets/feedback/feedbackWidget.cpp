/*
 * Drives the feedback form. The constructor adjusts the title, placeholder and icons and wires the
 * buttons and HttpAjax. Submitting checks the length and sends the text and contact. An accepted
 * answer leaves only the thanks row. Unlike the subscription dialog, nothing is pre-filled or
 * stored, and the box sits over the caller's parent.
 */
#include "module/common/widgets/feedback/feedbackWidget.h"

#include "kit/core/TextCodec.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/widgets/sendform/SendAnswer.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"

#include <QColor>

namespace feedback {

FeedbackUI::FeedbackUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    title->setText(QStringLiteral("需求/反馈"));
    httpAjax = std::make_unique<HttpAjax>();
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &FeedbackUI::on_ajax_done);
    widget_3->hide();
    IconWidget->setIcon(fluent::FluentIcon(fluent::FluentIcon::COMPLETED).icon(QColor(KoraGlobals.app_color)));
    TextEdit->setPlaceholderText(QStringLiteral("请输入你的问题或模块需求，我们将尽快答复您！"));
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QToolButton::clicked, this, &FeedbackUI::button_click_close);
    connect(PrimaryPushButton, &QPushButton::clicked, this, &FeedbackUI::button_click_post);
}

FeedbackUI::~FeedbackUI() = default;

void FeedbackUI::button_click_post()
{
    const QString text = TextEdit->toPlainText();
    // Characters as the user sees them: an emoji counts once.
    if (text.toUcs4().size() < 5) {
        Messages.showToast(QStringLiteral("为了更好的解决您的问题，请不少于5个字。"), QString(), QStringLiteral("info"));
        return;
    }
    hostpath = QStringLiteral("set/addFeedback");
    PrimaryPushButton->setEnabled(false);
    // The text is sent as base64 of its UTF-8 bytes; the contact is sent as typed and may be
    // empty.
    httpAjax->get_Thread_ajax(hostpath, {{QStringLiteral("content"), kora::base64Encode(text.toUtf8())},
                                         {QStringLiteral("email"), LineEdit->text()}});
}

void FeedbackUI::on_ajax_done(const QString &path, const QString &answer)
{
    if (!sendform::takeAnswer(hostpath, path, answer, PrimaryPushButton))
        return;
    // On success the body shows only the thanks row; the button stays hidden as well, so it can't
    // send again.
    TextEdit->hide();
    LineEdit->hide();
    widget_3->show();
    PrimaryPushButton->hide();
}

void FeedbackUI::button_click_close()
{
    emit click_close();
    close();
}

// The parent is passed on, unlike the subscription box, and 400×350 matches the form's starting
// size.
CustomMessageBox::CustomMessageBox(QWidget *parent)
    : FormDialogShell<FeedbackUI>(parent, ShellOver::GivenParent, QSize(400, 350))
{
}

FeedbackWidget::FeedbackWidget(QWidget *parent)
{
    execAndDelete(new CustomMessageBox(parent));
}

}  // namespace feedback

#include "moc_feedbackWidget.cpp"

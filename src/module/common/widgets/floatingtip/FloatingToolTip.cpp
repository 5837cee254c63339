/*
 * Shows a module start in a frameless, always-on-top, fading panel. start() fades it in with a
 * spinning ring, and load_done() or the close button shows a final status. After a 500 ms delay
 * and a 500 ms fade-out, fade_out_done() closes it. cancelName_ records the module whose
 * runProcessSignal is still owed. A new start() sends or drops that entry first, and
 * fade_out_done() sends whatever is left. A close notice from RunExeList for the module shown
 * closes the panel at once.
 */
#include "module/common/widgets/floatingtip/FloatingToolTip.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/runexe_globals.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

FloatingToolTip::FloatingToolTip(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Clicks pass through the text column, while the close button's column still takes them.
    widget_4->setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();

    // Every close notice from the process list reaches onSignal_close, which filters by name.
    connect(&RunExeList, &RunExeProcessList::clsoeLoadingSignal, this, &FloatingToolTip::onSignal_close);

    const QColor white(QStringLiteral("#ffffff"));
    IconWidget->setIcon(fluent::FluentIcon(fluent::FluentIcon::COMPLETED).icon(white));
    IconWidget->hide();
    IndeterminateProgressRing->setCustomBarColor(white, white);
    TransparentToolButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE).icon(white));
    connect(TransparentToolButton, &QAbstractButton::clicked, this, &FloatingToolTip::button_close);

    opacity_effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacity_effect);
    fade_in_animation = new QPropertyAnimation(opacity_effect, "opacity", this);
    fade_in_animation->setDuration(300);
    fade_in_animation->setStartValue(0.0);
    fade_in_animation->setEndValue(1.0);
    fade_out_animation = new QPropertyAnimation(opacity_effect, "opacity", this);
    fade_out_animation->setDuration(500);
    fade_out_animation->setStartValue(1.0);
    fade_out_animation->setEndValue(0.0);
    connect(fade_out_animation, &QPropertyAnimation::finished, this, &FloatingToolTip::fade_out_done);

    // After load_done the final status stays 500 ms before the fade-out. The running check keeps a
    // fade already under way from restarting at full opacity.
    fadeOutDelay_.setSingleShot(true);
    fadeOutDelay_.setInterval(500);
    connect(&fadeOutDelay_, &QTimer::timeout, this, [this] {
        if (fade_out_animation->state() != QAbstractAnimation::Running)
            fade_out_animation->start();
    });
}

void FloatingToolTip::start(const nlohmann::ordered_json &item, const QString &title)
{
    // at() and get() throw if btninfo or its name is missing or not a string, before any state
    // changes. A bad title throws only after the pending cancel has been dealt with.
    const nlohmann::ordered_json &btninfo = item.at("btninfo");
    const QString newName = QString::fromStdString(btninfo.at("name").get<std::string>());
    // A cancel still fading out belongs to the module it was made for.
    if (cancelName_) {
        const QString cancelled = *cancelName_;
        dropPendingCancel();
        // A pending entry for another module is sent now rather than after the fade. One for the
        // module being started again is dropped.
        if (cancelled != newName)
            emit RunExeList.runProcessSignal(cancelled);
    }
    name = newName;
    loadtitle = QString::fromStdString(btninfo.at("title").get<std::string>());
    IconWidget->hide();
    IndeterminateProgressRing->show();
    BodyLabel_2->setText(title);
    BodyLabel->setText(loadtitle);
    show();
    fade_in_animation->start();
}

void FloatingToolTip::load_done(const QString &title)
{
    IconWidget->show();
    IndeterminateProgressRing->hide();
    BodyLabel_2->setText(title);
    // Every finish, not only a cancel, marks name as pending. fade_out_done then emits
    // runProcessSignal for it, unless a new start sends or drops it first.
    cancelName_ = name;
    fadeOutDelay_.start();
}

void FloatingToolTip::button_close()
{
    load_done(QStringLiteral("已取消"));
}

void FloatingToolTip::onSignal_close(const QString &closeName)
{
    if (name.isEmpty() || closeName != name)
        return;
    // Goes through closeEvent, which clears loadtitle. A pending entry and its timer or fade are
    // left running.
    close();
}

void FloatingToolTip::fade_out_done()
{
    if (cancelName_) {
        const QString cancelled = *cancelName_;
        // Reset before the emit, so a start reached from that signal sees nothing pending and
        // can't send it a second time.
        cancelName_.reset();
        emit RunExeList.runProcessSignal(cancelled);
    }
    close();
}

void FloatingToolTip::dropPendingCancel()
{
    cancelName_.reset();
    fadeOutDelay_.stop();
    fade_out_animation->stop();
}

void FloatingToolTip::closeEvent(QCloseEvent *event)
{
    loadtitle.clear();
    event->accept();
}

#include "moc_FloatingToolTip.cpp"

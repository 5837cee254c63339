/*
 * A message box that puts a plain-text title and a word-wrapped, selectable content label into the
 * base's viewLayout, above the base's buttons.
 */
#include "kit/fluent/MessageBox.h"

#include "kit/fluent/Label.h"

namespace fluent {

MessageBox::MessageBox(const QString &title, const QString &content, QWidget *parent)
    : MessageBoxBase(parent), titleLabel(new SubtitleLabel(title, widget)), contentLabel(new BodyLabel(content, widget))
{
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // Boxes carry servers' messages: as rich text those could make Qt read files.
    titleLabel->setTextFormat(Qt::PlainText);
    contentLabel->setTextFormat(Qt::PlainText);
    contentLabel->setWordWrap(true);
    contentLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty title hides its label, so no blank row or spacing sits above the content.
    titleLabel->setVisible(!title.isEmpty());
    viewLayout->addWidget(titleLabel, 0, Qt::AlignTop);
    // Stretch 1 gives the content the spare height, and the panel's width stays between 360 and
    // 540.
    viewLayout->addWidget(contentLabel, 1, Qt::AlignTop);
    widget->setMinimumWidth(360);
    widget->setMaximumWidth(540);
}

}  // namespace fluent

#include "moc_MessageBox.cpp"

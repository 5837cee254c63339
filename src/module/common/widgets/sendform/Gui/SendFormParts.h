#pragma once
// Parts the subscription and feedback forms build alike, named as both name
// them; each form keeps the pointers in its own members.
#include <QMargins>

class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;
class QWidget;

namespace fluent {
class HyperlinkLabel;
class IconWidget;
class PrimaryPushButton;
}  // namespace fluent

namespace sendform {

// The row shown once the server has taken what was sent: "widget_3" whose
// "horizontalLayout_2" (with the given margins) centres the 14 px
// "IconWidget" and the "HyperlinkLabel" text between two stretches.
struct SentRow
{
    QWidget *row;
    QHBoxLayout *layout;
    QSpacerItem *leading;
    fluent::IconWidget *icon;
    fluent::HyperlinkLabel *text;
    QSpacerItem *trailing;
};
SentRow addSentRow(QWidget *parent, QBoxLayout *into, const QMargins &margins);

// A 40 px gap that gives way when space is short, then the full-width
// "PrimaryPushButton" 45 px high.
struct SubmitButton
{
    QSpacerItem *spacer;
    fluent::PrimaryPushButton *button;
};
SubmitButton addSubmitButton(QWidget *parent, QBoxLayout *into);

}  // namespace sendform

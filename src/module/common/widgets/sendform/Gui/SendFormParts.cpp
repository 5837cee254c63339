/*
 * Builds two widget groups that forms share and returns their pointers in plain structs, which
 * start zero-initialized and are filled step by step. The widgets are parented to the given parent
 * or row, and the spacers belong to the layouts they are added to. Object names match the uic
 * names the forms use.
 */
#include "module/common/widgets/sendform/Gui/SendFormParts.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/IconWidget.h"

#include <QBoxLayout>
#include <QCursor>
#include <QSpacerItem>
#include <QWidget>

namespace sendform {

SentRow addSentRow(QWidget *parent, QBoxLayout *into, const QMargins &margins)
{
    SentRow parts{};
    parts.row = new QWidget(parent);
    parts.row->setObjectName("widget_3");
    parts.layout = new QHBoxLayout(parts.row);
    parts.layout->setObjectName("horizontalLayout_2");
    parts.layout->setContentsMargins(margins);
    // Matching expanding spacers on both sides keep the icon and the text centred in the row.
    parts.leading = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    parts.layout->addItem(parts.leading);
    parts.icon = new fluent::IconWidget(parts.row);
    parts.icon->setObjectName("IconWidget");
    parts.icon->setMinimumSize(QSize(14, 14));
    parts.icon->setMaximumSize(QSize(14, 14));
    parts.layout->addWidget(parts.icon);
    parts.text = new fluent::HyperlinkLabel(parts.row);
    parts.text->setObjectName("HyperlinkLabel");
    // A message, not a link.
    parts.text->setCursor(QCursor(Qt::ArrowCursor));
    parts.layout->addWidget(parts.text);
    parts.trailing = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    parts.layout->addItem(parts.trailing);
    into->addWidget(parts.row);
    return parts;
}

SubmitButton addSubmitButton(QWidget *parent, QBoxLayout *into)
{
    SubmitButton parts{};
    // The Preferred vertical policy lets the 40 px gap shrink below its hint when height is short.
    parts.spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Preferred);
    into->addItem(parts.spacer);
    parts.button = new fluent::PrimaryPushButton(parent);
    parts.button->setObjectName("PrimaryPushButton");
    parts.button->setEnabled(true);
    parts.button->setMinimumSize(QSize(0, 45));
    into->addWidget(parts.button);
    return parts;
}

}  // namespace sendform

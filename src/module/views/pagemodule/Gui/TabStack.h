#pragma once
// The stack of tab lists under a tabbed page's header, kept in step with the
// header's tab bar: a tab's route key is its list's object name.
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <QStackedWidget>

namespace pagemodule {

// Appends the stack to the content below the list area and follows its page changes in the tab bar,
// whose tab texts are 14 px.
inline QStackedWidget *makeTabStack(Ui_Widget &form)
{
    form.Pivot->setItemFontSize(14);
    auto *stack = new QStackedWidget(form.widget_list);
    form.verticalLayout->addWidget(stack);
    QObject::connect(stack, &QStackedWidget::currentChanged, form.Pivot, [&form, stack](int index) {
        if (QWidget *widget = stack->widget(index))
            form.Pivot->setCurrentItem(widget->objectName());
    });
    return stack;
}

// One tab: the list in the stack and an item whose click shows it.
inline void addTab(Ui_Widget &form, QStackedWidget *stack, QWidget *list, const QString &text)
{
    stack->addWidget(list);
    form.Pivot->addItem(list->objectName(), text, [stack, list] { stack->setCurrentWidget(list); });
}

// Shows a list and makes its tab current.
inline void showTab(Ui_Widget &form, QStackedWidget *stack, QWidget *list)
{
    stack->setCurrentWidget(list);
    form.Pivot->setCurrentItem(list->objectName());
}

}  // namespace pagemodule

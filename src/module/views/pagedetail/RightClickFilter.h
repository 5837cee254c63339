#pragma once
// The copy / select-all menu of the page's selectable texts, in place of a
// label's own context menu. The menu does not block: the chosen entry acts
// later on the label it was opened on.
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace fluent {
class RoundMenu;
}

namespace pagedetail {

class RightClickFilter : public QObject
{
    Q_OBJECT
public:
    explicit RightClickFilter(QObject *parent = nullptr);
    ~RightClickFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // One menu for every label, made without a parent.
    std::unique_ptr<fluent::RoundMenu> rightMenu;
    QPointer<QLabel> current_label;

public slots:
    void copy_text();
    void select_all_text();
};

}  // namespace pagedetail

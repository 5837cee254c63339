#pragma once
// Text inputs. Their look comes from a sheet of their own (which outranks any
// ancestor's), the accent-coloured focus line is painted on top.
#include <QLineEdit>
#include <QTextEdit>

namespace fluent {

class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

}  // namespace fluent

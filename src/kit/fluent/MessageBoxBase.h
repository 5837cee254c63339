#pragma once
// A modal dialog drawn inside its parent's window: a mask dims the whole
// window and a panel with a shadow sits in its middle. The panel's vBoxLayout
// holds viewLayout (the content) above buttonGroup (OK accepts, Cancel
// rejects). The dialog fades in when shown; ending it fades it out first.
// Escape rejects it; a click on the mask does nothing.
#include "kit/fluent/Button.h"

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QFrame>

namespace fluent {

class MessageBoxBase : public QDialog
{
    Q_OBJECT
public:
    explicit MessageBoxBase(QWidget *parent = nullptr);

    void setMaskColor(const QColor &color);
    QColor maskColor() const { return m_maskColor; }
    // Fades out, then ends with `code`.
    void done(int code) override;

    QWidget *windowMask;
    QFrame *widget;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *viewLayout;
    QFrame *buttonGroup;
    QHBoxLayout *buttonLayout;
    PrimaryPushButton *yesButton;
    PushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *coveredWindow() const;
    void watchWindow(bool on);

    QHBoxLayout *m_hBoxLayout;
    QColor m_maskColor;
};

}  // namespace fluent

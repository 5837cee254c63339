#pragma once
// A modal dialog drawn inside its parent's window: a mask dims the whole
// window and a panel with a shadow sits in its middle. The panel's vBoxLayout
// holds viewLayout (the content) above buttonGroup (OK accepts, Cancel
// rejects). The dialog fades in when shown; ending it fades it out first.
// Escape rejects it; a click on the mask does nothing.
#include "kit/fluent/Button.h"
#include "kit/fluent/MaskedDialog.h"

#include <QBoxLayout>
#include <QFrame>

class QGraphicsEffect;

namespace fluent {

class MessageBoxBase : public MaskedDialog
{
    Q_OBJECT
public:
    explicit MessageBoxBase(QWidget *parent = nullptr);

    QFrame *widget;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *viewLayout;
    QFrame *buttonGroup;
    QHBoxLayout *buttonLayout;
    PrimaryPushButton *yesButton;
    PushButton *cancelButton;

protected:
    void fadingChanged(bool fading) override;

private:
    QHBoxLayout *m_hBoxLayout;
    QGraphicsEffect *m_shadow;
};

}  // namespace fluent

#pragma once
// A dialog drawn inside its parent's window over a mask that dims the whole
// window. Subclasses put their content into _hBoxLayout.
#include "kit/fluent/MaskedDialog.h"

class QHBoxLayout;

class MaskDialogBase : public fluent::MaskedDialog
{
    Q_OBJECT
public:
    explicit MaskDialogBase(QWidget *parent = nullptr);

    QHBoxLayout *_hBoxLayout;

protected:
    void escapePressed() override { close(); }
};

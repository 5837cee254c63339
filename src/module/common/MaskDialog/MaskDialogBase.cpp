/*
 * Sets up the masked dialog with a horizontal layout for subclass content.
 */
#include "module/common/MaskDialog/MaskDialogBase.h"

#include <QHBoxLayout>

MaskDialogBase::MaskDialogBase(QWidget *parent) : fluent::MaskedDialog(parent), _hBoxLayout(new QHBoxLayout(this))
{
}

#include "moc_MaskDialogBase.cpp"

/*
 * Builds a modal dialog that shows its title with a 即将推出 note and a 确定 button that accepts it.
 */
#include "module/main/placeholders/PlaceholderDialog.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Label.h"
#include "module/common/globals/koraglobals.h"

#include <QVBoxLayout>

PlaceholderDialog::PlaceholderDialog(QWidget *parent, const QString &objectName, const QString &title)
    : QDialog(parent ? parent : KoraGlobals.appSelfAs<QWidget>())
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new fluent::BodyLabel(title + QStringLiteral("（即将推出）"), this));
    auto *ok = new fluent::PrimaryPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

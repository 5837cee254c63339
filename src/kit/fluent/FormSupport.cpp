#include "kit/fluent/FormSupport.h"

#include <QVariant>
#include <QWidget>

namespace fluent::form {

void nameHost(QWidget *host, const char *formName)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QString::fromUtf8(formName));
}

void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void setLightColor(QWidget *widget, int red, int green, int blue)
{
    widget->setProperty("lightColor", QColor(red, green, blue));
}

void setDarkColor(QWidget *widget, int red, int green, int blue)
{
    widget->setProperty("darkColor", QColor(red, green, blue));
}

QFont font(const QStringList &families, std::optional<int> pointSize, std::optional<bool> bold)
{
    QFont result;
    result.setFamilies(families);
    if (pointSize)
        result.setPointSize(*pointSize);
    if (bold)
        result.setBold(*bold);
    return result;
}

}  // namespace fluent::form

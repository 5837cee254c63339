/*
 * Helpers that hand-written forms call in place of generated setup code, one widget at a time.
 * addTitleBand and addSeparator create their widgets with a parent, add them to the given layout
 * and return raw pointers; the Qt parent deletes them, so the form only keeps the pointers.
 */
#include "kit/fluent/FormSupport.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Separator.h"

#include <QBoxLayout>
#include <QSpacerItem>
#include <QVariant>
#include <QWidget>

namespace fluent::form {

void nameHost(QWidget *host, const char *formName)
{
    // An object name set earlier by the caller is kept.
    if (host->objectName().isEmpty())
        host->setObjectName(QString::fromUtf8(formName));
}

void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // The flag is read from the current policy before that policy is replaced.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

void setLightColor(QWidget *widget, int red, int green, int blue)
{
    // Stored as a dynamic property holding a QColor; the reader looks it up by this exact name.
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
    // A nullopt leaves the default QFont value in place.
    if (pointSize)
        result.setPointSize(*pointSize);
    if (bold)
        result.setBold(*bold);
    return result;
}

TitleBand addTitleBand(QWidget *host, QBoxLayout *into, const char *bandName, const QMargins &margins)
{
    // Value-initialised so every pointer starts null.
    TitleBand parts{};
    parts.band = new QWidget(host);
    parts.band->setObjectName(bandName);
    setPolicy(parts.band, QSizePolicy::Preferred, QSizePolicy::Preferred);
    parts.band->setMinimumSize(QSize(0, 40));
    // Width is unbounded; the height is held between 40 and 50 px.
    parts.band->setMaximumSize(QSize(QWIDGETSIZE_MAX, 50));
    parts.layout = new QHBoxLayout(parts.band);
    parts.layout->setObjectName("horizontalLayout");
    parts.layout->setContentsMargins(margins);
    parts.title = new SubtitleLabel(parts.band);
    parts.title->setObjectName("title");
    setPolicy(parts.title, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // 12 pt bold; where this family is missing, the substitutes from installFontSubstitutes apply.
    parts.title->setFont(font({QStringLiteral("Microsoft YaHei")}, 12, true));
    parts.layout->addWidget(parts.title);
    // An expanding horizontal spacer pushes the close button to the right end of the band.
    parts.spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    parts.layout->addItem(parts.spacer);
    parts.closeButton = new TransparentToolButton(parts.band);
    parts.closeButton->setObjectName("close_button");
    parts.layout->addWidget(parts.closeButton);
    // Goes into the given layout, which need not be the host's own.
    into->addWidget(parts.band);
    return parts;
}

HorizontalSeparator *addSeparator(QWidget *parent, QBoxLayout *into, const char *name)
{
    auto *line = new HorizontalSeparator(parent);
    line->setObjectName(name);
    line->setMinimumSize(QSize(0, 1));
    // Minimum and maximum both 1 fix the height to exactly one pixel.
    line->setMaximumSize(QSize(QWIDGETSIZE_MAX, 1));
    into->addWidget(line);
    return line;
}

}  // namespace fluent::form

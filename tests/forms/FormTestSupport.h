#pragma once
// Structural checks of hand-written forms: one table row per widget (class,
// parent, size policy, sizes) and the item order of each layout.
#include "support/Pictures.h"

#include "kit/fluent/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLayout>
#include <QSpacerItem>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace formtest {

constexpr int kNoLimit = 16777215;

// A form set up on a plain host widget, optionally named first.
template <typename Form>
struct Hosted
{
    QWidget host;
    Form ui;
    explicit Hosted(const QString &name = QString())
    {
        host.setObjectName(name);
        ui.setupUi(&host);
    }
};

// A widget that is its own form's host, with the form's members at hand.
template <typename Form>
struct FormWidget : QWidget, Form
{
    FormWidget() { this->setupUi(this); }
};

struct WidgetRow
{
    const char *name;
    const char *className;
    const char *parent;  // object name of the parent widget
    std::optional<QSizePolicy::Policy> horizontal = std::nullopt;
    std::optional<QSizePolicy::Policy> vertical = std::nullopt;
    std::optional<QSize> minimum = std::nullopt;
    std::optional<QSize> maximum = std::nullopt;
};

inline QWidget *findIn(QWidget *host, const char *name)
{
    if (host->objectName() == QLatin1String(name))
        return host;
    return host->findChild<QWidget *>(QString::fromLatin1(name));
}

inline void checkWidgets(QWidget *host, const std::vector<WidgetRow> &rows)
{
    for (const WidgetRow &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget *widget = findIn(host, row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        if (row.parent) {
            ASSERT_NE(widget->parentWidget(), nullptr);
            EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), row.parent);
        }
        const QSizePolicy policy = widget->sizePolicy();
        if (row.horizontal) {
            EXPECT_EQ(policy.horizontalPolicy(), *row.horizontal);
        }
        if (row.vertical) {
            EXPECT_EQ(policy.verticalPolicy(), *row.vertical);
        }
        EXPECT_EQ(policy.horizontalStretch(), 0);
        EXPECT_EQ(policy.verticalStretch(), 0);
        if (row.minimum) {
            EXPECT_EQ(widget->minimumSize(), *row.minimum);
        }
        if (row.maximum) {
            EXPECT_EQ(widget->maximumSize(), *row.maximum);
        }
    }
}

// Object names of a layout's items in order; a spacer reads as spacerText(spacer).
template <typename SpacerText>
QStringList namesOfItems(const QLayout *layout, SpacerText &&spacerText)
{
    QStringList names;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            names << item->widget()->objectName();
        else if (item->layout())
            names << item->layout()->objectName();
        else if (QSpacerItem *spacer = item->spacerItem())
            names << spacerText(spacer);
    }
    return names;
}

// Object names of a layout's items in order; a spacer reads "spacer WxH".
inline std::vector<std::string> itemNames(const QLayout *layout)
{
    const QStringList names = namesOfItems(layout, [](QSpacerItem *spacer) {
        return QStringLiteral("spacer %1x%2").arg(spacer->sizeHint().width()).arg(spacer->sizeHint().height());
    });
    std::vector<std::string> result;
    for (const QString &name : names)
        result.push_back(name.toStdString());
    return result;
}

// Object names of a layout's items in order; a spacer reads "<spacer>".
inline QStringList widgetNames(const QLayout *layout)
{
    return namesOfItems(layout, [](QSpacerItem *) { return QStringLiteral("<spacer>"); });
}

// The object name a host given this name keeps once the form is set up on it.
template <typename Form>
QString hostNameAfterSetup(const QString &name)
{
    return Hosted<Form>(name).host.objectName();
}

struct LayoutRow
{
    const char *name;
    const char *owner;  // object name of the widget it is set on; nullptr: nested
    std::vector<std::string> items;
    std::optional<int> spacing = std::nullopt;
    std::optional<QMargins> margins = std::nullopt;
};

inline void checkLayouts(QWidget *host, const std::vector<LayoutRow> &rows)
{
    for (const LayoutRow &row : rows) {
        SCOPED_TRACE(row.name);
        auto *layout = host->findChild<QLayout *>(QString::fromLatin1(row.name));
        ASSERT_NE(layout, nullptr);
        if (row.owner) {
            ASSERT_NE(layout->parentWidget(), nullptr);
            EXPECT_EQ(layout->parentWidget()->layout(), layout);
            EXPECT_EQ(layout->parentWidget()->objectName().toStdString(), row.owner);
        } else {
            EXPECT_EQ(qobject_cast<QWidget *>(layout->parent()), nullptr) << "nested layout";
        }
        EXPECT_EQ(itemNames(layout), row.items);
        for (int i = 0; i < layout->count(); ++i)
            EXPECT_EQ(layout->itemAt(i)->alignment(), Qt::Alignment()) << i;
        if (row.spacing) {
            EXPECT_EQ(layout->spacing(), *row.spacing);
        }
        if (row.margins) {
            // -1 is the style's default margin, whose size is the style's.
            const QMargins actual = layout->contentsMargins();
            const QMargins &want = *row.margins;
            if (want.left() >= 0) {
                EXPECT_EQ(actual.left(), want.left());
            }
            if (want.top() >= 0) {
                EXPECT_EQ(actual.top(), want.top());
            }
            if (want.right() >= 0) {
                EXPECT_EQ(actual.right(), want.right());
            }
            if (want.bottom() >= 0) {
                EXPECT_EQ(actual.bottom(), want.bottom());
            }
        }
    }
}

// Texts of the buttons in the layout that show, in order: a card's tag pills.
inline QStringList shownButtonTexts(const QLayout *layout)
{
    QStringList texts;
    for (int i = 0; i < layout->count(); ++i) {
        auto *button = qobject_cast<QAbstractButton *>(layout->itemAt(i)->widget());
        if (button && !button->isHidden())
            texts << button->text();
    }
    return texts;
}

inline QColor colorProperty(QWidget *widget, const char *property)
{
    return widget->property(property).value<QColor>();
}

// Opaque pixels of the button's icon in the colour, and in any other colour.
inline std::pair<int, int> iconColorCount(const QAbstractButton *button, const QColor &color)
{
    const QImage image = button->icon().pixmap(QSize(32, 32)).toImage();
    int match = 0;
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 200)
                continue;
            const bool same = std::abs(pixel.red() - color.red()) <= 3 && std::abs(pixel.green() - color.green()) <= 3
                              && std::abs(pixel.blue() - color.blue()) <= 3;
            (same ? match : other)++;
        }
    return {match, other};
}

// Whether the icon is drawn in the colour alone.
inline bool iconDrawnIn(const QAbstractButton *button, const QColor &color)
{
    const auto [match, other] = iconColorCount(button, color);
    return match > 0 && other == 0;
}

// A window painted in the main window's surface colour of the theme (which
// is set too), for review pictures.
inline void paintAsMainWindow(QWidget &window, fluent::Theme theme)
{
    fluent::setThemeColor(QColor("#8959f4"));
    fluent::setTheme(theme);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, theme == fluent::Theme::DARK ? QColor(32, 32, 32) : QColor(243, 243, 243));
    window.setPalette(palette);
}

// Saves a picture for people to look at under test-output/<folder>.
inline void savePicture(QWidget *widget, const QString &folder, const QString &name)
{
    testenv::savePicture(widget->grab().toImage(), folder, name);
}

}  // namespace formtest

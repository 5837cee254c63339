/*
 * Builds the layer's fonts from one fixed family list, and once per process maps those family
 * names and other spellings of them to an ordered list of other families. The mapping is installed
 * by a startup function when the application object is created, before any text is laid out.
 */
#include "kit/fluent/Font.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

namespace fluent {

namespace {

const QStringList &fluentFamilies()
{
    // The order is the fallback order Qt tries when matching glyphs.
    static const QStringList families{"Segoe UI", "Microsoft YaHei", "PingFang SC"};
    return families;
}

}  // namespace

void installFontSubstitutes()
{
    static bool done = false;
    // The flag turns every later call into a no-op.
    if (done)
        return;
    done = true;
    // spellings as the program writes them (lookups are by exact name)
    static const QStringList missing{"Segoe UI", "Microsoft YaHei", "Microsoft yahei", "微软雅黑", "PingFang SC",
                                     "Microsoft YaHei UI"};
    static const QStringList installed{"Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC",
                                       "WenQuanYi Micro Hei", "DejaVu Sans"};
    // Each missing spelling gets the same ordered list; Qt uses the first of these that is
    // installed.
    for (const QString &family : missing)
        QFont::insertSubstitutions(family, installed);
}

QFont getFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(fluentFamilies());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setFont(QWidget *widget, int pixelSize, QFont::Weight weight)
{
    if (widget)
        widget->setFont(getFont(pixelSize, weight));
}

}  // namespace fluent

// Substitutes must be in place before the first text is laid out.
static void installFluentFontSubstitutes()
{
    fluent::installFontSubstitutes();
}
// Registers the function to run when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(installFluentFontSubstitutes)

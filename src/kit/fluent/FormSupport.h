#pragma once
// The steps that every hand-written form repeats: naming the host, size
// policies that keep the widget's height-for-width flag, the per-theme text
// colours of the layer's labels, fonts given by a family list, and the title
// band and one-pixel line the dialog forms open with.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSizePolicy>
#include <QStringList>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;
class QWidget;

namespace fluent {
class HorizontalSeparator;
class SubtitleLabel;
class TransparentToolButton;
}  // namespace fluent

namespace fluent::form {

// Gives the host the form's name only when it has none yet.
void nameHost(QWidget *host, const char *formName);

// Sets the policy with both stretches 0, keeping the widget's own
// height-for-width flag.
void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical);

// The lightColor / darkColor properties of the layer's labels.
void setLightColor(QWidget *widget, int red, int green, int blue);
void setDarkColor(QWidget *widget, int red, int green, int blue);

// A font with the given families; unset parts keep the default.
QFont font(const QStringList &families, std::optional<int> pointSize = std::nullopt,
           std::optional<bool> bold = std::nullopt);

// The parts of a dialog form's title band, for the form to keep in its members.
struct TitleBand
{
    QWidget *band;
    QHBoxLayout *layout;
    SubtitleLabel *title;
    QSpacerItem *spacer;
    TransparentToolButton *closeButton;
};

// Adds a title band to the host's layout: a widget 40 to 50 px high named
// bandName whose "horizontalLayout" (with the given margins) holds the bold
// 12 pt "title", a stretch and the "close_button".
TitleBand addTitleBand(QWidget *host, QBoxLayout *into, const char *bandName, const QMargins &margins);

// Adds a full-width line exactly one pixel high, named name, to the layout.
HorizontalSeparator *addSeparator(QWidget *parent, QBoxLayout *into, const char *name);

}  // namespace fluent::form

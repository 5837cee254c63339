#pragma once
// The steps that every hand-written form repeats: naming the host, size
// policies that keep the widget's height-for-width flag, the per-theme text
// colours of the layer's labels and fonts given by a family list.
#include <QColor>
#include <QFont>
#include <QSizePolicy>
#include <QStringList>

#include <optional>

class QWidget;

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

}  // namespace fluent::form

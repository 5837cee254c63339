#pragma once
// Fonts of the widget layer. The families the program names are Windows and
// macOS fonts; on Linux they are substituted by an installed CJK family.
#include <QFont>

class QWidget;

namespace fluent {

// "Segoe UI", "Microsoft YaHei", "PingFang SC" at a pixel size.
QFont getFont(int pixelSize = 14, QFont::Weight weight = QFont::Normal);
void setFont(QWidget *widget, int pixelSize = 14, QFont::Weight weight = QFont::Normal);

// Maps the missing families to an installed one. Runs by itself when the
// application object is created; calling it again is harmless.
void installFontSubstitutes();

}  // namespace fluent

#pragma once
// What the whole application needs from Qt's own widgets: their texts in
// Chinese (standard buttons, the folder dialog, the standard context menus),
// and no scroll-bar context menu, whose default colours don't follow our
// themes.
class QApplication;

namespace fluent {

// Loads Qt's Chinese translations from Qt's translations folder; false when
// they are not installed (Qt's texts then stay English).
bool installQtChineseTexts(QApplication *app);

// From now on no scroll bar offers Qt's default context menu.
void switchOffScrollBarMenus(QApplication *app);

}  // namespace fluent

#pragma once
// Requests to the main window and the window's own announcements. Pages and
// cards never call each other; they talk through this bus.
#include <nlohmann/json.hpp>

#include <QMetaType>
#include <QObject>
#include <QString>

Q_DECLARE_METATYPE(nlohmann::ordered_json)

class MainSignalBus : public QObject {
    Q_OBJECT
public:
    explicit MainSignalBus(QObject *parent = nullptr);

signals:
    // "JumpDownIng" (value: module name) or "set_resize" (empty value).
    void mainSignal(const QString &command, const QString &value);
    // Navigation key "nav_down" or "nav_about", show or hide its red dot.
    void RedDotSignal(const QString &key, bool show);
    // Start this module (a catalogue module record).
    void startModuleApp(const nlohmann::ordered_json &record);
    // The theme is now "LIGHT" or "DARK".
    void krThemeSignal(const QString &theme);
    // The main window's new width in pixels.
    void widthSignal(int width);
    // Quit the program as the tray's quit entry does.
    void windowQuit();
    // Show the text of a web page in a dialog.
    void showWebUrl(const QString &url, const QString &title);
};

MainSignalBus &mainSignalBus();
extern MainSignalBus &signalBus;

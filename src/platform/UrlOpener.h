#pragma once
// Web and mail addresses go to the desktop's opener, xdg-open, started with
// the environment of a program we didn't write: Qt's own way of opening them
// passes our whole environment, our settings included, on to the browser.
#include <QObject>
#include <QUrl>

namespace platform {

class UrlOpener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Starts xdg-open on url, detached; false when it can't be started.
    bool open(const QUrl &url);
};

// From now on QDesktopServices::openUrl hands http, https and mailto
// addresses to a UrlOpener owned by the application. Does nothing where
// there is no xdg-open (Qt's own way stays). Call once the application
// object exists.
void openUrlsThroughDesktopOpener();

}  // namespace platform

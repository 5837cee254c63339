#pragma once
// Stands in for the desktop's browser: records each address a test's code asks to open.
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testenv {

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList opened;

public slots:
    // Named in QDesktopServices::setUrlHandler(scheme, recorder, "open").
    void open(const QUrl &url);
};

} // namespace testenv

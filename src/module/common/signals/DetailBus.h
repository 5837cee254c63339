#pragma once
// Opening and leaving the module detail page, and pictures that arrived in
// the picture cache. image_downed is emitted on the picture worker's thread
// and reaches the cards queued on the GUI thread.
#include <QObject>
#include <QString>

class DetailSignal : public QObject {
    Q_OBJECT
public:
    explicit DetailSignal(QObject *parent = nullptr);

signals:
    void show_click(const QString &name);
    void hide_click();
    // Picture name and its cache file (empty when fetching failed).
    void image_downed(const QString &name, const QString &path);
};

DetailSignal &detailSignal();
extern DetailSignal &DetailBus;

#pragma once
// Changes of the installed, running and favourite modules; the pages that
// list them reload.
#include <QObject>
#include <QString>

class UpDataSignalBus : public QObject {
    Q_OBJECT
public:
    explicit UpDataSignalBus(QObject *parent = nullptr);

signals:
    void uplist();
    void upRuns();
    void unModel(const QString &name);
    void del_fav(const QString &name);
    void add_fav();
};

UpDataSignalBus &upDataSignalBus();
extern UpDataSignalBus &upDataBus;

#pragma once
// The running modules of the main program, used on the GUI thread only.
// A runner is a module process object made by the running-modules part; it is
// held here as a guarded QObject pointer, so this unit needs no definition of
// it and an entry whose runner is already gone reads as null.
#include <nlohmann/json.hpp>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class RunExeProcessList : public QObject {
    Q_OBJECT
public:
    explicit RunExeProcessList(QObject *parent = nullptr);

    // Module name -> its runner (not owned).
    QMap<QString, QPointer<QObject>> runProcessList;
    // Module name -> the catalogue record of the started module, in start order.
    nlohmann::ordered_json runDataList = nlohmann::ordered_json::object();

    // Entries whose runner still lives: one whose runner has gone runs no more.
    int liveRunners() const;

signals:
    // Stop the module of that name.
    void runProcessSignal(const QString &name);
    // Stop every module.
    void stopAllProcess();
    // The module's process has ended.
    void unRunItem(const QString &name);
    // The start tip of that module may close.
    void clsoeLoadingSignal(const QString &name);
};

RunExeProcessList &runExeList();
extern RunExeProcessList &RunExeList;

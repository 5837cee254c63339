/*
 * Holds the table of running modules and counts how many of its runners are still alive. It also
 * creates the one instance on first use.
 */
#include "module/common/globals/runexe_globals.h"

RunExeProcessList::RunExeProcessList(QObject *parent) : QObject(parent) {}

int RunExeProcessList::liveRunners() const
{
    int count = 0;
    // Destroyed runners leave null entries in the map. For example, three entries with one runner
    // gone count 2.
    for (const QPointer<QObject> &runner : runProcessList)
        if (runner)
            ++count;
    return count;
}

RunExeProcessList &runExeList()
{
    static RunExeProcessList instance;
    return instance;
}

RunExeProcessList &RunExeList = runExeList();

#include "moc_runexe_globals.cpp"

#include "module/common/globals/runexe_globals.h"

RunExeProcessList::RunExeProcessList(QObject *parent) : QObject(parent) {}

RunExeProcessList &runExeList()
{
    static RunExeProcessList instance;
    return instance;
}

RunExeProcessList &RunExeList = runExeList();

/*
 * A module runner that finishes as soon as it starts, or when every process is told to stop.
 * finish removes its entries from the run lists, announces the end and the closing of the start
 * tip, and deletes itself later.
 */
#include "module/main/placeholders/ProcessExamplePlaceholder.h"

#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/SignalBus.h"
#include "module/tools/Console.h"

ProcessExample::ProcessExample(const nlohmann::ordered_json &item)
    : item(item), name(QString::fromStdString(item.at("btninfo").at("name").get<std::string>()))
{
    connect(&RunExeList, &RunExeProcessList::stopAllProcess, this, &ProcessExample::onSignal_Stop_all);
    connect(&signalBus, &MainSignalBus::krThemeSignal, this, &ProcessExample::set_module_thtmeName);
}

void ProcessExample::start_process()
{
    finish();
}

void ProcessExample::onSignal_Stop_all()
{
    finish();
}

void ProcessExample::set_module_thtmeName(const QString &) {}

void ProcessExample::finish()
{
    // The entries are removed only while the list still maps the name to this object, so a newer
    // runner for the same name keeps its entries.
    if (RunExeList.runProcessList.value(name) == this) {
        RunExeList.runProcessList.remove(name);
        RunExeList.runDataList.erase(name.toStdString());
    }
    emit RunExeList.unRunItem(name);
    emit RunExeList.clsoeLoadingSignal(name);
    // deleteLater is used because finish runs from a slot of this same object.
    deleteLater();
}

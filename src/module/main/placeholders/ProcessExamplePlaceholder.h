#pragma once
// Placeholder of a module runner. No module program is started yet: a start
// ends at once, clearing the module's entries as a finished run does.
#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

class ProcessExample : public QObject
{
    Q_OBJECT
public:
    explicit ProcessExample(const nlohmann::ordered_json &item);

    void start_process();
    void onSignal_Stop_all();
    void set_module_thtmeName(const QString &theme);

    nlohmann::ordered_json item;
    QString name;

private:
    void finish();
};

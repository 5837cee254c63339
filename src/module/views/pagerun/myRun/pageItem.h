#pragma once
// The card of one running module: the common row card with a single stop
// button, which asks before it requests the stop.
#include "module/common/widgets/pageitem/pageCommonWidget.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace myRun {

class pageItem : public pageCommonWidget {
    Q_OBJECT
public:
    explicit pageItem(QWidget *parent = nullptr);

    QString name;

    void update_content(const nlohmann::ordered_json &item, int index = 0);
    void _set_myDown_button();

public slots:
    void stop_run();
};

}  // namespace myRun

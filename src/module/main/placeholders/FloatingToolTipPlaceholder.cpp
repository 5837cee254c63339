/*
 * Shows a small label, hidden at first, that names the module being started. start() fills it from
 * the item's btninfo and shows it. The run list's closing signal for that same name hides it
 * again.
 */
#include "module/main/placeholders/FloatingToolTipPlaceholder.h"

#include "module/common/globals/runexe_globals.h"

#include <QHBoxLayout>
#include <QLabel>

FloatingToolTip::FloatingToolTip(QWidget *parent) : QFrame(parent), label_(new QLabel(this))
{
    setObjectName(QStringLiteral("FloatingToolTip"));
    // Mouse events pass through, so the tip never blocks clicks on the page beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(label_);
    resize(240, 60);
    hide();
    // Reports for any other module name leave the tip as it is.
    connect(&RunExeList, &RunExeProcessList::clsoeLoadingSignal, this, [this](const QString &module) {
        if (module == name)
            closeTip();
    });
}

void FloatingToolTip::start(const nlohmann::ordered_json &item, const QString &title)
{
    // at() throws when btninfo, name or title is missing, and get throws when one of them is not a
    // string.
    const auto &btninfo = item.at("btninfo");
    name = QString::fromStdString(btninfo.at("name").get<std::string>());
    loadtitle = QString::fromStdString(btninfo.at("title").get<std::string>());
    label_->setText(title + QStringLiteral("：") + loadtitle);
    show();
    raise();
}

void FloatingToolTip::closeTip()
{
    hide();
    loadtitle.clear();
}

#pragma once
// Shared pieces of the module-action tests: fake volumes over temporary
// folders, a shown main window, the fake web API, clean shared state, and a
// script that answers the modal boxes and pickers as they open.
#include "api/ApiTestSupport.h"
#include "kit/fluent/MessageBox.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/emailback/emailbackWidget.h"
#include "module/common/widgets/folderselector/folderselector.h"
#include "platform/FakeVolumes.h"
#include "support/Dialogs.h"
#include "support/InfoBars.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace actionstest {

constexpr qint64 GB = 1073741824LL;

using platformtest::FakeVolumes;

// The shared script of dialog answers, with the install-folder picker and
// the e-mail notice of the module actions.
class DialogScript : public testenv::DialogScript {
public:
    explicit DialogScript(QWidget *window) : testenv::DialogScript(window) {}

    // The next install-folder picker: act on its content.
    void picker(std::function<void(folderselector::FolderSelector *)> act)
    {
        add([act = std::move(act)](QWidget *w) {
            auto *shell = testenv::takeOpenDialog<folderselector::CustomMessageBox>(w);
            if (!shell)
                return false;
            act(shell->ui_widget);
            return true;
        });
    }

    // The next e-mail subscription dialog: records its module id and closes it.
    void notice(QString *moduleId)
    {
        add([=](QWidget *w) {
            auto *shell = testenv::takeOpenDialog<emailback::CustomMessageBox>(w);
            if (!shell)
                return false;
            const auto &id = emailback::moduleId;
            *moduleId = QString::fromStdString(id.is_string() ? id.get<std::string>() : id.dump());
            shell->ui_widget->close_button->click();
            return true;
        });
    }
};

// Fake web API, a shown main window, fake volumes "sys", "d", "e" with 100 GB
// free each, and empty queue, running list and settings.
class ActionsTest : public apitest::ApiTest {
protected:
    void SetUp() override
    {
        apitest::ApiTest::SetUp();
        ASSERT_TRUE(tree.isValid());
        QFile::setPermissions(tree.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther);
        setVolumes({"sys", "d", "e"});
        platform::setVolumeProvider(&volumes);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KoraGlobals.app_self = &window;
        resetState();
    }

    void TearDown() override
    {
        testenv::deleteBars(&window);
        resetState();
        KoraGlobals.app_self = nullptr;
        platform::setVolumeProvider(nullptr);
        apitest::ApiTest::TearDown();
    }

    static void resetState()
    {
        KoraGlobals.drivesList.clear();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
        RunExeList.runProcessList.clear();
        RegModulespath.clearSettings();
        RegInstalled.clearSettings();
    }

    // Volumes named by folders below the tree, each with `freeGb` GB free.
    void setVolumes(const QStringList &names, qint64 freeBytes = 100 * GB)
    {
        volumes.list.clear();
        volumes.free.clear();
        for (const QString &name : names) {
            const QString root = volume(name);
            QDir().mkpath(root);
            volumes.list << root;
            volumes.free[root] = freeBytes;
        }
        KoraGlobals.drivesList.clear();
    }

    QString volume(const QString &name) const { return tree.path() + u'/' + name; }

    // Texts of the notification bars on show, oldest first.
    QStringList toasts() const { return testenv::barTexts(&window); }

    // Runs the event loop until the script has answered every step.
    void finish(DialogScript &script, int timeoutMs = 10000)
    {
        EXPECT_TRUE(apitest::waitUntil([&] { return script.done(); }, timeoutMs));
    }

    QTemporaryDir tree;
    FakeVolumes volumes;
    QWidget window;
};

}  // namespace actionstest

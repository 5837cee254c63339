#pragma once
// A main window built in the test process as the entry builds it, against
// the fake web API (development run), its immediate process ends caught.
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "kit/fluent/MessageBox.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/RegSetting.h"
#include "module/main/mainWidget.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace maintest {

inline bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The text and title of a dialog as the user sees them.
struct SeenDialog {
    QString title;
    QString text;
};

// Answers the next modal dialog from the event loop (inside its exec) and
// records what it showed.
class DialogAnswerer
{
public:
    // The dialog that runs now: a visible modal dialog (question boxes live
    // inside the main window, so they are not always top-level).
    static QDialog *openDialog()
    {
        QDialog *found = nullptr;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (dialog && dialog->isVisible() && dialog->isModal())
                found = dialog;
        }
        return found;
    }

    void answerNext(bool ok)
    {
        QTimer::singleShot(0, qApp, [this, ok] { poll(ok, 0); });
    }
    std::vector<SeenDialog> seen;

private:
    void poll(bool ok, int tries)
    {
        QWidget *modal = openDialog();
        if (!modal) {
            if (tries < 500)
                QTimer::singleShot(10, qApp, [this, ok, tries] { poll(ok, tries + 1); });
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.push_back({box->windowTitle(), box->text()});
            box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        } else if (auto *question = qobject_cast<fluent::MessageBox *>(modal)) {
            seen.push_back({question->titleLabel->text(), question->contentLabel->text()});
            (ok ? static_cast<QPushButton *>(question->yesButton) : question->cancelButton)->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            seen.push_back({dialog->windowTitle(), dialog->objectName()});
            ok ? dialog->accept() : dialog->reject();
        }
    }
};

class MainWindowTest : public ::testing::Test
{
protected:
    using Json = nlohmann::ordered_json;

    // One server for the whole program: the error upload keeps the client
    // (and so the address) it made first.
    static void SetUpTestSuite()
    {
        serverInstance = new fakeserver::FakeServer;
        apiInstance = new fakeserver::FakeWebApi(
            *serverInstance, fakeserver::WebApiOptions{testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix});
        serverInstance->start();
        qputenv("KORA_API_DEV_BASE_URL", QByteArray::fromStdString(apiInstance->baseUrl()));
    }
    static void TearDownTestSuite()
    {
        serverInstance->stop();
        delete apiInstance;
        delete serverInstance;
    }

    void SetUp() override
    {
        api->setData("get/getdata", api->startupData());
        RegWindowSettings.clearSettings();
        KoraGlobals.app_is_exe = false;
        KoraGlobals.token = QStringLiteral("dev-token-0000");
        KoraGlobals.launcherPID = 0;
        KoraGlobals.loginPID = 0;
        RunExeList.runProcessList.clear();
        RunExeList.runDataList = Json::object();
    }
    void TearDown() override
    {
        window.reset();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
    }

    // Builds the window; false when the start-up ended the process.
    bool build(std::optional<Json> startupData = std::nullopt)
    {
        if (startupData)
            api->setData("get/getdata", *startupData);
        window = std::make_unique<mainWindow>();
        window->setExitFunction([this](int code) { exitCode = code; });
        window->setModuleStopWait(500);
        window->init_app_widget();
        window->initMainWindow();
        return !exitCode.has_value();
    }

    static inline fakeserver::FakeServer *serverInstance = nullptr;
    static inline fakeserver::FakeWebApi *apiInstance = nullptr;
    fakeserver::FakeServer &server = *serverInstance;
    fakeserver::FakeWebApi *api = apiInstance;
    std::unique_ptr<mainWindow> window;
    std::optional<int> exitCode;
    DialogAnswerer dialogs;
};

}  // namespace maintest

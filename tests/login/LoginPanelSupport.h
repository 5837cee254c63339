/*
 * A test fixture that builds the login window inside the test process and points it at the fake
 * login service. SetUp points the process values at that service and has it keep answering polls
 * as pending, so a test settles on a polled QR code unless it scripts otherwise. It also routes
 * http and https openings to a recorder and places the peer program as KoraMain in a folder for
 * each test. Process ends are caught into `ends`, so the test process keeps running. The helpers
 * judge the flow's state only from which panel widgets are visible to the window and whether the
 * poll thread runs.
 */
#pragma once
// The login window built in the test process as the start-up builds it,
// against the fake login service, with a recording KoraMain stand-in, fast
// polls, caught process ends and recorded browser openings.
#include "LoginTestSupport.h"

#include "module/app/KoraLogin/CheckStatusThread.h"
#include "module/app/KoraLogin/LoginMainWindow.h"
#include "module/common/globals/ProcessEnd.h"
#include "support/UrlRecorder.h"

#include <QDesktopServices>
#include <QUrl>

#include <atomic>

namespace logintest {

using testenv::UrlRecorder;

class LoginPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProcessValues(service.base());
        service.login.setPendingPolls(1000000);
        RegWindowSettings.clearSettings();
        qputenv("KORA_WEBSITE_URL", "https://www.koraai.example/");
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
        mainProgram = placeProgram(QString::fromUtf8(FAKE_PEER_PROGRAM), runsFolder() + QStringLiteral("/bin/KoraMain"));
    }
    void TearDown() override
    {
        // The window goes first, while the URL handlers are still set and the service still
        // answers.
        window.reset();
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    static QString runsFolder()
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is keyed by the running test's name, so placed programs and run records never
        // mix between tests.
        return testenv::root() + QStringLiteral("/panel/") + QString::fromUtf8(test->name());
    }

    LoginPanelOptions options() const
    {
        LoginPanelOptions o;
        o.mainExePath = mainProgram;
        o.pollInterval = 20;
        return o;
    }

    LoginMainWindow &build(const LoginPanelOptions &o)
    {
        // The old window is destroyed before the new one is made, so two windows never exist at
        // once.
        window.reset();
        window = std::make_unique<LoginMainWindow>(o);
        return *window;
    }
    LoginMainWindow &build() { return build(options()); }
    LoginWidget &panel() { return *window->loginWidget; }

    bool shows(QWidget *w) { return w->isVisibleTo(window.get()); }
    // Polling means the check thread runs and the QR button is visible.
    bool polling() { return panel().CheckThread->isRunning() && shows(panel().pushButton_qr); }
    // A refresh offer is the overlay button and the toast shown together.
    bool refreshOffered() { return shows(panel().pushButton_zhezhao) && shows(panel().label_toast); }
    QString toast() { return shows(panel().label_toast) ? panel().label_toast->text() : QStringLiteral("<hidden>"); }
    // Waits for the flow to settle on a QR code being polled or a refresh offer.
    bool settles(int ms = 15000)
    {
        return testenv::waitUntil([&] { return polling() || refreshOffered(); }, ms);
    }

    LoginServer service;
    MainRuns runs{runsFolder() + QStringLiteral("/runs")};
    QString mainProgram;
    UrlRecorder urls;
    std::vector<int> ends;
    // Each caught end is pushed into `ends`, so tests can compare exit codes.
    kora::ScopedProcessEnd endCatcher{[this](int code) { ends.push_back(code); }};
    std::unique_ptr<LoginMainWindow> window;
};

}  // namespace logintest

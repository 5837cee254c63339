#pragma once
// Shared pieces of the dialog tests: the fake web API with its start-up data,
// a shown main window, the addresses the desktop was asked to open, and a
// way to act on a dialog while its launcher runs it.
#include "api/ApiTestSupport.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/koraglobals.h"
#include "support/Dialogs.h"
#include "support/InfoBars.h"
#include "support/Pictures.h"
#include "support/UrlRecorder.h"
#include "support/Wait.h"

#include <QDesktopServices>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace dialogstest {

using Json = nlohmann::ordered_json;
using testenv::waitUntil;

using testenv::UrlRecorder;

class DialogsTest : public apitest::ApiTest
{
protected:
    void SetUp() override
    {
        apitest::ApiTest::SetUp();
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KoraGlobals.app_self = &window;
        KoraGlobals.app_data = api->startupData();
    }

    void TearDown() override
    {
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        testenv::deleteBars(&window);
        KoraGlobals.app_self = nullptr;
        apitest::ApiTest::TearDown();
    }

    // Runs `act` on the next shell of that kind to open, from the event loop
    // while the launcher's exec runs; `launch` returns when the dialog has
    // closed. A dialog that `act` leaves open is rejected after a while, as
    // a failure.
    template <typename Shell>
    bool whileOpen(const std::function<void()> &launch, const std::function<void(Shell *)> &act)
    {
        bool acted = false;
        testenv::DialogScript script(nullptr, testenv::DialogScript::Others::Leave);
        script.add([&](QWidget *) {
            Shell *shell = testenv::takeOpenDialog<Shell>(nullptr);
            if (!shell)
                return false;
            acted = true;
            act(shell);
            QTimer::singleShot(10000, shell, [open = QPointer<Shell>(shell)] {
                if (open && open->isVisible()) {
                    ADD_FAILURE() << "the dialog was left open";
                    open->reject();
                }
            });
            return true;
        });
        launch();
        return acted;
    }

    // The shell has faded in.
    static bool settled(QWidget *shell)
    {
        return waitUntil([&] { return shell->graphicsEffect() == nullptr; }, 2000);
    }

    // Bars over the main window, oldest first.
    QStringList bars() const { return testenv::barTexts(&window); }

    // Paints the window in the theme's colours and leaves a picture of it.
    void picture(const QString &name)
    {
        const bool dark = fluent::isDarkTheme();
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xf3, 0xf3, 0xf3));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        testenv::savePicture(window.grab().toImage(), QStringLiteral("dialogs"),
                             name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }

    UrlRecorder urls;
    QWidget window;
};

}  // namespace dialogstest

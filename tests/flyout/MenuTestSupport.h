/*
 * Sets up what the menu tests share. startupData gives the JSON the menus read, with user, about
 * and update sections; ordered_json keeps them in insertion order. SetUp stores that JSON in
 * KoraGlobals.app_data and moves the cursor to the wide screen. It shows a 1080 x 700 window
 * holding a 72 px column named navigationInterface, makes that window app_self and collects
 * unexpected errors in errors. TearDown clears the handler and app_self, resets the light theme
 * and runs deferred deletions, so closed flyouts go before the window does. savePicture draws a
 * flyout over a plain colour for the theme once its show has ended.
 */
#pragma once
// The About and user menus beside a navigation column on the left of a
// stand-in main window, with the start-up data they read.
#include "FlyoutTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "support/Dialogs.h"
#include "support/Pictures.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QTest>

namespace menutest {

using Json = nlohmann::ordered_json;

inline Json startupData()
{
    return {
        {"userInfo", {{"token", "demo-session-token"}, {"nick", "体验用户"}, {"mobile", "138****0000"}}},
        {"aboutInfo",
         {{"text", "柯拉AI 是一个开箱即用的 AI 应用商店。\n客服时间：工作日 9:00-18:00"},
          {"terms", "https://example.com/pages/terms"},
          {"privacy", "https://example.com/pages/privacy"}}},
        {"appUpdate", {{"red", false}, {"show", false}}},
    };
}

class MenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KoraGlobals.app_data = startupData();
        flyouttest::cursorOn(QStringLiteral("wide"));
        window.setGeometry(200, 100, 1080, 700);
        nav = new QWidget(&window);
        nav->setObjectName(QStringLiteral("navigationInterface"));
        nav->setGeometry(0, 48, 72, 652);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        KoraGlobals.app_self = &window;
        // Each error is kept as "type: message".
        setUnexpectedErrorHandler([this](const QString &type, const QString &message) {
            errors << type + QStringLiteral(": ") + message;
        });
    }

    void TearDown() override
    {
        setUnexpectedErrorHandler({});
        KoraGlobals.app_self = nullptr;
        fluent::setTheme(fluent::Theme::LIGHT);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Saves the flyout over a plain window colour once its show has ended.
    void savePicture(flyout::Flyout *w, const QString &name)
    {
        ASSERT_TRUE(flyouttest::animationEnded(w));
        QTest::qWait(30);
        const QColor under = fluent::isDarkTheme() ? QColor(32, 32, 32) : QColor(243, 243, 243);
        testenv::savePicture(testenv::drawnOver(w, under), QStringLiteral("flyout"), name);
    }

    QWidget window;
    QWidget *nav = nullptr;
    QStringList errors;
    testenv::DialogScript dialogs;
};

}  // namespace menutest

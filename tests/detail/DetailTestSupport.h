#pragma once
// The detail page on a shown stand-in main window, talking to the fake web
// API; modal boxes are answered as they open.
#include "api/ApiTestSupport.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/DetailBus.h"
#include "module/views/pagedetail/pageDetail.h"
#include "support/Dialogs.h"
#include "support/InfoBars.h"
#include "support/Pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace detailtest {

using Json = nlohmann::ordered_json;

// A complete catalogue record as the server sends it.
inline Json moduleRecord(const std::string &name, const std::string &title = "演示模块")
{
    Json r;
    r["id"] = "7";
    r["name"] = name;
    r["imgname"] = name + "_cover.png";
    r["descimgname"] = "";
    r["downcount"] = "1,024";
    r["readcount"] = "3.5万";
    r["tags"] = {"图像", "修复", "上色"};
    r["isfav"] = false;
    r["desc1"] = {{"title", "简介"}, {"body", "第一段说明"}};
    r["desc2"] = {{"show", true}, {"title", "使用说明"}, {"body", "第二段说明"}};
    r["desc3"] = {{"show", false}, {"title", "预留"}, {"body", ""}};
    r["peizhi"] = Json::object();
    r["btninfo"] = {{"name", name}, {"title", title}, {"size", "1.0GB"}, {"vercode", 3}, {"isupdate", false},
                    {"yugao", false}, {"ondown", true}, {"isdown", false}};
    return r;
}

// Writes a picture of that size into the picture cache and returns its path.
inline QString cachePicture(const QString &name, int width, int height, QColor colour = QColor(80, 140, 200))
{
    const QString folder = DataJsonFormat::cacheFolder();
    QDir().mkpath(folder);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + u'/' + name;
    image.save(path, "PNG");
    return path;
}

// Saves the page as it shows on the window's background of the current theme.
inline void savePagePicture(QWidget *page, const QString &name)
{
    const QColor window = fluent::isDarkTheme() ? QColor(32, 32, 32) : QColor(243, 243, 243);
    testenv::savePicture(testenv::drawnOver(page, window), QStringLiteral("detail"), name);
}

class DetailPageTest : public apitest::ApiTest
{
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        qputenv("KORA_WEBSITE_URL", "https://www.koraai.example/");
        window = std::make_unique<QWidget>();
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        KoraGlobals.app_self = window.get();
        KoraGlobals.check_device = Json::object();
        setUnexpectedErrorHandler([this](const QString &, const QString &message) { errors << message; });
        page = new pagedetail::Widget(window.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the event loop's start does
        page->resize(1093, 880);
        page->show();
        answerer = std::make_unique<testenv::BoxAnswerer>(window.get());
        QObject::connect(&DetailBus, &DetailSignal::hide_click, window.get(), [this] { ++hideClicks; });
    }

    void TearDown() override
    {
        answerer.reset();
        delete page;
        testenv::deleteBars(window.get());
        window.reset();
        setUnexpectedErrorHandler({});
        KoraGlobals.app_self = nullptr;
        ApiTest::TearDown();
    }

    void answerWith(const Json &records) { api->setData("get/getdetail", {{"detail", records}}); }

    // Opens a module and waits until its answer has been drawn.
    void openAndDraw(const QString &name)
    {
        page->start_load_data(name);
        ASSERT_TRUE(apitest::waitUntil([this] { return !page->isLoading(); })) << name.toStdString();
    }

    // Lets the page's timers and queued answers run for a while.
    static void settle(int ms = 500) { QTest::qWait(ms); }

    // Texts of the notification bars shown so far, oldest first.
    QStringList toastTexts() const { return testenv::barTexts(window.get()); }

    std::unique_ptr<QWidget> window;
    pagedetail::Widget *page = nullptr;
    std::unique_ptr<testenv::BoxAnswerer> answerer;
    QStringList errors;
    int hideClicks = 0;
};

}  // namespace detailtest

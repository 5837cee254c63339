// The queue list: one card at a time in queue order, cancelled cards skipped,
// a module queued again after its card ended gets a new card.
#include "DownloadsTestSupport.h"

#include "module/views/pagedown/myDownIng/Widget.h"

#include <QSignalSpy>

using namespace downtest;
using myDownIng::WidgetItem;

namespace {

class DownloadQueueTest : public DownloadsTest {
protected:
    // Module names in the order their cards asked for a plan.
    std::vector<std::string> started() const
    {
        std::vector<std::string> names;
        for (const auto &r : server.requests("POST", "/api/get/getdowninfo"))
            names.push_back(r.formValue("name").value_or(""));
        return names;
    }

    WidgetItem *card(const QString &name) { return list.findChild<WidgetItem *>(QStringLiteral("downIng_") + name); }

    myDownIng::Widget list;
    QSignalSpy errorSpy{&DownProgress, &DownListProgress::down_error};
};

TEST_F(DownloadQueueTest, CardsStartOneAtATimeInQueueOrder)
{
    EXPECT_TRUE(list.widget_empty->isVisibleTo(&list));
    EXPECT_EQ(list.objectName(), QStringLiteral("myDownIng"));
    // Each plan is refused after a pause, so every card ends in failure in turn.
    using fakeserver::Reply;
    server.script("POST", "/api/get/getdowninfo",
                  {Reply::json(R"({"code":1003,"msg":"a"})").after(std::chrono::milliseconds(300)),
                   Reply::json(R"({"code":1003,"msg":"b"})"), Reply::json(R"({"code":1003,"msg":"c"})")});
    for (const char *name : {"A", "B", "C"}) {
        queue(QString::fromLatin1(name));
        list.load_downIng_data(QString::fromLatin1(name));
    }
    EXPECT_FALSE(list.widget_empty->isVisibleTo(&list));
    EXPECT_EQ(list.queuedNames(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(list.verticalLayout->indexOf(card("A")), 0);
    EXPECT_EQ(card("B")->CaptionLabel->text(), QStringLiteral("队列等待中"));
    ASSERT_TRUE(waitUntil([&] { return errorSpy.size() == 3; }, 15000));
    EXPECT_EQ(started(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(list.headName());
    EXPECT_FALSE(list.downloading());
    EXPECT_FALSE(list.widget_empty->isVisibleTo(&list)) << "ended cards stay on screen";
}

TEST_F(DownloadQueueTest, CancelledCardsAreSkippedAndARequeuedModuleKeepsItsPlace)
{
    using fakeserver::Reply;
    server.script("POST", "/api/get/getdowninfo",
                  {Reply::json(R"({"code":1003})").after(std::chrono::milliseconds(400))});
    for (const char *name : {"A", "B", "C"}) {
        queue(QString::fromLatin1(name));
        list.load_downIng_data(QString::fromLatin1(name));
    }
    // B cancelled and queued again while A runs: the new card starts right after A.
    WidgetItem *oldB = card("B");
    oldB->PushButton_2->click();
    queue(QStringLiteral("B"));
    list.load_downIng_data(QStringLiteral("B"));
    WidgetItem *newB = card("B");
    ASSERT_NE(newB, nullptr);
    EXPECT_NE(newB, oldB);
    EXPECT_EQ(list.queuedNames(), (QStringList{"A", "B", "C"}));
    ASSERT_TRUE(waitUntil([&] { return errorSpy.size() == 3; }, 15000));
    EXPECT_EQ(started(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(oldB->isVisibleTo(&list));

    // C cancelled while waiting is skipped with a down_error of its own.
    errorSpy.clear();
    server.clearRequests();
    server.script("POST", "/api/get/getdowninfo",
                  {Reply::json(R"({"code":1003})").after(std::chrono::milliseconds(300))});
    for (const char *name : {"D", "E", "F"}) {
        queue(QString::fromLatin1(name));
        list.load_downIng_data(QString::fromLatin1(name));
    }
    card("E")->PushButton_2->click();
    ASSERT_TRUE(waitUntil([&] { return errorSpy.size() == 3; }, 15000));
    EXPECT_EQ(started(), (std::vector<std::string>{"D", "F"}));
    QStringList reported;
    for (const auto &call : errorSpy)
        reported << call.at(0).toString();
    reported.sort();
    EXPECT_EQ(reported, (QStringList{"D", "E", "F"})) << "the skipped card is reported by the queue";
}

TEST_F(DownloadQueueTest, ANameWithoutEntryShowsTheCardsButStartsNothing)
{
    list.load_downIng_data(QStringLiteral("ghost"));
    EXPECT_FALSE(list.widget_empty->isVisibleTo(&list));
    EXPECT_TRUE(list.SmoothScrollArea->isVisibleTo(&list));
    EXPECT_TRUE(list.queuedNames().isEmpty());
    EXPECT_FALSE(list.headName());
    QTest::qWait(100);
    EXPECT_TRUE(started().empty());
}

}  // namespace

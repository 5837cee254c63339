// Pictures of the download card in its states and of the downloads page, in
// both themes, for people to look at (build/test-output/downloads/).
#include "DownloadsTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/views/pagedown/myDownIng/Widget.h"
#include "module/views/pagedown/pageDown.h"
#include "support/Pictures.h"

using namespace downtest;
using myDownIng::WidgetItem;

namespace {

class DownloadsPicturesTest : public DownloadsTest {
protected:
    void TearDown() override
    {
        // The theme is global and the picture test's loop ends in dark, so it is put back to light
        // before the base teardown; otherwise later tests would draw in dark.
        fluent::setTheme(fluent::Theme::LIGHT);
        DownloadsTest::TearDown();
    }

    // Pictures one widget at a fixed width of 960 and saves it under the "downloads" output folder
    // with the given name.
    static void save(QWidget *widget, const QString &name)
    {
        // The height is the widget's size hint but at least 190, and exactly 190 when the hint has
        // no positive height. For example, a hint of 120 gives 190 and a hint of 240 gives 240.
        widget->resize(960, widget->sizeHint().height() > 0 ? std::max(widget->sizeHint().height(), 190) : 190);
        widget->show();
        // Lets the show and resize reach layout and painting before the grab, so the picture holds
        // the laid-out card.
        QCoreApplication::processEvents();
        testenv::savePicture(widget->grab().toImage(), QStringLiteral("downloads"), name);
    }
};

TEST_F(DownloadsPicturesTest, CardStatesAndPageInBothThemes)
{
    // Every state is pictured twice, first with the light theme and then with the dark, and the
    // theme is set before any widget of that pass is built.
    for (const bool dark : {false, true}) {
        fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");

        // Each card is built over its own entry, which queue also places in DownProgress.downList
        // under that name; the names differ per state.
        WidgetItem waiting(nullptr, queue(QStringLiteral("waiting")));
        save(&waiting, QStringLiteral("card-waiting-") + theme);

        WidgetItem downloading(nullptr, queue(QStringLiteral("downloading")));
        // The download state is set by hand on the card's widgets: halfway, 512.00MB of 1024.00MB,
        // with a matching progress value of 50.
        downloading.PushButton_2->hide();
        downloading.PushButton->show();
        downloading.CaptionLabel->hide();
        downloading.CaptionLabel_5->setText(QStringLiteral("2"));
        downloading.CaptionLabel_7->setText(QStringLiteral("4"));
        downloading.CaptionLabel_9->setText(QStringLiteral("下载模型文件"));
        downloading.CaptionLabel_2->setText(QStringLiteral("512.00MB"));
        downloading.CaptionLabel_4->setText(QStringLiteral("1024.00MB"));
        downloading.HyperlinkLabel->setText(QStringLiteral("35.20 MB/S"));
        downloading.HyperlinkLabel_2->setText(QStringLiteral("50.00%"));
        downloading.ProgressBar->setValue(50);
        save(&downloading, QStringLiteral("card-downloading-") + theme);

        // The install state is likewise set by hand: progress full, the end tips shown and
        // widget_6 showing a time.
        WidgetItem installing(nullptr, queue(QStringLiteral("installing")));
        installing.PushButton_2->hide();
        installing.ProgressBar->setValue(100);
        installing.HyperlinkLabel_2->setText(QStringLiteral("100%"));
        installing.set_end_tips(QStringLiteral("下载已完成，正在检测模块完整性 请勿关闭···"));
        installing.widget_6->show();
        installing.HyperlinkLabel_3->setText(QStringLiteral("12s"));
        save(&installing, QStringLiteral("card-installing-") + theme);

        WidgetItem cancelled(nullptr, queue(QStringLiteral("cancelled")));
        // Cancelled and failed are reached through the card's own handlers rather than by setting
        // widgets.
        cancelled.on_canel_duiliedown();
        save(&cancelled, QStringLiteral("card-cancelled-") + theme);

        WidgetItem failed(nullptr, queue(QStringLiteral("failed")));
        failed.on_error_complete(QStringLiteral("下载失败了，请重试。"));
        save(&failed, QStringLiteral("card-failed-") + theme);

        pagedown::Widget page;
        page.resize(1080, 640);
        page.load_page_data();
        // The page is pictured only after its data has loaded; a failed wait ends the test before
        // this pass's cleanup, and the fixture's teardown then empties the list.
        ASSERT_TRUE(waitUntil([&] { return page.is_load_page_data; }));
        queue(QStringLiteral("queued"));
        // The plan request is answered only after 5000 ms, so the queued card is still waiting for
        // it when the page is grabbed right after.
        server.script("POST", "/api/get/getdowninfo",
                      {fakeserver::Reply::json(R"({"code":1003})").after(std::chrono::milliseconds(5000))});
        page.JumpDownIng(QStringLiteral("queued"));
        page.show();
        QCoreApplication::processEvents();
        testenv::savePicture(page.grab().toImage(), QStringLiteral("downloads"), QStringLiteral("page-") + theme);
        // Empties the global list so that the next pass queues the same names afresh.
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
    }
}

// A card that finished in the light theme follows a switch to dark (and back):
// its surface turns with the window behind it, so its text stays readable.
TEST_F(DownloadsPicturesTest, AFinishedCardFollowsTheTheme)
{
    WidgetItem card(nullptr, queue(QStringLiteral("finished")));
    card.resize(960, 190);
    // As the install leaves it: started, all fetched, the install running.
    card.PushButton_2->hide();
    card.CaptionLabel_2->setText(QStringLiteral("1228.80MB"));
    card.CaptionLabel_4->setText(QStringLiteral("1228.80MB"));
    card.set_end_tips(QStringLiteral("下载已完成，正在检测模块完整性 请勿关闭···"));
    card.show();
    // Completion is driven by the card's handler and is asynchronous, so the test waits for the
    // success text and a full progress bar before picturing.
    card.on_save_complete();
    ASSERT_TRUE(waitUntil([&] {
        return card.CaptionLabel->text() == QStringLiteral("安装成功") && card.ProgressBar->getVal() == 100;
    }));
    // Dark first and then light, so the card goes to dark and comes back.
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        // Lets the theme change reach the card and repaint it before it is drawn.
        QCoreApplication::processEvents();
        // The page colour of the downloads page's window in that theme.
        const QImage picture = testenv::drawnOver(&card, dark ? QColor(39, 39, 39) : QColor(249, 249, 249));
        testenv::savePicture(picture, QStringLiteral("downloads"),
                             QStringLiteral("card-installed-then-") + (dark ? "dark" : "light"));
        // Title and CaptionLabel are each checked within their own rectangle, mapped into the
        // card's coordinates. A contrast of at least 4.5 is required, the usual minimum ratio for
        // normal text, and the trace and object name say which theme and label failed.
        for (QWidget *text : std::initializer_list<QWidget *>{card.Title, card.CaptionLabel}) {
            const QRect area(text->mapTo(&card, QPoint(0, 0)), text->size());
            EXPECT_GE(testenv::textContrast(picture, area), 4.5) << text->objectName().toStdString();
        }
    }
}

}  // namespace

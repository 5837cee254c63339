// The copy / select-all menu of the page's texts and the pictures that open
// the full-size viewer.
#include "DetailTestSupport.h"

#include "kit/fluent/RoundMenu.h"
#include "module/common/widgets/fullpic/fullpicWidget.h"
#include "module/views/pagedetail/CustomPixmapLabel.h"
#include "module/views/pagedetail/RightClickFilter.h"
#include "widgets/WidgetTestSupport.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>

using namespace detailtest;

namespace {

// Sends a context-menu event straight to the widget at (2, 2), with no real mouse involved.
void rightClick(QWidget *w)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &event);
}

// Finds a menu entry by its text, or returns nullptr when no entry has that text.
QAction *menuEntry(pagedetail::RightClickFilter *filter, const QString &text)
{
    for (QAction *action : filter->rightMenu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

}  // namespace

class TextsAndPicturesTest : public DetailPageTest
{
protected:
    // Loads a record whose desc1 body is "ABCDEFG 9 全文"-free plain text "ABCDEFG 全文", then takes
    // the page's right-click filter, which every test here drives.
    void SetUp() override
    {
        DetailPageTest::SetUp();
        Json r = moduleRecord("Txt");
        r["desc1"] = {{"title", "简介"}, {"body", "ABCDEFG 全文"}};
        answerWith(Json::array({r}));
        openAndDraw(QStringLiteral("Txt"));
        filter = page->right_click_filter.get();
    }
    void TearDown() override
    {
        // Hides the menu so it does not stay open after the test.
        filter->rightMenu->hide();
        DetailPageTest::TearDown();
    }

    pagedetail::RightClickFilter *filter = nullptr;
};

TEST_F(TextsAndPicturesTest, MenuEntries)
{
    const QList<QAction *> actions = filter->rightMenu->actions();
    // The menu has exactly two entries. Only the second one, select all, has a shortcut.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("复制"));
    EXPECT_TRUE(actions[0]->shortcut().isEmpty());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("全选"));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
}

TEST_F(TextsAndPicturesTest, CopyTakesTheSelectionOrAfterSelectAllTheWholeText)
{
    QLabel *body = page->content_item_body;
    // Selects the first three characters, "ABC".
    body->setSelection(0, 3);
    rightClick(body);
    EXPECT_TRUE(filter->rightMenu->isVisible());
    EXPECT_EQ(filter->current_label, body);
    menuEntry(filter, QStringLiteral("复制"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABC"));
    // Copying clears the current label and shows a toast.
    EXPECT_EQ(filter->current_label, nullptr);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("内容已复制")));

    body->setSelection(1, 1);
    rightClick(body);
    menuEntry(filter, QStringLiteral("全选"))->trigger();
    // Select all keeps the label as current, so the copy that follows takes the whole text.
    EXPECT_EQ(body->selectedText(), body->text());
    EXPECT_EQ(filter->current_label, body);
    rightClick(body);
    menuEntry(filter, QStringLiteral("复制"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABCDEFG 全文"));
}

TEST_F(TextsAndPicturesTest, EverySelectableLabelHasTheMenuAndNothingElse)
{
    int withMenu = 0;
    // Right-clicks every label in the scroll area. The menu must open for exactly the labels that
    // can be selected with the mouse, and there are 17 of them.
    for (QLabel *label : page->scrollAreaWidgetContents->findChildren<QLabel *>()) {
        filter->current_label = nullptr;
        rightClick(label);
        const bool selectable = label->textInteractionFlags() & Qt::TextSelectableByMouse;
        EXPECT_EQ(filter->current_label == label, selectable) << label->objectName().toStdString();
        withMenu += filter->current_label == label ? 1 : 0;
        filter->rightMenu->hide();
    }
    EXPECT_EQ(withMenu, 17);
    // These widgets get no menu on a right-click, and none becomes the current label.
    for (QWidget *w : std::initializer_list<QWidget *>{page->SubtitleLabel, page->tag_1, page->iconLabel}) {
        filter->current_label = nullptr;
        rightClick(w);
        EXPECT_FALSE(filter->rightMenu->isVisible()) << w->objectName().toStdString();
        EXPECT_EQ(filter->current_label, nullptr);
    }
}

TEST_F(TextsAndPicturesTest, ALeftPressOnAPictureOpensTheViewerOtherButtonsDoNothing)
{
    // The cached picture is 300x200, so the viewer's band should be 320x630.
    const QString cover = cachePicture(QStringLiteral("Txt_cover.png"), 300, 200);
    (*page->datainfo)["imgurl"] = cover.toStdString();
    // Right and middle presses open no viewer.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(page->iconLabel, button);
        EXPECT_TRUE(window->findChildren<CustomMessageBox *>().isEmpty());
    }
    QSize band;
    bool wasOpen = false;
    // Queued to run while the left press below blocks in the viewer. It records the band, then
    // closes the viewer with a left press on the picture.
    widgettest::soon([&] {
        QTest::qWait(250);
        const auto boxes = window->findChildren<CustomMessageBox *>();
        if (boxes.size() == 1 && boxes.front()->isVisible()) {
            wasOpen = true;
            band = boxes.front()->ui_widget->size();
            QTest::mousePress(boxes.front()->ui_widget->imageLabel, Qt::LeftButton);
        }
    });
    QTest::mousePress(page->iconLabel, Qt::LeftButton);  // returns when the viewer has closed
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(band, QSize(320, 630));
    EXPECT_TRUE(window->findChildren<CustomMessageBox *>().isEmpty());
}

TEST_F(TextsAndPicturesTest, AMissingMainPictureStillOpensAnEmptyViewer)
{
    (*page->datainfo)["imgurl"] = nullptr;
    bool empty = false;
    widgettest::soon([&] {
        QTest::qWait(250);
        const auto boxes = window->findChildren<CustomMessageBox *>();
        if (boxes.size() == 1) {
            empty = boxes.front()->ui_widget->imageLabel->size().isEmpty();
            // The emit below returns only once the viewer has closed, so this Escape must close
            // it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &escape);
        }
    });
    // Emitting clicked directly opens the viewer without a mouse press.
    emit page->iconLabel->clicked();
    EXPECT_TRUE(empty);
}

/*
 * Exercises TitleBar and StandardTitleBar through a subclass that records window-move and
 * mouse-release requests, so drags and maximise toggles can be checked without the platform acting
 * on them. The send helpers deliver synthetic mouse events synchronously, so each expectation can
 * be checked straight after the call. The Bar fixture parents a 600×32 bar to a shown 600×400
 * window. The tests then cover button layout, which points can drag, when a move starts,
 * double-click maximising, the window buttons, and how StandardTitleBar follows its window's title
 * and icon.
 */
#include "kit/titlebar/TitleBar.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the window kit's move and release calls instead of making them.
class RecordingTitleBar : public TitleBar
{
public:
    using TitleBar::TitleBar;

    // One recorded move request: the widget the bar asked to move and the global pointer position
    // it passed.
    struct Move
    {
        QWidget *window;
        QPoint globalPos;
    };
    // Appended in call order, so tests can count moves and inspect each one.
    QList<Move> moves;
    // Window ids passed to sendMouseRelease, one per maximise toggle in the tests below.
    QList<WId> releases;

protected:
    // Both overrides only record their arguments and make no real call, so a drag never actually
    // moves the window in these tests.
    void startWindowMove(QWidget *window, const QPoint &globalPos) override { moves.append({window, globalPos}); }
    void sendMouseRelease(WId windowId) override { releases.append(windowId); }
};

// A window that counts the presses and state changes it receives.
class Window : public QWidget
{
public:
    // Both counters stay 0 unless the event reaches the window itself; the press test relies on
    // presses staying 0.
    int presses = 0;
    int stateChanges = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    // Counts only WindowStateChange, so WindowButtonsActOnTheWindow can confirm the state change
    // still reaches the window after the bar has seen it.
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::WindowStateChange)
            ++stateChanges;
        // Forwarding to the base keeps QWidget's normal state-change handling.
        QWidget::changeEvent(e);
    }
};

// Builds an event whose global position is pos mapped from w, so code reading local or global
// coordinates sees consistent values.
void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously, so the handler has run when this returns.
    QCoreApplication::sendEvent(w, &e);
}

void move(QWidget *w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton)
{
    // A move event carries no triggering button, only the set held down.
    send(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

void doubleClick(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The button both triggers the event and is the only one held.
    send(w, QEvent::MouseButtonDblClick, pos, button, button);
}

class Bar : public ::testing::Test
{
protected:
    // The bar is made 600 px wide to match the window; showing the window applies the layout, so
    // button geometry is real when tests read it.
    void SetUp() override
    {
        window.resize(600, 400);
        // Parented to window, which deletes it; the fixture keeps only a raw pointer.
        bar = new RecordingTitleBar(&window);
        bar->resize(600, 32);
        window.show();
    }

    Window window;
    RecordingTitleBar *bar = nullptr;
};

}  // namespace

TEST_F(Bar, LaysOutTheButtonsAtTheRightEnd)
{
    EXPECT_EQ(bar->height(), 32);
    EXPECT_EQ(bar->minimumHeight(), 32);
    EXPECT_EQ(bar->maximumHeight(), 32);
    // Six items: a stretching spacer first, then the five buttons.
    ASSERT_EQ(bar->hBoxLayout->count(), 6);
    EXPECT_NE(bar->hBoxLayout->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(bar->hBoxLayout->stretch(0), 1);
    // Expected left-to-right order of the buttons after the spacer.
    const QList<QWidget *> order{bar->KoraUrlBtn, bar->KoraThemeBtn, bar->minBtn, bar->maxBtn, bar->closeBtn};
    // The five buttons together are 274 px wide, so in a 600 px bar the first starts at x = 326;
    // each later one starts where the previous one ended.
    int x = 600 - 274;
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(bar->hBoxLayout->itemAt(i + 1)->widget(), order[i]);
        EXPECT_EQ(order[i]->geometry().topLeft(), QPoint(x, 0)) << i;
        x += order[i]->width();
    }
    // Ending exactly at 600 shows the row is flush with the right edge.
    EXPECT_EQ(x, 600);
    // Only the first button carries AlignRight | AlignTop; the one at layout index 3 has plain
    // AlignRight.
    EXPECT_EQ(bar->hBoxLayout->itemAt(1)->alignment(), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(bar->hBoxLayout->itemAt(3)->alignment(), Qt::AlignRight);
    // Exactly five TitleBarButton children exist.
    EXPECT_EQ(bar->findChildren<TitleBarButton *>().size(), 5);
}

TEST_F(Bar, DragRegionTable)
{
    struct Case {
        int width;
        bool hideMinMax;
        int x;
        bool drag;
    };
    // At width 600 only x from 1 to 325 drags: x = 0 and negative x are out, and the buttons begin
    // at 326. With minimise and maximise hidden the free area reaches x = 417, so the three
    // buttons still shown span 182 px (600 − 418). At widths 200 and 274 the buttons fill the bar
    // and nothing drags.
    const Case cases[] = {
        {600, false, 0, false},   {600, false, 1, true},    {600, false, 325, true},
        {600, false, 326, false}, {600, false, 599, false}, {600, false, -3, false},
        {600, true, 417, true},   {600, true, 418, false},  {600, true, 326, true},
        {200, false, 1, false},   {200, false, 100, false}, {274, false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " hidden " << c.hideMinMax << " x " << c.x);
        // Each row sets both width and visibility, so no row depends on the one before.
        bar->resize(c.width, 32);
        bar->minBtn->setVisible(!c.hideMinMax);
        bar->maxBtn->setVisible(!c.hideMinMax);
        // y = 200 lies below the bar yet gives the same answer, so only x decides.
        for (const int y : {0, 16, 31, 200})
            EXPECT_EQ(bar->_isDragRegion(QPoint(c.x, y)), c.drag) << "y " << y;
    }
}

TEST_F(Bar, MovesOnlyFromTheFreeAreaWhileNoButtonIsPressed)
{
    // A move with the left button held over free area asks to move the parent window, passing the
    // global point.
    move(bar, QPoint(100, 10));
    ASSERT_EQ(bar->moves.size(), 1);
    EXPECT_EQ(bar->moves[0].window, &window);
    EXPECT_EQ(bar->moves[0].globalPos, bar->mapToGlobal(QPoint(100, 10)));

    // A held right button also starts a move.
    move(bar, QPoint(100, 10), Qt::RightButton);
    EXPECT_EQ(bar->moves.size(), 2) << "whichever button is held";
    // x = 0 and x = 590 are outside the drag region, so the count stays at 2.
    move(bar, QPoint(0, 10));
    move(bar, QPoint(590, 10));
    EXPECT_EQ(bar->moves.size(), 2);

    // A title-bar button in PRESSED state blocks dragging even over free area.
    bar->closeBtn->setState(TitleBarButtonState::PRESSED);
    EXPECT_FALSE(bar->canDrag(QPoint(100, 10)));
    move(bar, QPoint(100, 10));
    EXPECT_EQ(bar->moves.size(), 2);

    bar->closeBtn->setState(TitleBarButtonState::NORMAL);
    bar->minBtn->setState(TitleBarButtonState::PRESSED);
    // Hiding the pressed button does not lift the block.
    bar->minBtn->hide();
    EXPECT_FALSE(bar->canDrag(QPoint(100, 10))) << "a hidden pressed button counts too";
}

TEST_F(Bar, PressAloneNeitherMovesNorReachesTheWindow)
{
    // The press is consumed by the bar: no move is requested and the window's handler never runs.
    send(bar, QEvent::MouseButtonPress, QPoint(100, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(bar->moves.isEmpty());
    EXPECT_EQ(window.presses, 0);
}

TEST_F(Bar, DoubleClickTogglesMaximised)
{
    // Each left double-click toggles maximisation and records one release for the window's id.
    doubleClick(bar, QPoint(100, 10));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(bar->maxBtn->isMax()) << "the icon follows the state change";
    ASSERT_EQ(bar->releases.size(), 1);
    EXPECT_EQ(bar->releases[0], window.winId());

    doubleClick(bar, QPoint(0, 10));  // outside the drag region, still toggles
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(bar->maxBtn->isMax());
    EXPECT_EQ(bar->releases.size(), 2);

    // Right and middle double-clicks do nothing, and after setDoubleClickEnabled(false) neither
    // does a left one; the release count staying at 2 confirms no toggle happened.
    doubleClick(bar, QPoint(100, 10), Qt::RightButton);
    doubleClick(bar, QPoint(100, 10), Qt::MiddleButton);
    bar->setDoubleClickEnabled(false);
    doubleClick(bar, QPoint(100, 10));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(bar->releases.size(), 2);
}

TEST_F(Bar, WindowButtonsActOnTheWindow)
{
    // The maximise button maximises the parent window and, like a double-click, records a release.
    QTest::mouseClick(bar->maxBtn, Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(bar->releases.size(), 1);
    EXPECT_TRUE(bar->maxBtn->isMax());
    EXPECT_GE(window.stateChanges, 1) << "the filter passes the state change on";

    window.showNormal();  // restored some other way: the icon follows
    EXPECT_FALSE(bar->maxBtn->isMax());
    // A state set directly on the window also updates the icon.
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(bar->maxBtn->isMax());
    window.showNormal();

    QTest::mouseClick(bar->minBtn, Qt::LeftButton);
    EXPECT_TRUE(window.isMinimized());
    window.showNormal();

    // The close button closes the window, which leaves it hidden.
    QTest::mouseClick(bar->closeBtn, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(TitleBarWithoutParent, IsItsOwnWindow)
{
    // With no parent the bar acts on itself as the top-level window.
    TitleBar bar(nullptr);
    bar.show();
    QTest::mouseClick(bar.maxBtn, Qt::LeftButton);
    EXPECT_TRUE(bar.isMaximized());
    EXPECT_TRUE(bar.maxBtn->isMax());
    QTest::mouseClick(bar.minBtn, Qt::LeftButton);
    EXPECT_TRUE(bar.isMinimized());
}

TEST(StandardTitleBar, FollowsTheWindowsIconAndTitle)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("before"));
    auto *bar = new StandardTitleBar(&window);
    bar->resize(600, 32);
    window.resize(600, 100);
    window.show();
    EXPECT_TRUE(bar->titleLabel->text().isEmpty()) << "what was set before is not read";
    EXPECT_TRUE(bar->iconLabel->pixmap().isNull());

    window.setWindowTitle(QStringLiteral("柯拉AI"));
    EXPECT_EQ(bar->titleLabel->text(), QStringLiteral("柯拉AI"));
    // The title label is resized to its size hint each time the title changes.
    EXPECT_EQ(bar->titleLabel->size(), bar->titleLabel->sizeHint());

    QPixmap big(64, 48);
    big.fill(Qt::red);
    window.setWindowIcon(QIcon(big));
    // A 64×48 icon is shown in a 20×20 label with the pixmap scaled down to fit inside it.
    EXPECT_EQ(bar->iconLabel->size(), QSize(20, 20));
    EXPECT_LE(bar->iconLabel->pixmap().width(), 20);
    EXPECT_LE(bar->iconLabel->pixmap().height(), 20);
    EXPECT_FALSE(bar->iconLabel->pixmap().isNull());

    // setTitle writes the label directly, an empty string included.
    bar->setTitle(QString());
    EXPECT_TRUE(bar->titleLabel->text().isEmpty());

    // 10 px gap, icon, title, then the plain bar's stretch and buttons.
    EXPECT_EQ(bar->hBoxLayout->itemAt(0)->spacerItem()->sizeHint().width(), 10);
    EXPECT_EQ(bar->hBoxLayout->itemAt(1)->widget(), bar->iconLabel);
    EXPECT_EQ(bar->hBoxLayout->itemAt(2)->widget(), bar->titleLabel);
    EXPECT_EQ(bar->hBoxLayout->stretch(3), 1);
    EXPECT_EQ(bar->hBoxLayout->itemAt(4)->widget(), bar->KoraUrlBtn);
    // The 10 px leading spacer places the icon at x = 10.
    EXPECT_EQ(bar->iconLabel->x(), 10);
}

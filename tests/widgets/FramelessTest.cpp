/*
 * Checks the frameless-window helpers: which resize edges a point falls on, and how pointer-driven
 * move and resize calls change a frameless widget's geometry when no window manager does it for
 * them. The move and resize helpers keep state per window. The first call of a drag records the
 * pointer, and later calls apply the offset from that point. Releasing the left button, or
 * whichever button was down, ends the drag, so the next call records a fresh anchor. The last test
 * installs the edge resizer and drives it with synthetic mouse events.
 */
#include "kit/fluent/FramelessHelper.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct EdgeCase
{
    QPoint pos;
    Qt::Edges edges;
};

}  // namespace

TEST(Frameless, EdgesNearThePointer)
{
    const QRect r(0, 0, 200, 100);
    // With a 5-pixel margin on a 200x100 rect, a point within 5 pixels of a side reports that
    // side, and a corner reports both sides. The middle reports none, and so does a point outside
    // the rect such as x 250. Right and bottom are measured from right() 199 and bottom() 99, so
    // (198, 50) and (100, 97) both count.
    const EdgeCase cases[] = {
        {{100, 50}, {}},
        {{2, 50}, Qt::LeftEdge},
        {{198, 50}, Qt::RightEdge},
        {{100, 1}, Qt::TopEdge},
        {{100, 97}, Qt::BottomEdge},
        {{1, 1}, Qt::LeftEdge | Qt::TopEdge},
        {{199, 99}, Qt::RightEdge | Qt::BottomEdge},
        {{199, 0}, Qt::RightEdge | Qt::TopEdge},
        {{250, 50}, {}},
    };
    // The position is streamed so that a failure names its case.
    for (const EdgeCase &c : cases)
        EXPECT_EQ(fluent::resizeEdgesAt(r, c.pos, 5), c.edges) << c.pos.x() << "," << c.pos.y();
}

// Without a window manager (offscreen) the window follows the pointer itself.
TEST(Frameless, MoveFollowsThePointerUntilTheButtonIsReleased)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    // The first call only anchors at (150, 110) and returns false, so the second call's offset is
    // (200, 130) minus (150, 110), which is (50, 20).
    EXPECT_FALSE(fluent::startSystemMove(&window, QPoint(150, 110)));
    fluent::startSystemMove(&window, QPoint(200, 130));
    EXPECT_EQ(window.pos(), start + QPoint(50, 20));

    fluent::releaseMouseLeftButton(window.winId());
    // A new move starts from where the pointer now is.
    fluent::startSystemMove(&window, QPoint(10, 10));
    // After the release, (10, 10) becomes the new anchor and the window stays put; moving to (5,
    // 40) then adds (-5, 30), giving (45, 50) in total.
    EXPECT_EQ(window.pos(), start + QPoint(50, 20));
    fluent::startSystemMove(&window, QPoint(5, 40));
    EXPECT_EQ(window.pos(), start + QPoint(45, 50));
    fluent::releaseMouseLeftButton(window.winId());

    // A drag made with another button ends when that button comes up, so the
    // next drag starts afresh instead of jumping.
    fluent::startSystemMove(&window, QPoint(300, 300));
    QTest::mousePress(&window, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&window, Qt::RightButton, {}, QPoint(20, 20));
    // rest is where the right-button drag left the window; a fresh anchor at (0, 0) must not move
    // it.
    const QPoint rest = window.pos();
    fluent::startSystemMove(&window, QPoint(0, 0));
    EXPECT_EQ(window.pos(), rest);
    fluent::releaseMouseLeftButton(window.winId());
}

TEST(Frameless, ResizeFromAnEdgeKeepsTheMinimumSize)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setMinimumSize(200, 150);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect start = window.geometry();

    // The first call anchors at (400, 300), and the second adds (50, 40) to width and height, so
    // 300x200 becomes 350x240 with the top-left unchanged.
    fluent::startSystemResize(&window, Qt::RightEdge | Qt::BottomEdge, QPoint(400, 300));
    fluent::startSystemResize(&window, Qt::RightEdge | Qt::BottomEdge, QPoint(450, 340));
    EXPECT_EQ(window.geometry(), QRect(start.topLeft(), QSize(350, 240)));
    fluent::releaseMouseLeftButton(window.winId());

    // Dragging the left edge 300 pixels would shrink the 350-wide window to 50, so the width is
    // held at the 200 minimum and the right edge stays where the first resize put it.
    fluent::startSystemResize(&window, Qt::LeftEdge, QPoint(100, 200));
    fluent::startSystemResize(&window, Qt::LeftEdge, QPoint(400, 200));  // would go below the minimum
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(window.geometry().right(), start.left() + 350 - 1);
    fluent::releaseMouseLeftButton(window.winId());
}

TEST(Frameless, EdgeResizerShowsTheCursorAndResizesFromTheEdge)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    new fluent::WindowEdgeResizer(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();

    // x 298 lies 2 pixels inside the right side of the 300-wide window, within the resizer's edge
    // band, while x 150 is in the middle.
    QTest::mouseMove(handle, QPoint(298, 100));
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(handle, QPoint(150, 100));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // Pressing at 298 and moving to 338 drags the right edge 40 pixels, so the width of 300
    // becomes 340.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(298, 100));
    QTest::mouseMove(handle, QPoint(338, 100));
    EXPECT_EQ(window.size(), QSize(340, 200));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(338, 100));
    QTest::mouseMove(handle, QPoint(200, 100));
    EXPECT_EQ(window.size(), QSize(340, 200));  // the release ended the resize
}

// The login window's frame: its painted shadow and panel, square corners in
// update mode, centring, dragging, the title-row buttons, the form's fixed
// geometry, and pictures of the login states.
#include "LoginPanelSupport.h"

#include "module/app/KoraLogin/LoginStartup.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "platform/NamedMutex.h"
#include "support/Pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

using namespace logintest;

namespace {

// Maps the global point into the window and sends the event synchronously, so a test can check the
// window's position on the very next line; button is the one pressed or released, held is the
// button state during the event.
void mouse(QWidget *window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint global)
{
    const QPointF local = window->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

}  // namespace

TEST(LoginWindowGeometry, ShadowRingsAndCentring)
{
    // Ring 0 is the darkest at alpha 100 and the shadow fades out by ring 7, so rings 7 to 9 of
    // the 10-pixel band are fully transparent.
    const int alphas[] = {100, 60, 43, 30, 20, 10, 2, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(LoginMainWindow::shadowRingAlpha(i), alphas[i]) << i;

    // Centring is half the spare room, rounded toward zero: (1920-430)/2 = 745 and (1080-460)/2 =
    // 310; the odd 1921x1081 screen with a 431x461 window gives the same point, and a 400x300
    // screen gives (-30/2, -160/2) = (-15, -80), so negative positions are not clamped.
    const struct {
        QSize screen, window;
        QPoint at;
    } places[] = {
        {{1920, 1080}, {430, 460}, {745, 310}},
        {{1920, 1080}, {430, 220}, {745, 430}},
        {{1366, 768}, {430, 460}, {468, 154}},
        {{1921, 1081}, {431, 461}, {745, 310}},
        {{400, 300}, {430, 460}, {-15, -80}},
    };
    for (const auto &p : places)
        EXPECT_EQ(LoginMainWindow::centredPosition(p.screen, p.window), p.at) << p.screen.width() << "x" << p.window.width();
}

// The panel fills the frame inside a 10-pixel shadow band, with rounded
// corners until update mode squares them.
TEST_F(LoginPanelTest, PaintedFrame)
{
    build();
    ASSERT_TRUE(settles());
    EXPECT_EQ(window->size(), QSize(430, 460));
    // The window opens centred on the first screen, using the same function checked above.
    EXPECT_EQ(window->pos(), LoginMainWindow::centredPosition(QGuiApplication::screens().first()->size(), window->size()));
    // The panel is inset by the 10-pixel band on each side: 430-20 = 410 wide and 460-20 = 440
    // high.
    EXPECT_EQ(window->panelRect(), QRect(10, 10, 410, 440));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("柯拉AI启动器"));
    // Masking out the window-type bits leaves only the hints, and the frameless hint must be the
    // only one set.
    EXPECT_EQ(window->windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->windowIcon().isNull());

    // The image starts fully transparent, so only what the window paints gives a pixel any alpha.
    QImage picture(window->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(pixel(picture, 215, 300), QColor(32, 32, 32)) << "the panel";
    EXPECT_EQ(pixel(picture, 0, 0).alpha(), 0) << "outside the rings";
    // (11,11) lies just inside the panel's top-left corner, so rounding leaves it partly
    // transparent.
    EXPECT_LT(pixel(picture, 11, 11).alpha(), 255) << "a rounded corner";
    // x = 9 is one pixel outside the panel's left edge at 10, which is the innermost shadow ring.
    EXPECT_GT(pixel(picture, 9, 230).alpha(), 0) << "the innermost ring";

    // The window shrinks to update-mode size, and hide_radius then squares the corners: the panel
    // becomes 220-20 = 200 high.
    window->set_resize_windows(430, 220);
    emit mainQwidgetSignal.hide_radius();
    EXPECT_EQ(window->_radius, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->panelRect(), QRect(10, 10, 410, 200));
    picture = QImage(window->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The same corner pixel that was partly transparent before is now opaque panel colour.
    EXPECT_EQ(pixel(picture, 11, 11), QColor(32, 32, 32)) << "a square corner";
}

// A left drag moves the window by the cursor's steps; other buttons don't,
// and any release ends the drag.
TEST_F(LoginPanelTest, Dragging)
{
    build();
    ASSERT_TRUE(settles());
    LoginMainWindow *w = window.get();
    const QPoint start = w->pos();
    // The drag follows the total cursor offset from the press point: (500,400) to (520,390) moves
    // the window by (+20,-10).
    mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {500, 400});
    mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {520, 390});
    EXPECT_EQ(w->pos(), start + QPoint(20, -10));
    // The next move to (530,395) is measured from the press again, giving (+30,-5) in total rather
    // than adding to the last step.
    mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {530, 395});
    EXPECT_EQ(w->pos(), start + QPoint(30, -5));
    // A right button released during the drag ends it too.
    mouse(w, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, {530, 395});
    // The left button is still reported as held, but the release already ended the drag, so the
    // window stays put.
    mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {600, 450});
    EXPECT_EQ(w->pos(), start + QPoint(30, -5));

    // A drag started with the right or middle button never moves the window.
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        mouse(w, QEvent::MouseButtonPress, other, other, {100, 100});
        mouse(w, QEvent::MouseMove, Qt::NoButton, other, {150, 160});
        EXPECT_EQ(w->pos(), start + QPoint(30, -5));
        mouse(w, QEvent::MouseButtonRelease, other, Qt::NoButton, {150, 160});
    }
}

// The close button lets a new login program start; minimise minimises.
TEST_F(LoginPanelTest, TitleRowButtons)
{
    const QString name = QString::fromUtf8(kora::login::kLoginMutexName);
    // The test takes the single-instance lock itself, so the close button has a lock it can give
    // up.
    ASSERT_TRUE(kora::login::holdSingleInstance());
    EXPECT_TRUE(platform::NamedMutex::isHeld(name));
    // A second lock on the same name is not granted while the first one is held.
    EXPECT_FALSE(platform::NamedMutex(name).held()) << "a second login program is refused";
    build();
    ASSERT_TRUE(settles());
    panel().pushButton_min->click();
    EXPECT_TRUE(window->isMinimized());
    panel().pushButton_close->click();
    EXPECT_FALSE(platform::NamedMutex::isHeld(name));
    // Taking the lock again must succeed now; it is released at once so that later tests find the
    // lock free.
    EXPECT_TRUE(kora::login::holdSingleInstance()) << "a new start is accepted";
    kora::login::releaseSingleInstance();
}

// The form's fixed geometry after the panel's set-up.
TEST_F(LoginPanelTest, FormGeometry)
{
    build();
    ASSERT_TRUE(settles());
    LoginWidget &p = panel();
    EXPECT_EQ(p.objectName(), QStringLiteral("Form"));
    EXPECT_EQ(p.size(), QSize(430, 460));
    EXPECT_EQ(p.maximumWidth(), 780);
    EXPECT_EQ(p.pos(), QPoint(0, 0)) << "the panel covers the whole window";
    EXPECT_LE(p.widget_right->height(), 440);
    EXPECT_EQ(p.widget_2->height(), 40);
    // QRect::right() is x + width - 1, so the close button ends on the title row's last pixel.
    EXPECT_EQ(p.pushButton_close->geometry().right(), p.widget_2->width() - 1);
    // The minimise button sits directly left of the close button, with no gap between them.
    EXPECT_EQ(p.pushButton_min->geometry().right() + 1, p.pushButton_close->x());
    EXPECT_EQ(p.widget_6->size(), QSize(170, 170));
    // All three buttons share the same 150x150 square at (9,10) inside the 170x170 frame, so only
    // their stacking order decides which one shows.
    for (QPushButton *b : {p.pushButton_qr, p.pushButton_zhezhao, p.pushButton_start}) {
        EXPECT_EQ(b->geometry(), QRect(9, 10, 150, 150)) << b->objectName().toStdString();
        EXPECT_EQ(b->parentWidget(), p.widget_6);
    }
    EXPECT_EQ(p.widget_10->height(), 36);
    EXPECT_EQ(p.label_6->text(), QStringLiteral("欢迎使用柯拉AI"));
    EXPECT_EQ(p.pushButton_4->text(), QStringLiteral("遇到问题？访问官网寻求帮助。"));
    EXPECT_EQ(p.pushButton_4->x(), 70);
    EXPECT_EQ(p.pushButton_min->property("class").toString(), QStringLiteral("Button_min"));
    EXPECT_EQ(p.pushButton_close->property("class").toString(), QStringLiteral("Button_close"));
    EXPECT_EQ(p.pushButton_4->property("class").toString(), QStringLiteral("Button_label"));
    EXPECT_FALSE(p.label_5->pixmap().isNull());
    EXPECT_LE(p.label_5->width(), 182);
    EXPECT_FALSE(p.pushButton_start->icon().isNull());
    EXPECT_TRUE(p.widget_4->isHidden());
    // Later siblings lie above earlier ones: the start picture on top.
    const QObjectList order = p.widget_6->children();
    EXPECT_LT(order.indexOf(p.pushButton_qr), order.indexOf(p.pushButton_zhezhao));
    EXPECT_LT(order.indexOf(p.pushButton_zhezhao), order.indexOf(p.pushButton_start));
}

// Pictures of the login states, over a light desktop.
TEST_F(LoginPanelTest, PicturesOfTheLoginStates)
{
    const QColor desktop(0xd8, 0xdc, 0xe2);
    build();
    ASSERT_TRUE(settles());
    // Waiting for the first check poll means the QR code is already on screen when the picture is
    // taken.
    ASSERT_TRUE(testenv::waitUntil([&] { return service.server.count("POST", "/wechat/check_login_qr") > 0; }));
    testenv::savePicture(testenv::drawnOver(window.get(), desktop), QStringLiteral("login"), QStringLiteral("qr-code"));

    // The next check is answered with code 1004 and an expiry message, which should lead the panel
    // to offer a refresh.
    service.server.script("POST", "/wechat/check_login_qr", {fakeserver::Reply::json(envelope(Json::object(), 1004, "二维码已过期，请刷新"))});
    ASSERT_TRUE(testenv::waitUntil([&] { return refreshOffered(); }));
    testenv::savePicture(testenv::drawnOver(window.get(), desktop), QStringLiteral("login"), QStringLiteral("refresh-offered"));

    runs.setCodes({QStringLiteral("0")});
    service.login.setPendingPolls(0);
    panel().pushButton_zhezhao->click();
    ASSERT_TRUE(testenv::waitUntil([&] { return panel().usertoken.has_value(); }));
    testenv::savePicture(testenv::drawnOver(window.get(), desktop), QStringLiteral("login"), QStringLiteral("logged-in"));
}

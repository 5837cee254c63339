// Renders every widget of the layer in both themes and leaves the pictures in
// the test output folder, for people to look at.
#include "FluentTestSupport.h"

#include "support/TestEnvironment.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/ImageLabel.h"
#include "kit/fluent/InfoBadge.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/LineEdit.h"
#include "kit/fluent/Pivot.h"
#include "kit/fluent/ProgressBar.h"
#include "kit/fluent/ScrollArea.h"
#include "kit/fluent/Separator.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

using namespace fluent;

namespace {

// Background that the screenshots and sheets are filled with, matching the current theme.
QColor pageColor()
{
    return isDarkTheme() ? QColor(32, 32, 32) : QColor(243, 243, 243);
}

// Builds a 240×160 picture in code, a diagonal gradient under a translucent white circle, so the
// image widgets need no file.
QImage picture()
{
    QImage image(240, 160, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 240, 160);
    gradient.setColorAt(0, QColor("#8959f4"));
    gradient.setColorAt(1, QColor("#f4a259"));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(120, 80), 40, 40);
    return image;
}

// Unlike fluenttest::render, this fills the image with the page colour rather than transparency,
// so translucent widgets look as they do on a page, and it keeps the window's current size.
QImage shoot(QWidget *widget)
{
    widget->ensurePolished();
    // Activating the layout places the children before rendering, including after a theme change.
    if (widget->layout())
        widget->layout()->activate();
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(pageColor());
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

using Factory = std::function<QWidget *(QWidget *parent)>;

// One entry per widget kind: a small scene that shows its states.
std::vector<std::pair<QString, Factory>> scenes()
{
    std::vector<std::pair<QString, Factory>> all;
    // Returns the host and its layout as a pair, so scenes unpack both with a structured binding;
    // the lambda is copied into each factory that captures it.
    auto row = [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *layout = new QHBoxLayout(host);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(10);
        return std::pair{host, layout};
    };
    all.emplace_back("labels", [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(new TitleLabel("柯拉AI模块商店", host));
        layout->addWidget(new SubtitleLabel("运行环境 Subtitle", host));
        layout->addWidget(new StrongBodyLabel("昵称 Strong body", host));
        layout->addWidget(new BodyLabel("正文 Body text", host));
        layout->addWidget(new CaptionLabel("说明 Caption text", host));
        auto *grey = new CaptionLabel("浅色 102 / 深色 180", host);
        // The first colour applies in the light theme and the second in the dark one, as the
        // label's own text says.
        grey->setTextColor(QColor(102, 102, 102), QColor(180, 180, 180));
        layout->addWidget(grey);
        return host;
    });
    all.emplace_back("push-buttons", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        layout->addWidget(new PushButton("浏览", host));
        layout->addWidget(new PushButton(FluentIcon::COPY, "复制", host));
        auto *disabled = new PushButton("停止下载", host);
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        layout->addWidget(new PrimaryPushButton("确定", host));
        layout->addWidget(new PrimaryPushButton(FluentIcon::PLAY, "启动", host));
        auto *primaryDisabled = new PrimaryPushButton("继续安装", host);
        primaryDisabled->setEnabled(false);
        layout->addWidget(primaryDisabled);
        // A text-less primary button squeezed to 3×18 shows how the button draws when it is only a
        // thin bar.
        auto *bar = new PrimaryPushButton(host);
        bar->setFixedSize(3, 18);
        layout->addWidget(bar);
        return host;
    });
    all.emplace_back("pills-and-toggles", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        layout->addWidget(new PillPushButton("标签", host));
        auto *checked = new PillPushButton("取消收藏", host, FluentIcon::HEART);
        checked->setChecked(true);
        layout->addWidget(checked);
        auto *disabled = new PillPushButton("图像", host);
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        layout->addWidget(new TransparentTogglePushButton("联系我们", host));
        auto *on = new TransparentTogglePushButton("检查更新", host);
        on->setChecked(true);
        layout->addWidget(on);
        return host;
    });
    all.emplace_back("tool-buttons", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        layout->addWidget(new ToolButton(FluentIcon::SYNC, host));
        layout->addWidget(new ToolButton(FluentIcon::SETTING, host));
        auto *disabled = new ToolButton(FluentIcon::DELETE, host);
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        layout->addWidget(new TransparentToolButton(FluentIcon::CLOSE, host));
        auto *hovered = new TransparentToolButton(FluentIcon(FluentIcon::HEART).icon(Theme::AUTO, QColor("#ec3a4e")), host);
        // Setting the attribute by hand draws the hover state without moving a real mouse.
        hovered->setAttribute(Qt::WA_UnderMouse);
        layout->addWidget(hovered);
        layout->addWidget(new TransparentToolButton(FluentIcon(FluentIcon::CHEVRON_RIGHT).icon(Theme::AUTO, QColor("#999999")), host));
        return host;
    });
    all.emplace_back("links", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        layout->addWidget(new HyperlinkLabel("一键安装", host));
        auto *underlined = new HyperlinkLabel("0.00MB/S", host);
        underlined->setUnderlineVisible(true);
        layout->addWidget(underlined);
        layout->addWidget(new HyperlinkButton("注销登录", host));
        layout->addWidget(new HyperlinkButton("返回", host, FluentIcon::RETURN));
        return host;
    });
    all.emplace_back("icons", [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *grid = new QGridLayout(host);
        grid->setContentsMargins(12, 12, 12, 12);
        grid->setSpacing(12);
        // Walks the glyph values from HOME to INFO_BAR_INFO in a grid nine columns wide: g = 10
        // goes to row 1, column 1.
        for (int g = FluentIcon::HOME; g <= FluentIcon::INFO_BAR_INFO; ++g) {
            auto *icon = new IconWidget(static_cast<FluentIcon::Glyph>(g), host);
            icon->setFixedSize(20, 20);
            grid->addWidget(icon, g / 9, g % 9);
        }
        return host;
    });
    all.emplace_back("inputs", [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(12, 12, 12, 12);
        auto *empty = new LineEdit(host);
        empty->setPlaceholderText("请输入你的邮箱/微信/QQ");
        layout->addWidget(empty);
        auto *filled = new LineEdit(host);
        filled->setText("D:/KoraAI/modules");
        layout->addWidget(filled);
        auto *text = new TextEdit(host);
        text->setPlaceholderText("请输入你的问题或模块需求，我们将尽快答复您！");
        text->setFixedHeight(80);
        layout->addWidget(text);
        // A fixed width gives the line edits and text edit a realistic width instead of their
        // small size hints.
        host->setFixedWidth(360);
        return host;
    });
    all.emplace_back("progress", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        auto *bar = new ProgressBar(host);
        bar->setFixedSize(200, 8);
        bar->setVal(62);
        layout->addWidget(bar);
        auto *thin = new ProgressBar(host);
        thin->setFixedWidth(120);
        thin->setVal(30);
        layout->addWidget(thin);
        auto *ring = new IndeterminateProgressRing(host, false);
        ring->setFixedSize(16, 16);
        ring->setStrokeWidth(3);
        layout->addWidget(ring);
        auto *big = new IndeterminateProgressRing(host, false);
        big->setFixedSize(40, 40);
        big->setStrokeWidth(4);
        // Background colours for the light and dark themes respectively.
        big->setCustomBackgroundColor(QColor(0, 0, 0, 20), QColor(255, 255, 255, 30));
        layout->addWidget(big);
        return host;
    });
    all.emplace_back("cards-and-separators", [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *layout = new QHBoxLayout(host);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(12);
        auto *simple = new SimpleCardWidget(host);
        auto *simpleLayout = new QVBoxLayout(simple);
        simpleLayout->addWidget(new SubtitleLabel("简单卡片", simple));
        auto *hsep = new HorizontalSeparator(simple);
        hsep->setFixedHeight(1);
        simpleLayout->addWidget(hsep);
        simpleLayout->addWidget(new CaptionLabel("卡片内容说明文字", simple));
        simple->setFixedSize(200, 110);
        layout->addWidget(simple);
        auto *elevated = new ElevatedCardWidget(host);
        auto *elevatedLayout = new QHBoxLayout(elevated);
        elevatedLayout->addWidget(new IconWidget(FluentIcon::DOWNLOAD, elevated));
        elevatedLayout->addWidget(new CaptionLabel("1.2万", elevated));
        auto *vsep = new VerticalSeparator(elevated);
        vsep->setFixedWidth(1);
        elevatedLayout->addWidget(vsep);
        elevatedLayout->addWidget(new IconWidget(FluentIcon::VIEW, elevated));
        elevatedLayout->addWidget(new CaptionLabel("3456", elevated));
        // After the layout is filled, only the two IconWidgets are shrunk to 12×12; the labels and
        // the separator fail the cast and keep their size.
        for (int i = 0; i < elevatedLayout->count(); ++i)
            if (auto *icon = qobject_cast<IconWidget *>(elevatedLayout->itemAt(i)->widget()))
                icon->setFixedSize(12, 12);
        elevated->setFixedSize(220, 110);
        layout->addWidget(elevated);
        return host;
    });
    all.emplace_back("image-and-avatar", [row](QWidget *parent) {
        auto [host, layout] = row(parent);
        auto *image = new ImageLabel(host);
        image->setImage(picture());
        image->scaledToWidth(180);
        image->setBorderRadius(8, 8, 0, 0);
        layout->addWidget(image);
        auto *avatar = new AvatarWidget(host);
        avatar->setImage(picture());
        avatar->setRadius(26);
        layout->addWidget(avatar);
        return host;
    });
    all.emplace_back("pivot-and-badge", [](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(12, 12, 12, 12);
        auto *pivot = new Pivot(host);
        pivot->addItem("myFav", "我的收藏");
        pivot->addItem("myDown", "我下载的");
        pivot->addItem("myDownIng", "正在下载");
        pivot->setItemFontSize(14);
        pivot->setCurrentItem("myDown");
        layout->addWidget(pivot);
        auto *entry = new TransparentTogglePushButton("检查更新", host);
        entry->setCheckable(false);
        layout->addWidget(entry, 0, Qt::AlignLeft);
        host->setFixedSize(320, 110);
        // Shown and laid out first so that the entry button has its final geometry when the badge
        // is placed against it.
        host->show();
        layout->activate();
        InfoBadge::error("1", host, entry, InfoBadgePosition::RIGHT);
        return host;
    });
    all.emplace_back("scroll-area", [](QWidget *parent) {
        auto *area = new SmoothScrollArea(parent);
        area->setStyleSheet("border: none;");
        // Created without a parent; setWidget hands it to the scroll area, which then owns it.
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 12; ++i)
            layout->addWidget(new BodyLabel(QString("第 %1 行").arg(i + 1), content));
        area->setWidget(content);
        // Makes the content follow the area's width, so the labels are not clipped sideways.
        area->setWidgetResizable(true);
        area->setFixedSize(240, 140);
        return area;
    });
    return all;
}

}  // namespace

// Inherits ThemedTest, so each run starts light with the accent colour set and ends light again.
class GalleryTest : public fluenttest::ThemedTest
{
};

TEST_F(GalleryTest, RendersEveryWidgetInBothThemes)
{
    const QDir out(testenv::outputFolder("fluent"));
    const auto all = scenes();
    // Index 0 collects the light shots and index 1 the dark shots, matching the dark loop variable
    // below.
    std::vector<QImage> sheets[2];
    for (const auto &[name, make] : all) {
        // A fresh window per scene; leaving the loop body destroys it together with the scene
        // built inside it.
        QWidget window;
        window.setStyleSheet("background-color: rgba(255, 255, 255, 0);");  // as the pages do
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *scene = make(&window);
        layout->addWidget(scene);
        // Sizes the window to the scene's size hint, which is the size each shot is taken at.
        window.adjustSize();
        window.show();
        QImage shots[2];
        for (int dark = 0; dark < 2; ++dark) {
            // The same widgets are shot in both themes, so this depends on them repainting with
            // the new theme's colours.
            setTheme(dark ? Theme::DARK : Theme::LIGHT);
            shots[dark] = shoot(&window);
            const QString file = out.filePath(QString("%1-%2.png").arg(name, dark ? "dark" : "light"));
            ASSERT_TRUE(shots[dark].save(file)) << file.toStdString();
            // The check below uses tolerance 0, so it fails only when every opaque pixel equals
            // the page colour exactly.
            sheets[dark].push_back(shots[dark]);
            // something besides the page colour was drawn
            EXPECT_LT(fluenttest::countColor(shots[dark], pageColor(), 0), shots[dark].width() * shots[dark].height())
                << name.toStdString();
        }
        // A scene that draws identically in both themes fails here.
        EXPECT_NE(shots[0], shots[1]) << name.toStdString();
    }
    // all scenes of a theme on one sheet
    for (int dark = 0; dark < 2; ++dark) {
        // Set again so pageColor() below gives this sheet's theme background.
        setTheme(dark ? Theme::DARK : Theme::LIGHT);
        // The sheet is as wide as the widest shot and as tall as all shots together: shots of
        // 300×100 and 200×50 make 300×150, with the narrower one leaving a 100-pixel strip of page
        // colour on its right.
        int width = 0, height = 0;
        for (const QImage &shot : sheets[dark]) {
            width = std::max(width, shot.width());
            height += shot.height();
        }
        QImage sheet(width, height, QImage::Format_ARGB32);
        sheet.fill(pageColor());
        QPainter painter(&sheet);
        int y = 0;
        for (const QImage &shot : sheets[dark]) {
            // Shots go top to bottom in scene order with no gap between them.
            painter.drawImage(0, y, shot);
            y += shot.height();
        }
        // Ends the painter before saving, so all drawing has reached the image.
        painter.end();
        EXPECT_TRUE(sheet.save(out.filePath(dark ? "gallery-dark.png" : "gallery-light.png")));
    }
}

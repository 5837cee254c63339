/*
 * InfoBar is a frame showing a glyph, a title, a content text and a close button, laid out in a
 * row. All bars with the same parent are stacked top-down by one InfoBarStack: a hidden child of
 * that parent, or a single stack parented to the application for parentless bars, which become
 * their own top-level windows. Each bar joins its stack when constructed. The first show fades it
 * in and starts the optional timer. dismiss takes it out of the stack so the others slide up,
 * fades it out, emits closedSignal, and closes it, which deletes it.
 */
#include "kit/fluent/InfoBar.h"

#include "kit/fluent/DialogMask.h"
#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"
#include "kit/fluent/WindowOutline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace fluent {

namespace {

// Gap above the first bar and between stacked bars; slotFor uses both.
const int kTopMargin = 24;
const int kSpacing = 12;
const int kRadius = 6;  // of the bar's corners

// The bar's face, its 1 px border centred on the outermost pixels.
QRectF faceRect(const QRect &bar)
{
    // Example: a 300×60 bar gives a face of (0.5, 0.5, 299, 59).
    return QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5);
}

FluentIcon glyphOf(InfoBarIcon icon)
{
    switch (icon) {
    case InfoBarIcon::SUCCESS: return FluentIcon::INFO_BAR_SUCCESS;
    case InfoBarIcon::WARNING: return FluentIcon::INFO_BAR_WARNING;
    case InfoBarIcon::ERROR: return FluentIcon::INFO_BAR_ERROR;
    case InfoBarIcon::INFORMATION: break;
    }
    // INFORMATION, or any value not listed, uses the info glyph.
    return FluentIcon::INFO_BAR_INFO;
}

QColor backgroundOf(InfoBarIcon icon)
{
    switch (icon) {
    case InfoBarIcon::SUCCESS: return themed(QColor(0xdf, 0xf6, 0xdd), QColor(0x39, 0x3d, 0x1b));
    case InfoBarIcon::WARNING: return themed(QColor(0xff, 0xf4, 0xce), QColor(0x43, 0x35, 0x19));
    case InfoBarIcon::ERROR: return themed(QColor(0xfd, 0xe7, 0xe9), QColor(0x44, 0x27, 0x26));
    case InfoBarIcon::INFORMATION: break;
    }
    return themed(QColor(0xf4, 0xf4, 0xf4), QColor(0x27, 0x27, 0x27));
}

// The glyph at the start of the bar.
class InfoBarGlyph : public QWidget
{
public:
    InfoBarGlyph(InfoBarIcon icon, QWidget *parent) : QWidget(parent), m_icon(icon) { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // A 16 px glyph inset 10 px into its 36 px box.
        drawIcon(glyphOf(m_icon), &p, QRectF(10, 10, 16, 16));
    }

private:
    InfoBarIcon m_icon;
};

// The small close control: a cross with a hover face.
class InfoBarCloseButton : public QAbstractButton
{
public:
    explicit InfoBarCloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("closeButton"));
    }

protected:
    void enterEvent(QEnterEvent *e) override { m_hover = true; update(); QAbstractButton::enterEvent(e); }
    void leaveEvent(QEvent *e) override { m_hover = false; update(); QAbstractButton::leaveEvent(e); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (m_hover || isDown()) {
            const int c = isDarkTheme() ? 255 : 0;
            p.setPen(Qt::NoPen);
            // White on dark, black on light; alpha 12 while hovered, 6 while pressed.
            p.setBrush(QColor(c, c, c, isDown() ? 6 : 12));
            p.drawRoundedRect(QRectF(4, 4, 28, 28), 4, 4);
        }
        drawIcon(FluentIcon::CLOSE, &p, QRectF(12, 12, 12, 12));
    }

private:
    bool m_hover = false;
};

// Places the bars of one parent (or of the screen) one below the other.
class InfoBarStack : public QObject
{
public:
    static InfoBarStack *of(QWidget *host)
    {
        if (!host) {
            // Parentless bars share one stack parented to qApp. The QPointer lets a deleted stack
            // be recreated on the next request.
            static QPointer<InfoBarStack> screenStack;
            if (!screenStack)
                screenStack = new InfoBarStack(nullptr, qApp);
            return screenStack;
        }
        const QString name = QStringLiteral("fluentInfoBarStack");
        // Looked up by object name among direct children only, so each host gets one stack, made
        // by its first bar.
        if (auto *s = host->findChild<InfoBarStack *>(name, Qt::FindDirectChildrenOnly))
            return s;
        auto *s = new InfoBarStack(host, host);
        s->setObjectName(name);
        return s;
    }

    void add(InfoBar *bar)
    {
        m_bars.append(bar);
        // A bar deleted by someone else: its pointer is the only thing left to touch.
        connect(bar, &QObject::destroyed, this, [this, gone = static_cast<QWidget *>(bar)] {
            // Entries are matched by address without dereferencing them, and entries already
            // nulled are dropped too; the remaining bars then slide into place.
            m_bars.removeIf([gone](const QPointer<QWidget> &p) { return p.isNull() || p.data() == gone; });
            arrange(true);
        });
        // A new bar goes straight to the slot after the existing ones, with no animation.
        bar->move(slotFor(m_bars.size() - 1, bar));
    }

    void remove(InfoBar *bar)
    {
        // Called from dismiss, so the other bars close the gap while this one is still fading.
        m_bars.removeAll(bar);
        arrange(true);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The host resizing repositions the bars without animation. Returning false lets the host
        // handle the event as usual.
        if (watched == m_host && event->type() == QEvent::Resize)
            arrange(false);
        return false;
    }

private:
    InfoBarStack(QWidget *host, QObject *parent) : QObject(parent), m_host(host)
    {
        if (host)
            host->installEventFilter(this);
    }

    QRect area() const
    {
        if (m_host)
            return m_host->rect();
        QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen, a fixed 1920×1080 area is assumed.
        return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    }

    QPoint slotFor(int index, QWidget *bar) const
    {
        const QRect r = area();
        int y = r.top() + kTopMargin;
        // y is the top plus 24, plus each earlier bar's height plus 12. With two 50 px bars above,
        // y is 24 + 62 + 62 = 148. x centres the bar in the area.
        for (int i = 0; i < index && i < m_bars.size(); ++i)
            if (m_bars[i])
                y += m_bars[i]->height() + kSpacing;
        return QPoint(r.left() + (r.width() - bar->width()) / 2, y);
    }

    void arrange(bool animate)
    {
        m_bars.removeAll(nullptr);
        for (int i = 0; i < m_bars.size(); ++i) {
            QWidget *bar = m_bars[i];
            const QPoint target = slotFor(i, bar);
            // Only bars that must move are animated. Each animation belongs to its bar and deletes
            // itself when stopped.
            if (!animate || bar->pos() == target) {
                bar->move(target);
                continue;
            }
            auto *move = new QPropertyAnimation(bar, "pos", bar);
            move->setDuration(200);
            move->setEasingCurve(QEasingCurve::OutQuad);
            move->setEndValue(target);
            move->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }

    QPointer<QWidget> m_host;
    // Held as widgets: a bar tells of its end from ~QWidget, when it is no longer an InfoBar, and reading
    // it through a pointer to InfoBar then is undefined.
    QList<QPointer<QWidget>> m_bars;
};

}  // namespace

InfoBar::InfoBar(InfoBarIcon icon, const QString &title, const QString &content, Qt::Orientation orient,
                 bool isClosable, int duration, QWidget *parent)
    : QFrame(parent), titleLabel(new QLabel(title, this)), contentLabel(new QLabel(content, this)),
      closeButton(new InfoBarCloseButton(this)), m_icon(icon), m_duration(duration)
{
    // Without a parent, the bar is its own frameless, always-on-top tool window that takes no
    // focus. A translucent background lets the rounded corners show, and the outline follows the
    // same rounded face.
    if (!parent) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                       | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        new WindowOutline(this, [this] { return roundedRegion(faceRect(rect()), kRadius); });
    }
    // close(), called at the end of dismiss, therefore deletes the bar.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("infoBar"));
    // The bar paints its own face; a background from an ancestor's sheet must
    // not show through as boxes behind the glyph and the texts.
    setStyleSheet(QStringLiteral("QWidget { background: transparent; border: none; }"));
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    // Bars carry servers' messages: as rich text those could make Qt read files.
    titleLabel->setTextFormat(Qt::PlainText);
    contentLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(getFont(14, QFont::DemiBold));
    contentLabel->setFont(getFont(14));
    titleLabel->setVisible(!title.isEmpty());
    contentLabel->setVisible(!content.isEmpty());
    // Content wraps only when the texts are stacked vertically.
    contentLabel->setWordWrap(orient == Qt::Vertical);
    closeButton->setVisible(isClosable);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(0);
    row->addWidget(new InfoBarGlyph(icon, this), 0, Qt::AlignTop);
    auto *texts = new QBoxLayout(orient == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    texts->setContentsMargins(2, 8, 8, 8);
    texts->setSpacing(orient == Qt::Horizontal ? 12 : 4);
    texts->addWidget(titleLabel, 0, Qt::AlignTop);
    texts->addWidget(contentLabel, 1, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(closeButton, 0, Qt::AlignTop);

    connect(closeButton, &QAbstractButton::clicked, this, &InfoBar::dismiss);
    connect(themeNotifier(), &ThemeNotifier::themeChanged, this, &InfoBar::applyTheme);
    // Applied once now, then again on each theme change.
    applyTheme();
    // Sized before joining the stack, so slotFor centres the bar by its final width.
    adjustSize();
    InfoBarStack::of(parent)->add(this);
}

InfoBar *InfoBar::create(InfoBarIcon icon, const QString &title, const QString &content, Qt::Orientation orient,
                         bool isClosable, int duration, QWidget *parent)
{
    auto *bar = new InfoBar(icon, title, content, orient, isClosable, duration, parent);
    bar->show();
    bar->raise();
    return bar;
}

InfoBar *InfoBar::info(const QString &t, const QString &c, Qt::Orientation o, bool cl, int d, QWidget *p)
{
    return create(InfoBarIcon::INFORMATION, t, c, o, cl, d, p);
}

InfoBar *InfoBar::success(const QString &t, const QString &c, Qt::Orientation o, bool cl, int d, QWidget *p)
{
    return create(InfoBarIcon::SUCCESS, t, c, o, cl, d, p);
}

InfoBar *InfoBar::warning(const QString &t, const QString &c, Qt::Orientation o, bool cl, int d, QWidget *p)
{
    return create(InfoBarIcon::WARNING, t, c, o, cl, d, p);
}

InfoBar *InfoBar::error(const QString &t, const QString &c, Qt::Orientation o, bool cl, int d, QWidget *p)
{
    return create(InfoBarIcon::ERROR, t, c, o, cl, d, p);
}

void InfoBar::applyTheme()
{
    QPalette pal = palette();
    const QColor text = isDarkTheme() ? Qt::white : Qt::black;
    pal.setColor(QPalette::WindowText, text);
    titleLabel->setPalette(pal);
    contentLabel->setPalette(pal);
    update();
}

void InfoBar::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Fade-in and timer run on the first show only; hiding and showing again restarts neither.
    if (m_started)
        return;
    m_started = true;
    fadeWidget(this, 0, 1, 200, QEasingCurve::OutQuad);
    // A negative duration keeps the bar until it is closed; 0 dismisses it right after showing.
    if (m_duration >= 0)
        QTimer::singleShot(m_duration, this, &InfoBar::dismiss);
}

void InfoBar::dismiss()
{
    // The timer and the close button can both call dismiss; only the first call acts.
    if (m_dismissing)
        return;
    m_dismissing = true;
    // The stack is found again from the current parent, the same one used at construction unless
    // the bar was reparented.
    InfoBarStack::of(qobject_cast<QWidget *>(parent()))->remove(this);
    fadeWidget(this, 1, 0, 200, QEasingCurve::Linear, [this] {
        emit closedSignal();
        close();  // deletes the bar
    });
}

void InfoBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen gives a faint 1 px border: alpha 50 black in the dark theme, alpha 14 black in the
    // light theme.
    p.setPen(isDarkTheme() ? QColor(0, 0, 0, 50) : QColor(0, 0, 0, 14));
    p.setBrush(backgroundOf(m_icon));
    p.drawRoundedRect(faceRect(rect()), kRadius, kRadius);
}

}  // namespace fluent

#include "moc_InfoBar.cpp"

#include "kit/fluent/MessageBoxBase.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Theme.h"
#include "kit/fluent/WindowOutline.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace fluent {

namespace {

constexpr int kPanelRadius = 8;

// The panel's face, its 1 px border centred on the outermost pixels.
QRectF faceRect(const QRect &panel)
{
    return QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5);
}

// The centre panel: a rounded card in the theme's colours.
class MessageBoxPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(isDarkTheme() ? QColor(58, 58, 58) : QColor(0, 0, 0, 20));
        p.setBrush(themed(QColor(249, 249, 249), QColor(43, 43, 43)));
        p.drawRoundedRect(faceRect(rect()), kPanelRadius, kPanelRadius);
    }
};

// The button row, a shade apart from the content, rounded at the bottom.
class MessageBoxButtonGroup : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 0, -1, -1);
        QPainterPath path;
        path.addRoundedRect(r, 7, 7);
        QPainterPath top;
        top.addRect(QRectF(r.left(), r.top(), r.width(), 8));
        p.setPen(Qt::NoPen);
        p.setBrush(themed(QColor(243, 243, 243), QColor(32, 32, 32)));
        p.drawPath(path.united(top));
        p.setPen(isDarkTheme() ? QColor(29, 29, 29) : QColor(229, 229, 229));
        p.drawLine(QPointF(r.left(), 0.5), QPointF(r.right(), 0.5));
    }
};

}  // namespace

MessageBoxBase::MessageBoxBase(QWidget *parent)
    : MaskedDialog(parent), widget(new MessageBoxPanel(this)), vBoxLayout(new QVBoxLayout(widget)),
      viewLayout(new QVBoxLayout), buttonGroup(new MessageBoxButtonGroup(widget)),
      buttonLayout(new QHBoxLayout(buttonGroup)), yesButton(new PrimaryPushButton(QStringLiteral("确定"), buttonGroup)),
      cancelButton(new PushButton(QStringLiteral("取消"), buttonGroup)), m_hBoxLayout(new QHBoxLayout(this)),
      m_shadow(nullptr)
{
    if (!parent) {
        // No window to cover: a window of its own over the screen.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        // Uncomposited, the dimming would be black: the panel alone shows.
        auto *outline = new WindowOutline(this, [this] {
            return roundedRegion(faceRect(widget->rect()).translated(widget->pos()), kPanelRadius);
        });
        outline->follow(widget);
    }

    widget->setObjectName(QStringLiteral("centerWidget"));
    // The panel paints its own face; an ancestor's background rule must not
    // put boxes behind its texts.
    widget->setStyleSheet(QStringLiteral("#centerWidget, #buttonGroup, QLabel { background: transparent; }"));
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    yesButton->setObjectName(QStringLiteral("yesButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(60);
    shadow->setOffset(0, 10);
    shadow->setColor(QColor(0, 0, 0, 50));
    widget->setGraphicsEffect(shadow);
    m_shadow = shadow;

    m_hBoxLayout->addWidget(widget, 1, Qt::AlignCenter);
    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(viewLayout, 1);
    vBoxLayout->addWidget(buttonGroup, 0, Qt::AlignBottom);
    viewLayout->setSpacing(12);
    viewLayout->setContentsMargins(24, 24, 24, 24);

    buttonGroup->setFixedHeight(81);
    buttonLayout->setSpacing(12);
    buttonLayout->setContentsMargins(24, 24, 24, 24);
    buttonLayout->addWidget(yesButton, 1, Qt::AlignVCenter);
    buttonLayout->addWidget(cancelButton, 1, Qt::AlignVCenter);
    yesButton->setMinimumWidth(130);
    cancelButton->setMinimumWidth(130);
    yesButton->setFocus();

    connect(yesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(themeNotifier(), &ThemeNotifier::themeChanged, this, [this] { update(); });
}

void MessageBoxBase::fadingChanged(bool fading)
{
    // The panel's shadow rests while the whole dialog fades.
    if (m_shadow)
        m_shadow->setEnabled(!fading);
}

}  // namespace fluent

#include "moc_MessageBoxBase.cpp"

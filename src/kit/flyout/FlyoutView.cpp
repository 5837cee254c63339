/*
 * Builds the flyout's content view: an optional image across the top and below it a row of icon,
 * title and content texts and an optional close button. The constructor creates every widget.
 * initWidgets, then initLayout, show only the parts that were given, wrap the texts to the screen
 * width and put the image above the row. showEvent rescales the image to the laid-out width and
 * resizes the view, and a click on the close button is re-emitted as closed.
 */
#include "kit/flyout/FlyoutView.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/ImageLabel.h"
#include "kit/fluent/Screen.h"
#include "kit/fluent/StyleSheet.h"
#include "kit/fluent/TextWrap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace flyout {
namespace {

bool drawsSomething(const FlyoutIcon &icon)
{
    // An icon that is set but null keeps its widget visible, since initWidgets hides it only when
    // none is set, yet it draws nothing and gets the wide 20 px left margin.
    return icon.has_value() && !icon->isNull();
}

}  // namespace

IconWidget::IconWidget(FlyoutIcon icon, QWidget *parent) : QWidget(parent), icon(std::move(icon))
{
    setFixedSize(36, 54);
}

void IconWidget::paintEvent(QPaintEvent *)
{
    if (!drawsSomething(icon))
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A 20 px icon 8 px from the left, centred vertically: its top is at 17 in the 54 px widget
    // and at 8 in the 36 px one.
    fluent::drawIcon(*icon, &painter, QRectF(8, (height() - 20) / 2.0, 20, 20));
}

FlyoutView::FlyoutView(const QString &title, const QString &content, FlyoutIcon icon, FlyoutImage image,
                       bool isClosable, QWidget *parent)
    : FlyoutViewBase(parent),
      icon(std::move(icon)),
      title(title),
      image(std::move(image)),
      content(content),
      isClosable(isClosable)
{
    vBoxLayout = new QVBoxLayout(this);
    viewLayout = new QHBoxLayout();
    widgetLayout = new QVBoxLayout();
    titleLabel = new QLabel(title, this);
    contentLabel = new QLabel(content, this);
    iconWidget = new IconWidget(this->icon, this);
    imageLabel = new fluent::ImageLabel(this);
    closeButton = new fluent::TransparentToolButton(fluent::FluentIcon::CLOSE, this);
    initWidgets();
}

void FlyoutView::initWidgets()
{
    std::visit(
        [this](const auto &picture) {
            // monostate means no image, and the label is left as built.
            if constexpr (!std::is_same_v<std::decay_t<decltype(picture)>, std::monostate>)
                imageLabel->setImage(picture);
        },
        image);
    closeButton->setFixedSize(32, 32);
    closeButton->setIconSize(QSize(12, 12));
    closeButton->setVisible(isClosable);
    titleLabel->setVisible(!title.isEmpty());
    contentLabel->setVisible(!content.isEmpty());
    iconWidget->setHidden(!icon.has_value());
    connect(closeButton, &QAbstractButton::clicked, this, &FlyoutView::closed);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    fluent::FluentStyleSheet::TEACHING_TIP.apply(this);
    initLayout();
}

void FlyoutView::initLayout()
{
    vBoxLayout->setContentsMargins(1, 1, 1, 1);
    widgetLayout->setContentsMargins(0, 8, 0, 8);
    viewLayout->setSpacing(4);
    widgetLayout->setSpacing(0);
    vBoxLayout->setSpacing(0);
    // With only one of the two texts, the icon widget shrinks from 54 to 36 px high.
    if (title.isEmpty() || content.isEmpty())
        iconWidget->setFixedHeight(36);

    vBoxLayout->addLayout(viewLayout);
    viewLayout->addWidget(iconWidget, 0, Qt::AlignTop);

    // Both texts are wrapped before the labels enter the layout.
    _adjustText();
    widgetLayout->addWidget(titleLabel);
    widgetLayout->addWidget(contentLabel);
    viewLayout->addLayout(widgetLayout);

    closeButton->setVisible(isClosable);
    viewLayout->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignTop);

    // A side margin widens to 20 px where no icon is drawn or no close button is shown.
    viewLayout->setContentsMargins(drawsSomething(icon) ? 5 : 20, 5, isClosable ? 6 : 20, 5);

    // The image is scaled to the row's width before it goes in at index 0, above the row.
    _adjustImage();
    _addImageToLayout();
}

void FlyoutView::addWidget(QWidget *widget, int stretch, Qt::Alignment align)
{
    // Each added widget goes below the texts, after 8 px of space.
    widgetLayout->addSpacing(8);
    widgetLayout->addWidget(widget, stretch, align);
}

void FlyoutView::_addImageToLayout()
{
    imageLabel->setBorderRadius(8, 8, 0, 0);
    imageLabel->setHidden(imageLabel->isNull());
    vBoxLayout->insertWidget(0, imageLabel);
}

void FlyoutView::_adjustText()
{
    // The whole screen under the cursor, not its free area; without one the
    // primary screen (or the fixed fallback) gives the width.
    const int screenWidth = fluent::getCurrentScreenGeometry(false).width();
    // Example: a 1920 px screen gives w = 900, so 90 for the title and 100 for the content; a 1000
    // px screen gives 800, so 80 and about 88.9. The 30 floor takes over for the title below a 500
    // px screen and for the content below 470.
    const int w = std::min(900, screenWidth - 200);
    titleLabel->setText(fluent::TextWrap::wrap(title, std::max(w / 10.0, 30.0), false).first);
    contentLabel->setText(fluent::TextWrap::wrap(content, std::max(w / 9.0, 30.0), false).first);
}

void FlyoutView::_adjustImage()
{
    // Two pixels less than the layout's width, for the 1 px margin on each side.
    imageLabel->scaledToWidth(vBoxLayout->sizeHint().width() - 2);
}

void FlyoutView::showEvent(QShowEvent *e)
{
    FlyoutViewBase::showEvent(e);
    // Scaled again once shown, then the view resizes to its new hint.
    _adjustImage();
    adjustSize();
}

}  // namespace flyout

#include "moc_FlyoutView.cpp"

/*
 * Builds a 48 px title bar from the plain TitleBar: the icon and title go to the start of its row,
 * and the minimise, maximise and close buttons move into a column at the end of the row, pinned to
 * the top edge. The title label switches between black and white text with the theme, and the
 * whole bar takes the frameless window sheet. The bar mirrors its window's title and icon, now and
 * whenever they change.
 */
#include "kit/fluent/window/MSFluentTitleBar.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/StyleSheet.h"

namespace fluent {

MSFluentTitleBar::MSFluentTitleBar(QWidget *parent) : TitleBar(parent)
{
    setFixedHeight(48);

    // The window buttons leave the plain bar's row for one at the top edge.
    hBoxLayout->removeWidget(minBtn);
    hBoxLayout->removeWidget(maxBtn);
    hBoxLayout->removeWidget(closeBtn);

    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(18, 18);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    fluent::setFont(titleLabel, 12);
    setThemedStyleSheet(titleLabel, QStringLiteral("QLabel { color: black; background: transparent; }"),
                        QStringLiteral("QLabel { color: white; background: transparent; }"));

    // Indices count from the row's start: 20 px of space, the 18 px icon, 2 px, then the title,
    // all ahead of what the plain bar's row already holds.
    hBoxLayout->insertSpacing(0, 20);
    hBoxLayout->insertWidget(1, iconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    hBoxLayout->insertSpacing(2, 2);
    hBoxLayout->insertWidget(3, titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);

    buttonLayout = new QHBoxLayout();
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setAlignment(Qt::AlignTop);
    buttonLayout->addWidget(minBtn);
    buttonLayout->addWidget(maxBtn);
    buttonLayout->addWidget(closeBtn);

    // The stretch below the buttons takes the rest of the 48 px height, keeping the buttons at the
    // top edge.
    vBoxLayout = new QVBoxLayout();
    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(buttonLayout);
    vBoxLayout->addStretch(1);
    hBoxLayout->addLayout(vBoxLayout);

    FluentStyleSheet::FLUENT_WINDOW.apply(this);

    QWidget *win = window();
    // A bar without a parent is its own window, so the initial title and icon are copied only when
    // it sits in another window.
    if (win != this) {
        setTitle(win->windowTitle());
        setIcon(win->windowIcon());
    }
    connect(win, &QWidget::windowTitleChanged, this, &MSFluentTitleBar::setTitle);
    connect(win, &QWidget::windowIconChanged, this, &MSFluentTitleBar::setIcon);
}

void MSFluentTitleBar::setTitle(const QString &title)
{
    titleLabel->setText(title);
    // Resized to the new text so that a longer title is not clipped at the label's old size.
    titleLabel->adjustSize();
}

void MSFluentTitleBar::setIcon(const QIcon &icon)
{
    iconLabel->setPixmap(icon.pixmap(18, 18));
}

}  // namespace fluent

#include "moc_MSFluentTitleBar.cpp"

#include "module/common/widgets/fullpic/fullpicWidget.h"

#include "module/common/globals/koraglobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kMaxPictureHeight = 520;
constexpr int kBandHeight = 630;
constexpr int kBandMargin = 10;
}  // namespace

FullpicUI::FullpicUI(QWidget *parent, const QString &pixmap) : QWidget(parent)
{
    setupUI(pixmap);
}

void FullpicUI::setupUI(const QString &pixmap)
{
    imageLabel = new QLabel(this);
    imageLabel->setAlignment(Qt::AlignCenter);
    // Read from the file at every opening; a missing or undecodable file is
    // an empty picture, which leaves an empty band.
    QPixmap picture(pixmap);
    if (picture.height() > kMaxPictureHeight)
        picture = picture.scaledToHeight(kMaxPictureHeight, Qt::SmoothTransformation);
    imageLabel->setPixmap(picture);
    imageLabel->setFixedSize(picture.size());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imageLabel, 1);
    layout->setContentsMargins(kBandMargin, kBandMargin, kBandMargin, kBandMargin);
    setFixedHeight(kBandHeight);
}

CustomMessageBox::CustomMessageBox(QWidget *parent, const QString &pixmap)
    : MaskDialogBase(parent), ui_widget(new FullpicUI(this, pixmap))
{
    _hBoxLayout->addWidget(ui_widget, 0, Qt::AlignCenter);
    setMaskColor(QColor(0, 0, 0, 155));
}

void CustomMessageBox::_close()
{
    reject();
}

void CustomMessageBox::mousePressEvent(QMouseEvent *event)
{
    // The mask, the band and the picture take no press, so every press on
    // the overlay arrives here.
    if (event->button() == Qt::LeftButton)
        _close();
}

FullpicWidget::FullpicWidget(const QString &pixmap)
{
    // The window may go away while the nested loop runs; then so does the box.
    QPointer<CustomMessageBox> box = new CustomMessageBox(KoraGlobals.appSelfAs<QWidget>(), pixmap);
    box->exec();
    delete box.data();
}

#include "moc_fullpicWidget.cpp"

#pragma once
// The ready-made flyout view: an optional picture across the top, an optional
// icon at the left, a bold title, a content text, further widgets below them
// and an optional close button at the top right.
#include "kit/flyout/FlyoutViewBase.h"

#include "kit/fluent/FluentIcon.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <optional>
#include <variant>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace fluent {
class ImageLabel;
class TransparentToolButton;
}  // namespace fluent

namespace flyout {

// No icon at all (nullopt) differs from an icon that draws nothing (an empty
// path or a null QIcon): only the first hides the icon cell.
using FlyoutIcon = std::optional<fluent::IconValue>;
// No picture, a picture file, or the picture itself.
using FlyoutImage = std::variant<std::monostate, QString, QPixmap, QImage>;

// The flyout's own icon cell, 36 x 54 unless the view lowers it; the icon is
// drawn 20 x 20 at x 8, centred vertically.
class IconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IconWidget(FlyoutIcon icon, QWidget *parent = nullptr);

    FlyoutIcon icon;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class FlyoutView : public FlyoutViewBase
{
    Q_OBJECT
public:
    FlyoutView(const QString &title, const QString &content, FlyoutIcon icon = std::nullopt,
               FlyoutImage image = {}, bool isClosable = false, QWidget *parent = nullptr);

    // Puts the widget into the text column below the content, after 8 px.
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment align = Qt::AlignLeft) override;

    // Steps of the layout, kept callable for a view that changes afterwards.
    void _addImageToLayout();
    void _adjustText();
    void _adjustImage();

    // Read only while the view is built.
    FlyoutIcon icon;
    QString title;
    FlyoutImage image;
    QString content;
    bool isClosable;

    QVBoxLayout *vBoxLayout;
    QHBoxLayout *viewLayout;
    QVBoxLayout *widgetLayout;
    QLabel *titleLabel;
    QLabel *contentLabel;
    IconWidget *iconWidget;
    fluent::ImageLabel *imageLabel;
    fluent::TransparentToolButton *closeButton;

signals:
    // Every click of the close button.
    void closed();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void initWidgets();
    void initLayout();
};

}  // namespace flyout

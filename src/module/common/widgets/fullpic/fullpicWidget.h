#pragma once
// The full-size picture viewer: one picture file, large, over the dimmed main
// window, until a left press anywhere on it or Escape.
#include "module/common/MaskDialog/MaskDialogBase.h"

#include <QString>
#include <QWidget>

class QLabel;

// The content: a transparent band 630 px high around the picture, which is
// shrunk to 520 px high when taller and never enlarged.
class FullpicUI : public QWidget
{
    Q_OBJECT
public:
    explicit FullpicUI(QWidget *parent = nullptr, const QString &pixmap = QString());

    void setupUI(const QString &pixmap);

    QLabel *imageLabel = nullptr;
};

// The shell over the whole window; a left press anywhere closes it.
class CustomMessageBox : public MaskDialogBase
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr, const QString &pixmap = QString());

    FullpicUI *ui_widget;

public slots:
    void _close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Opens the viewer over the main window and returns when it has closed.
class FullpicWidget
{
public:
    explicit FullpicWidget(const QString &pixmap);
};

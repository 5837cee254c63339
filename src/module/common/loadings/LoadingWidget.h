#pragma once
// Puts the static loading picture into a page's loading area. The page shows
// and hides the host; the picture itself never changes.
class QLabel;
class QWidget;

class LoadingWidget
{
public:
    // The host must already have a layout; the picture is appended to it.
    explicit LoadingWidget(QWidget *loadingWidget);

    QLabel *labelLoading;  // owned by the host
};

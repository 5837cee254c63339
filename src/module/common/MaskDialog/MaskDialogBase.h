#pragma once
// A dialog drawn inside its parent's window over a mask that dims the whole
// window. Subclasses put their content into _hBoxLayout.
#include <QColor>
#include <QDialog>

class QHBoxLayout;

class MaskDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit MaskDialogBase(QWidget *parent = nullptr);

    void setMaskColor(const QColor &color);
    // Fades out first; the dialog ends with `code` when the fade is over.
    void done(int code) override;

    QHBoxLayout *_hBoxLayout;
    QWidget *windowMask;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onDone(int code);
    // The window the dialog covers, or null when the dialog is a window itself.
    QWidget *coveredWindow() const;
    void watchWindow(bool on);
};

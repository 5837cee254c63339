#pragma once
// A dialog drawn inside its parent's window over a mask that dims the whole
// window and follows its resizes. It fades in when shown and fades out before
// it ends; Escape counts only while it is on show, and an ended dialog leaves
// no event filter on the window. A click on the mask does nothing.
#include <QColor>
#include <QDialog>

namespace fluent {

class MaskedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MaskedDialog(QWidget *parent = nullptr);

    void setMaskColor(const QColor &color);
    QColor maskColor() const { return m_maskColor; }
    // Fades out, then ends with `code`.
    void done(int code) override;

    QWidget *windowMask;

protected:
    // What Escape on the covered window does; rejects by default.
    virtual void escapePressed() { reject(); }
    // Told when a fade starts (true) and when the dialog rests again (false).
    // Effects of the content's own must pause meanwhile: Qt cannot paint one
    // graphics effect inside another.
    virtual void fadingChanged(bool fading) { Q_UNUSED(fading); }

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window the dialog covers, or null when the dialog is a window itself.
    QWidget *coveredWindow() const;
    void watchWindow(bool on);

    QColor m_maskColor;
};

}  // namespace fluent

#pragma once
// Notification bars: a coloured strip with a glyph, a title and a text, shown
// at the top centre of their parent (of the screen without one). Several on
// show are stacked downwards. A bar closes itself after its duration (a
// negative duration keeps it until closed) and deletes itself when closed.
#include <QFrame>

class QHBoxLayout;
class QLabel;
class QAbstractButton;

namespace fluent {

enum class InfoBarIcon { INFORMATION, SUCCESS, WARNING, ERROR };

class InfoBar : public QFrame
{
    Q_OBJECT
public:
    InfoBar(InfoBarIcon icon, const QString &title, const QString &content,
            Qt::Orientation orient = Qt::Horizontal, bool isClosable = true, int duration = 1000,
            QWidget *parent = nullptr);

    // Makes a bar and shows it.
    static InfoBar *create(InfoBarIcon icon, const QString &title, const QString &content,
                           Qt::Orientation orient, bool isClosable, int duration, QWidget *parent);
    static InfoBar *info(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                         bool isClosable = true, int duration = 1000, QWidget *parent = nullptr);
    static InfoBar *success(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                            bool isClosable = true, int duration = 1000, QWidget *parent = nullptr);
    static InfoBar *warning(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                            bool isClosable = true, int duration = 1000, QWidget *parent = nullptr);
    static InfoBar *error(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                          bool isClosable = true, int duration = 1000, QWidget *parent = nullptr);

    InfoBarIcon iconKind() const { return m_icon; }
    int duration() const { return m_duration; }

    // Fades out, then deletes the bar.
    void dismiss();

    QLabel *titleLabel;
    QLabel *contentLabel;
    QAbstractButton *closeButton;

signals:
    void closedSignal();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    InfoBarIcon m_icon;
    int m_duration;
    bool m_dismissing = false;
    bool m_started = false;
};

}  // namespace fluent

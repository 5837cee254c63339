#pragma once
// A small coloured badge with a number or short text, optionally attached to
// a target widget: it is placed again whenever the target moves or resizes.
#include <QColor>
#include <QLabel>
#include <QPointer>

namespace fluent {

enum class InfoLevel { INFORMATION, SUCCESS, ATTENTION, WARNING, ERROR };

enum class InfoBadgePosition { TOP_RIGHT, BOTTOM_RIGHT, RIGHT, TOP_LEFT, BOTTOM_LEFT, LEFT };

class InfoBadge : public QLabel
{
    Q_OBJECT
public:
    explicit InfoBadge(QWidget *parent = nullptr, InfoLevel level = InfoLevel::ATTENTION);
    InfoBadge(const QString &text, QWidget *parent = nullptr, InfoLevel level = InfoLevel::ATTENTION);

    InfoLevel level() const { return m_level; }
    void setLevel(InfoLevel level);
    // Colours per theme instead of the level's.
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    QColor backgroundColor() const;
    QColor textColor() const;

    // Follows the target; the target's geometry (in its parent) is used as
    // the badge's position in the badge's parent.
    void setTarget(QWidget *target, InfoBadgePosition position);
    QWidget *target() const { return m_target; }
    InfoBadgePosition position() const { return m_position; }

    static InfoBadge *make(const QString &text, QWidget *parent, InfoLevel level, QWidget *target = nullptr,
                           InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);
    static InfoBadge *info(const QString &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                           InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);
    static InfoBadge *success(const QString &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                              InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);
    static InfoBadge *attension(const QString &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                                InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);
    static InfoBadge *warning(const QString &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                              InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);
    static InfoBadge *error(const QString &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                            InfoBadgePosition position = InfoBadgePosition::TOP_RIGHT);

    QSize sizeHint() const override;

    // Where the badge goes for a target geometry.
    static QPoint placement(const QRect &targetGeometry, const QSize &badgeSize, InfoBadgePosition position);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    InfoLevel m_level;
    QColor m_lightBackground, m_darkBackground;
    QPointer<QWidget> m_target;
    InfoBadgePosition m_position = InfoBadgePosition::TOP_RIGHT;
};

}  // namespace fluent

#pragma once
// Text labels in the type ramp. They stay real QLabels (selection, links,
// word wrap) and colour their text through the palette, so style sheets of
// ancestors that set no colour leave them alone. lightColor and darkColor
// give the text colour per theme; an unset (invalid) colour means the
// theme's default.
#include <QColor>
#include <QLabel>

namespace fluent {

class FluentLabelBase : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor)

public:
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }
    void setLightColor(const QColor &color);
    void setDarkColor(const QColor &color);
    void setTextColor(const QColor &light, const QColor &dark);

    // The colour the text has in the current theme.
    QColor textColor() const;

protected:
    FluentLabelBase(const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent);
    bool event(QEvent *event) override;

private:
    void applyTextColor();

    QColor m_lightColor;
    QColor m_darkColor;
    bool m_applying = false;
};

class CaptionLabel : public FluentLabelBase
{
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget *parent = nullptr) : CaptionLabel(QString(), parent) {}
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);
};

class BodyLabel : public FluentLabelBase
{
    Q_OBJECT
public:
    explicit BodyLabel(QWidget *parent = nullptr) : BodyLabel(QString(), parent) {}
    explicit BodyLabel(const QString &text, QWidget *parent = nullptr);
};

class StrongBodyLabel : public FluentLabelBase
{
    Q_OBJECT
public:
    explicit StrongBodyLabel(QWidget *parent = nullptr) : StrongBodyLabel(QString(), parent) {}
    explicit StrongBodyLabel(const QString &text, QWidget *parent = nullptr);
};

class SubtitleLabel : public FluentLabelBase
{
    Q_OBJECT
public:
    explicit SubtitleLabel(QWidget *parent = nullptr) : SubtitleLabel(QString(), parent) {}
    explicit SubtitleLabel(const QString &text, QWidget *parent = nullptr);
};

class TitleLabel : public FluentLabelBase
{
    Q_OBJECT
public:
    explicit TitleLabel(QWidget *parent = nullptr) : TitleLabel(QString(), parent) {}
    explicit TitleLabel(const QString &text, QWidget *parent = nullptr);
};

}  // namespace fluent

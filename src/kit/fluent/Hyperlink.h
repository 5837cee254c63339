#pragma once
// Link-styled buttons in the accent colour. A click opens the address only
// when one is set; `clicked` is emitted either way.
#include "kit/fluent/Button.h"

#include <QPushButton>
#include <QUrl>

namespace fluent {

// Bare link text, underlined while hovered. lightColor and darkColor give the
// text colour per theme; unset, the link takes the accent colour.
class HyperlinkLabel : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
    Q_PROPERTY(bool underlineVisible READ isUnderlineVisible WRITE setUnderlineVisible)
    Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor)

public:
    explicit HyperlinkLabel(QWidget *parent = nullptr);
    explicit HyperlinkLabel(const QString &text, QWidget *parent = nullptr);
    HyperlinkLabel(const QUrl &url, const QString &text, QWidget *parent = nullptr);

    // Shows the text exactly as given: an "&" is drawn as such and makes no
    // Alt shortcut (the text is often a value from outside, not a caption).
    void setText(const QString &text);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    void setUrl(const QString &url) { m_url = QUrl(url); }
    bool isUnderlineVisible() const { return m_underline; }
    void setUnderlineVisible(bool visible);
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }
    void setLightColor(const QColor &color);
    void setDarkColor(const QColor &color);
    // The colour the text has now.
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void openUrl();

    QUrl m_url;
    bool m_underline = false;
    QColor m_lightColor;
    QColor m_darkColor;
};

// A text button with no face until hovered, accent text and an optional icon.
class HyperlinkButton : public PushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
    explicit HyperlinkButton(QWidget *parent = nullptr);
    explicit HyperlinkButton(const QString &text, QWidget *parent = nullptr, const IconValue &icon = {});
    HyperlinkButton(const QUrl &url, const QString &text, QWidget *parent = nullptr, const IconValue &icon = {});

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    void setUrl(const QString &url) { m_url = QUrl(url); }

protected:
    QColor faceFill(paint::Face face) const override;
    QColor faceBorder(paint::Face face) const override;
    QColor faceBottomBorder(paint::Face face) const override;
    QColor faceText(paint::Face face) const override;
    bool iconFollowsText() const override { return true; }

private:
    void openUrl();

    QUrl m_url;
};

}  // namespace fluent

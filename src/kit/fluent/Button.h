#pragma once
// Buttons that paint their own face, so that selector-less style sheets on
// pages do not change them. Icons may be Fluent icons (drawn in the theme's
// colour at paint time), QIcons or file paths.
#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/Painting.h"

#include <QPushButton>
#include <QToolButton>

namespace fluent {

class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);
    explicit PushButton(const QString &text, QWidget *parent = nullptr, const IconValue &icon = {});
    PushButton(const IconValue &icon, const QString &text, QWidget *parent = nullptr);

    void setIcon(const IconValue &icon);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // The look per state; subclasses change these.
    virtual QColor faceFill(paint::Face face) const;
    virtual QColor faceBorder(paint::Face face) const;
    virtual QColor faceBottomBorder(paint::Face face) const;
    virtual QColor faceText(paint::Face face) const;
    virtual qreal faceRadius(const QRectF &rect) const;
    // Whether a theme-following Fluent icon is drawn in the text colour
    // (on accent faces and link texts the theme's icon colour would not fit).
    virtual bool iconFollowsText() const { return false; }
    paint::Face currentFace() const;

    // Icon and text, centred together.
    void drawContent(QPainter *painter, const QRectF &rect, const QColor &textColor);

private:
    IconValue m_iconValue;
    qint64 m_iconKey = 0;
};

// Filled with the accent colour, white text.
class PrimaryPushButton : public PushButton
{
    Q_OBJECT
public:
    using PushButton::PushButton;

protected:
    QColor faceFill(paint::Face face) const override;
    QColor faceBorder(paint::Face face) const override;
    QColor faceBottomBorder(paint::Face face) const override;
    QColor faceText(paint::Face face) const override;
    bool iconFollowsText() const override { return true; }
};

// A pill-shaped toggle button, checkable by default. When disabled it shows
// the disabled look, takes no click and lets mouse presses through to its
// parent (a card under a row of tag pills still gets the click).
class PillPushButton : public PushButton
{
    Q_OBJECT
public:
    explicit PillPushButton(QWidget *parent = nullptr);
    explicit PillPushButton(const QString &text, QWidget *parent = nullptr, const IconValue &icon = {});

protected:
    bool event(QEvent *event) override;
    QColor faceFill(paint::Face face) const override;
    QColor faceBorder(paint::Face face) const override;
    QColor faceBottomBorder(paint::Face face) const override;
    QColor faceText(paint::Face face) const override;
    qreal faceRadius(const QRectF &rect) const override;
    bool iconFollowsText() const override { return isChecked(); }
};

// A text button with no face until hovered; accent-filled while checked.
class TransparentTogglePushButton : public PushButton
{
    Q_OBJECT
public:
    explicit TransparentTogglePushButton(QWidget *parent = nullptr);
    explicit TransparentTogglePushButton(const QString &text, QWidget *parent = nullptr, const IconValue &icon = {});

protected:
    QColor faceFill(paint::Face face) const override;
    QColor faceBorder(paint::Face face) const override;
    QColor faceBottomBorder(paint::Face face) const override;
    QColor faceText(paint::Face face) const override;
    bool iconFollowsText() const override { return isChecked(); }
};

// Icon-only button with the standard face.
class ToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButton(QWidget *parent = nullptr);
    explicit ToolButton(const IconValue &icon, QWidget *parent = nullptr);

    void setIcon(const IconValue &icon);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual QColor faceFill(paint::Face face) const;
    virtual QColor faceBorder(paint::Face face) const;
    virtual QColor faceBottomBorder(paint::Face face) const;
};

// Icon-only button with no face until hovered.
class TransparentToolButton : public ToolButton
{
    Q_OBJECT
public:
    using ToolButton::ToolButton;

protected:
    QColor faceFill(paint::Face face) const override;
    QColor faceBorder(paint::Face face) const override;
    QColor faceBottomBorder(paint::Face face) const override;
};

}  // namespace fluent

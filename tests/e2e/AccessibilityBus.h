#pragma once
// The programs as a screen reader sees them: their widgets on the session's
// accessibility bus (AT-SPI over D-Bus), with role, visible text, states and
// place on the screen. Qt lists an application's windows but not its popups;
// those are found through the "showing" events they send when they open.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QDBusMessage;

namespace e2e {

// State bits as AT-SPI numbers them.
enum class State : int { Checked = 4, Enabled = 8, Showing = 25 };

struct Widget {
    QString service;      // the application's connection on the bus
    QString path;
    QString application;  // the application's name
    QString role;         // "push button", "label", "text", ...
    QString name;         // the visible text, or the accessible name
    QString description;  // a field's hint text among others
    quint64 states = 0;
    int parent = -1;      // index in the snapshot, -1 for a window

    bool has(State state) const { return states & (quint64(1) << int(state)); }
    // Whether the text shows as the name or, for an empty field, as its hint.
    bool shows(const QString &text) const { return name == text || (name.isEmpty() && description == text); }
};

// The showing widgets at one moment, windows first, each before its children.
struct Snapshot {
    QList<Widget> widgets;

    // Indexes of the widgets of that role (any role when empty) that show the text.
    QList<int> all(const QString &role, const QString &text) const;
    // The one widget of that role showing the text; nothing when there is
    // none or more than one (a page still changing, say).
    std::optional<Widget> one(const QString &role, const QString &text) const;
    // The one such widget in the nearest part of the window around the
    // widget that shows the anchor text: the button of this card or of this
    // dialog.
    std::optional<Widget> near(const QString &anchor, const QString &role, const QString &text) const;
    bool showsText(const QString &text) const;
    bool hasApplication(const QString &application) const;
    // One line per widget with a text, for failure messages.
    QString describe() const;

private:
    bool within(int index, int ancestor) const;
};

class AccessibilityBus : public QObject {
    Q_OBJECT
public:
    // Starts the session's accessibility bus when it is not running yet (the
    // programs look for it when they start) and asks to hear of widgets that show.
    AccessibilityBus();

    // Empty when connected; else what went wrong.
    QString error() const { return error_; }

    // The showing widgets of every application on the bus.
    Snapshot snapshot();
    // Place on the screen; empty when the widget has gone.
    QRect extents(const Widget &widget);
    // The text an editable field holds.
    std::optional<QString> text(const Widget &widget);

private slots:
    void onStateChanged(const QDBusMessage &message);

private:
    QDBusConnection bus_;
    QString error_;
    // Windows that their application does not list (popups): service, path.
    QList<std::pair<QString, QString>> popups_;
};

}  // namespace e2e

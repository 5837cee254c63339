#pragma once
// The application-wide navigation history: which page of which stack was
// shown, in order, so that a "back" can return to the page before.
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QVector>

namespace fluent {

class Router : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QPointer<QStackedWidget> stack;
        QString routeKey;
    };

    // Records that `stack` now shows the page whose object name is routeKey.
    // Showing the same page twice in a row records it once.
    void push(QStackedWidget *stack, const QString &routeKey);
    // Goes back: drops the newest entry and shows the page of the one before.
    // False when there is nothing to go back to.
    bool pop();
    // Drops every entry of routeKey (its page is going away).
    void remove(const QString &routeKey);
    void clear();

    QStringList routeKeys() const;
    bool isEmpty() const { return m_history.isEmpty(); }

signals:
    void emptyChanged(bool isEmpty);

private:
    void collapseRepeats();
    void notify(bool wasEmpty);

    QVector<Entry> m_history;
};

// The one router of the program.
Router &qrouter();

}  // namespace fluent

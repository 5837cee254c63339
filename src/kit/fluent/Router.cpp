/*
 * Keeps one list of stack and route key entries: push appends, pop drops the newest and shows the
 * page of the entry below, and remove drops a key and merges the equal neighbours it leaves. Every
 * change calls notify, which emits emptyChanged only when the list goes from empty to non-empty or
 * back.
 */
#include "kit/fluent/Router.h"

namespace fluent {

void Router::push(QStackedWidget *stack, const QString &routeKey)
{
    if (!m_history.isEmpty() && m_history.last().stack == stack && m_history.last().routeKey == routeKey)
        return;
    const bool wasEmpty = isEmpty();
    m_history.append({stack, routeKey});
    notify(wasEmpty);
}

bool Router::pop()
{
    if (m_history.isEmpty())
        return false;
    m_history.removeLast();
    notify(false);
    if (m_history.isEmpty())
        return false;
    const Entry &previous = m_history.last();
    // A destroyed stack leaves the QPointer null.
    if (!previous.stack)
        return false;
    // findChild searches all descendants by object name, so the indexOf check accepts only a
    // direct page of the stack.
    QWidget *page = previous.stack->findChild<QWidget *>(previous.routeKey);
    if (!page || previous.stack->indexOf(page) < 0)
        return false;
    previous.stack->setCurrentWidget(page);
    return true;
}

void Router::remove(const QString &routeKey)
{
    const bool wasEmpty = isEmpty();
    m_history.removeIf([&](const Entry &e) { return e.routeKey == routeKey; });
    // Example: A, B, A with B removed becomes A, A and then A.
    collapseRepeats();
    notify(wasEmpty);
}

void Router::clear()
{
    const bool wasEmpty = isEmpty();
    m_history.clear();
    notify(wasEmpty);
}

QStringList Router::routeKeys() const
{
    QStringList keys;
    for (const Entry &e : m_history)
        keys << e.routeKey;
    return keys;
}

void Router::collapseRepeats()
{
    // Removing a key can bring two entries of the same page together.
    QVector<Entry> kept;
    for (const Entry &e : m_history)
        if (kept.isEmpty() || kept.last().stack != e.stack || kept.last().routeKey != e.routeKey)
            kept.append(e);
    m_history = kept;
}

void Router::notify(bool wasEmpty)
{
    if (wasEmpty != isEmpty())
        emit emptyChanged(isEmpty());
}

Router &qrouter()
{
    // Created on the first call and shared by every later call.
    static Router router;
    return router;
}

}  // namespace fluent

#include "moc_Router.cpp"

/*
 * Connects to the accessibility bus, whose address it asks the session bus for, and registers for
 * the "showing" state event. Widgets that show without being counted among their parent's children
 * are collected as popups. snapshot walks the accessible tree level by level from the registry's
 * applications and popups, keeping only showing widgets, and stores each one after its parent so
 * that parent indexes always point back. extents and text ask one widget directly. The Snapshot
 * helpers find widgets by role and shown text, and near climbs from an anchor widget to the
 * nearest enclosing part that holds exactly one match. After a construction error, snapshot
 * returns an empty snapshot.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QMap>

namespace e2e {
namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// A program busy with a blocking request answers late, not never.
constexpr int kCallTimeoutMs = 20000;

// Builds a method call carrying the arguments; the callers choose between blocking and
// asynchronous sending.
QDBusMessage method(const QString &service, const QString &path, const QString &interface, const QString &name,
                    const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, name);
    call.setArguments(arguments);
    return call;
}

// Reads a property of the Accessible interface through Properties.Get; the reply wraps the value
// in a variant, which textOf unwraps.
QDBusMessage propertyCall(const QString &service, const QString &path, const QString &name)
{
    return method(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                  {kAccessible, name});
}

bool answered(const QDBusMessage &reply)
{
    // An error reply or a reply without arguments counts as unanswered, so the parsers can take
    // the first argument without checking.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QString textOf(const QDBusMessage &reply)
{
    if (!answered(reply))
        return {};
    const QVariant value = reply.arguments().constFirst();
    // Property replies come wrapped in a QDBusVariant, while plain method replies such as
    // GetRoleName carry the string directly.
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toString() : value.toString();
}

// An array of (bus name, object path) pairs.
QList<std::pair<QString, QString>> referencesOf(const QDBusMessage &reply)
{
    // An unanswered reply gives an empty list, so a widget that has gone simply has no children.
    QList<std::pair<QString, QString>> references;
    if (!answered(reply))
        return references;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        references.append({service, path.path()});
    }
    argument.endArray();
    return references;
}

std::optional<quint64> statesOf(const QDBusMessage &reply)
{
    if (!answered(reply))
        return std::nullopt;
    QList<uint> words;
    reply.arguments().constFirst().value<QDBusArgument>() >> words;
    quint64 states = 0;
    // The state set arrives as 32-bit words: the first gives bits 0 to 31, the second bits 32 to
    // 63, and any more are ignored. For example, words [0x02000100, 0] give bits 8 (Enabled) and
    // 25 (Showing).
    for (int i = 0; i < words.size() && i < 2; ++i)
        states |= quint64(words[i]) << (32 * i);
    return states;
}

}  // namespace

// The member starts as an unconnected named connection so that it is valid even when the
// constructor returns early with an error.
AccessibilityBus::AccessibilityBus() : bus_(QStringLiteral("kora-e2e-unconnected"))
{
    // Asking for the address starts the bus; Qt programs started later find it.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        method(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
               QStringLiteral("GetAddress")),
        QDBus::Block, kCallTimeoutMs);
    const QString address = answered(reply) ? reply.arguments().constFirst().toString() : QString();
    if (address.isEmpty()) {
        error_ = QStringLiteral("no accessibility bus on the session bus: ") + reply.errorMessage();
        return;
    }
    bus_ = QDBusConnection::connectToBus(address, QStringLiteral("kora-e2e-accessibility"));
    if (!bus_.isConnected()) {
        error_ = QStringLiteral("cannot connect to the accessibility bus: ") + bus_.lastError().message();
        return;
    }
    // Programs send the events that someone asked the registry for.
    const QDBusMessage registered = bus_.call(
        method(kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry, QStringLiteral("RegisterEvent"),
               {QStringLiteral("object:state-changed:showing"), QStringList(), QString()}),
        QDBus::Block, kCallTimeoutMs);
    // Only an error message counts as a refusal; any other reply lets construction go on.
    if (registered.type() == QDBusMessage::ErrorMessage) {
        error_ = QStringLiteral("the accessibility registry refused the event: ") + registered.errorMessage();
        return;
    }
    // Empty service and path take the signal from every sender and object on the bus.
    bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"),
                 this, SLOT(onStateChanged(QDBusMessage)));
}

void AccessibilityBus::onStateChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // Only a change to "showing" with the value 1, that is a widget becoming shown, is considered.
    if (arguments.size() < 2 || arguments[0].toString() != QLatin1String("showing") || arguments[1].toInt() != 1)
        return;
    // A widget that its parent does not count among its children is a
    // window that the application does not list.
    const std::pair<QString, QString> widget{message.service(), message.path()};
    // The index is asked asynchronously so the slot does not block the event loop; the watcher is
    // parented to this object and deleted once it has finished.
    auto *watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(method(widget.first, widget.second, kAccessible, QStringLiteral("GetIndexInParent")),
                       kCallTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, widget](QDBusPendingCallWatcher *call) {
        const QDBusReply<int> index = *call;
        // An index of -1 marks a widget its parent does not count, which is recorded once as a
        // popup.
        if (index.isValid() && index.value() == -1 && !popups_.contains(widget))
            popups_.append(widget);
        call->deleteLater();
    });
}

Snapshot AccessibilityBus::snapshot()
{
    Snapshot snapshot;
    if (!error_.isEmpty())
        return snapshot;
    // Sends all calls before waiting for any, so a level costs about one round trip; the replies
    // come back in the order of the calls, which the index arithmetic below relies on.
    auto callAll = [this](const QList<QDBusMessage> &calls) {
        QList<QDBusPendingCall> pending;
        for (const QDBusMessage &call : calls)
            pending.append(bus_.asyncCall(call, kCallTimeoutMs));
        QList<QDBusMessage> replies;
        for (QDBusPendingCall &call : pending) {
            call.waitForFinished();
            replies.append(call.reply());
        }
        return replies;
    };

    // The applications and the windows they list.
    const auto applications = referencesOf(bus_.call(
        method(kRegistry, kRootPath, kAccessible, QStringLiteral("GetChildren")), QDBus::Block, kCallTimeoutMs));
    QList<QDBusMessage> calls;
    // Two calls per application: reply 2i holds its name and reply 2i+1 its windows.
    for (const auto &[service, path] : applications) {
        calls << propertyCall(service, path, QStringLiteral("Name"));
        calls << method(service, path, kAccessible, QStringLiteral("GetChildren"));
    }
    const QList<QDBusMessage> appReplies = callAll(calls);
    struct Candidate {
        QString service, path, application;
        int parent;
    };
    QMap<QString, QString> applicationOf;
    QList<Candidate> level;
    for (qsizetype i = 0; i < applications.size(); ++i) {
        const QString name = textOf(appReplies[2 * i]);
        applicationOf.insert(applications[i].first, name);
        for (const auto &[service, path] : referencesOf(appReplies[2 * i + 1]))
            level.append({service, path, name, -1});
    }
    // A popup is kept only while its service is among the listed applications, and like a window
    // it has no parent.
    for (const auto &[service, path] : popups_)
        if (applicationOf.contains(service))
            level.append({service, path, applicationOf.value(service), -1});

    // Level by level, every question of a level in flight at once.
    while (!level.isEmpty()) {
        calls.clear();
        for (const Candidate &c : level)
            calls << method(c.service, c.path, kAccessible, QStringLiteral("GetState"));
        const QList<QDBusMessage> stateReplies = callAll(calls);
        QList<Candidate> shown;
        QList<quint64> shownStates;
        for (qsizetype i = 0; i < level.size(); ++i) {
            const std::optional<quint64> states = statesOf(stateReplies[i]);
            if (states && (*states & (quint64(1) << int(State::Showing)))) {
                shown.append(level[i]);
                shownStates.append(*states);
            }
        }
        calls.clear();
        for (const Candidate &c : shown) {
            calls << method(c.service, c.path, kAccessible, QStringLiteral("GetRoleName"));
            calls << propertyCall(c.service, c.path, QStringLiteral("Name"));
            calls << propertyCall(c.service, c.path, QStringLiteral("Description"));
            calls << method(c.service, c.path, kAccessible, QStringLiteral("GetChildren"));
        }
        const QList<QDBusMessage> replies = callAll(calls);
        QList<Candidate> next;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Candidate &c = shown[i];
            // Without a role reply the widget is skipped, and so are its children.
            if (!answered(replies[4 * i]))
                continue;  // gone meanwhile
            Widget widget;
            widget.service = c.service;
            widget.path = c.path;
            widget.application = c.application;
            widget.role = textOf(replies[4 * i]);
            widget.name = textOf(replies[4 * i + 1]);
            widget.description = textOf(replies[4 * i + 2]);
            widget.states = shownStates[i];
            widget.parent = c.parent;
            // The index taken before appending is the widget's place in the snapshot and becomes
            // its children's parent.
            const int index = int(snapshot.widgets.size());
            snapshot.widgets.append(widget);
            for (const auto &[service, path] : referencesOf(replies[4 * i + 3]))
                next.append({service, path, c.application, index});
        }
        level = next;
    }
    return snapshot;
}

QRect AccessibilityBus::extents(const Widget &widget)
{
    // Screen coordinates (type 0).
    const QDBusMessage reply =
        bus_.call(method(widget.service, widget.path, QStringLiteral("org.a11y.atspi.Component"),
                         QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))}),
                  QDBus::Block, kCallTimeoutMs);
    if (!answered(reply))
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

std::optional<QString> AccessibilityBus::text(const Widget &widget)
{
    // The range 0 to -1 asks for the whole text; nothing is returned when the call goes
    // unanswered.
    const QDBusMessage reply =
        bus_.call(method(widget.service, widget.path, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"),
                         {0, -1}),
                  QDBus::Block, kCallTimeoutMs);
    if (!answered(reply))
        return std::nullopt;
    return reply.arguments().constFirst().toString();
}

QList<int> Snapshot::all(const QString &role, const QString &text) const
{
    QList<int> found;
    // Indexes come out in snapshot order, so windows come before what they contain.
    for (int i = 0; i < widgets.size(); ++i)
        if ((role.isEmpty() || widgets[i].role == role) && widgets[i].shows(text))
            found.append(i);
    return found;
}

std::optional<Widget> Snapshot::one(const QString &role, const QString &text) const
{
    const QList<int> found = all(role, text);
    // Zero matches and several matches both give nothing, so the caller keeps waiting.
    if (found.size() != 1)
        return std::nullopt;
    return widgets[found.constFirst()];
}

bool Snapshot::within(int index, int ancestor) const
{
    // Follows parent links from the widget itself up to -1, so a widget counts as within itself.
    for (int i = index; i >= 0; i = widgets[i].parent)
        if (i == ancestor)
            return true;
    return false;
}

// The anchor text must show exactly once. The search starts at the anchor's parent and climbs; the
// first ancestor whose subtree holds exactly one candidate gives it, and one holding several gives
// nothing. For example, with the anchor under card 3 and buttons 7 under 3 and 12 elsewhere,
// ancestor 3 yields button 7.
std::optional<Widget> Snapshot::near(const QString &anchor, const QString &role, const QString &text) const
{
    QList<int> anchors;
    for (int i = 0; i < widgets.size(); ++i)
        if (widgets[i].shows(anchor))
            anchors.append(i);
    if (anchors.size() != 1)
        return std::nullopt;
    const QList<int> candidates = all(role, text);
    for (int ancestor = widgets[anchors.constFirst()].parent; ancestor >= 0; ancestor = widgets[ancestor].parent) {
        QList<int> inside;
        for (int candidate : candidates)
            if (within(candidate, ancestor))
                inside.append(candidate);
        if (inside.size() == 1)
            return widgets[inside.constFirst()];
        if (inside.size() > 1)
            return std::nullopt;
    }
    return std::nullopt;
}

bool Snapshot::showsText(const QString &text) const
{
    for (const Widget &widget : widgets)
        if (widget.shows(text))
            return true;
    return false;
}

bool Snapshot::hasApplication(const QString &application) const
{
    for (const Widget &widget : widgets)
        if (widget.application == application)
            return true;
    return false;
}

QString Snapshot::describe() const
{
    QStringList lines;
    for (const Widget &widget : widgets) {
        if (widget.name.isEmpty() && widget.description.isEmpty())
            continue;
        const QString hint = widget.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(widget.description);
        // Widgets with neither name nor description are left out; a line reads, for example, [app]
        // push button "OK" (hint).
        lines << QStringLiteral("  [%1] %2 \"%3\"%4").arg(widget.application, widget.role, widget.name, hint);
    }
    return lines.isEmpty() ? QStringLiteral("  (no program shows a widget)") : lines.join(u'\n');
}

}  // namespace e2e

#include "moc_AccessibilityBus.cpp"

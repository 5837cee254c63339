/*
 * Paints a module card's heart and sends favourite changes to the server in order for each module.
 * set flips the heart, shows a notice and emits the bus signal at once, then passes the change to
 * httpPost. httpPost appends it to a queue keyed by the id's JSON text. sendNext starts the head
 * of that queue on a new HttpAjax; when the answer arrives it checks it with answerAccepted, runs
 * the failure path if needed and starts the next request.
 */
#include "module/common/utils/fav_button.h"

#include "kit/core/JsonParse.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/UpDataBus.h"
#include "module/tools/ApiAnswer.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"

#include <QAbstractButton>
#include <QPointer>

#include <deque>
#include <map>

const char *const OpenFavButton::greyHeart = "#666666";

namespace {

using records::field;

// A new heart icon, in KoraGlobals.app_color_red for a favourite and in greyHeart otherwise.
void paint(QAbstractButton *widget, bool isfav)
{
    const QColor colour(isfav ? KoraGlobals.app_color_red : QString::fromLatin1(OpenFavButton::greyHeart));
    widget->setIcon(fluent::FluentIcon(fluent::FluentIcon::HEART).icon(colour));
}

// Turns the JSON id into the request's value: a string stays text, an integer stays a number, null
// becomes an empty value, and anything else goes out as its JSON text, so an id of 4.5 is sent as
// "4.5".
AjaxValue idValue(const nlohmann::ordered_json &id)
{
    if (id.is_string())
        return QString::fromStdString(id.get<std::string>());
    if (id.is_number_integer())
        return id.get<qint64>();
    if (id.is_null())
        return std::monostate{};
    return QString::fromStdString(id.dump());
}

// One module's favourite requests go out one at a time, in the order they
// were made: on threads of their own, "del" then "add" could reach the
// server as "add", "del" and leave the favourite reversed. GUI thread only.
struct FavRequest {
    QString types;
    AjaxValue id;
    // Set when a context object was given; guard then tells whether that object still lives.
    bool tied = false;
    QPointer<const QObject> guard;
    OpenFavButton::FailureCallback onFailure;
};

struct ModuleRequests {
    // True from the sending of one request until its answer has been handled; while it is set,
    // httpPost only queues.
    bool inFlight = false;
    std::deque<FavRequest> waiting;
};

// A function-local static, so the map is built on first use; an entry exists only while a module
// has a request in flight or waiting.
std::map<QString, ModuleRequests> &requestsByModule()
{
    static std::map<QString, ModuleRequests> queues;
    return queues;
}

void sendNext(const QString &module)
{
    auto found = requestsByModule().find(module);
    if (found == requestsByModule().end())
        return;
    // An empty queue is removed, so the map keeps no entry for idle modules.
    if (found->second.waiting.empty()) {
        requestsByModule().erase(found);
        return;
    }
    FavRequest request = std::move(found->second.waiting.front());
    found->second.waiting.pop_front();
    found->second.inFlight = true;

    // The client lives until its one answer has been handled.
    auto *ajax = new HttpAjax();
    // Copied out because the lambda below takes request by move, and the send on the last line
    // still needs them.
    const QString types = request.types;
    const AjaxValue id = request.id;
    QObject::connect(ajax, &HttpAjax::ajax_done, ajax,
                     [ajax, module, request = std::move(request)](const QString &, const QString &answer) {
                         // deleteLater rather than delete, because this runs inside ajax's own
                         // signal.
                         ajax->deleteLater();
                         // Cleared before onFailure runs, so a callback that posts again for the
                         // same module starts that request itself; the check below then sees
                         // inFlight set and does not send twice.
                         if (auto it = requestsByModule().find(module); it != requestsByModule().end())
                             it->second.inFlight = false;
                         if (!OpenFavButton::answerAccepted(answer)) {
                             Messages.showToast(QStringLiteral("收藏操作失败，请重试"), QString(), QStringLiteral("error"));
                             // Without a context the callback always runs; with one, it runs only
                             // while that object still exists.
                             if (request.onFailure && (!request.tied || request.guard))
                                 request.onFailure();
                         }
                         if (auto it = requestsByModule().find(module); it != requestsByModule().end() && !it->second.inFlight)
                             sendNext(module);
                     });
    // The handler is connected before the request starts, so no answer arrives unhandled.
    ajax->get_Thread_ajax(QStringLiteral("set/addfav"), {{QStringLiteral("moduleId"), id}, {QStringLiteral("types"), types}});
}

}  // namespace

void OpenFavButton::init(QAbstractButton *widget, bool isfav)
{
    paint(widget, isfav);
}

void OpenFavButton::init(QAbstractButton *widget, const Json &isfav)
{
    paint(widget, DataJsonFormat::isSet(isfav));
}

bool OpenFavButton::set(QAbstractButton *widget, const Json &item, const QObject *context, FailureCallback onFailure)
{
    const Json id = field(item, "id");
    // A set isfav means this click removes the favourite; heart, notice and signal change before
    // the server answers, and a refusal reaches the caller only through onFailure.
    if (DataJsonFormat::isSet(field(item, "isfav"))) {
        paint(widget, false);
        httpPost(QStringLiteral("del"), id, context, std::move(onFailure));
        Messages.showToast(QStringLiteral("已取消收藏"));
        emit upDataBus.del_fav(records::text(field(item, "name")));
        return false;
    }
    paint(widget, true);
    httpPost(QStringLiteral("add"), id, context, std::move(onFailure));
    Messages.showToast(QStringLiteral("已加入收藏"));
    emit upDataBus.add_fav();
    return true;
}

void OpenFavButton::httpPost(const QString &types, const Json &id, const QObject *context, FailureCallback onFailure)
{
    // The queue key is the id's JSON text, so the integer 42 (key 42) and the string "42" (key
    // "42" with its quotes) queue apart.
    const QString module = QString::fromStdString(id.dump());
    ModuleRequests &requests = requestsByModule()[module];
    requests.waiting.push_back({types, idValue(id), context != nullptr, QPointer<const QObject>(context), std::move(onFailure)});
    if (!requests.inFlight)
        sendNext(module);
}

bool OpenFavButton::answerAccepted(const QString &answer)
{
    // An empty answer or the literal text null means the request itself failed.
    if (answer.isEmpty() || answer == QStringLiteral("null"))
        return false;
    const std::optional<nlohmann::ordered_json> envelope = kora::parseJson(answer.toStdString());
    if (!envelope || !envelope->is_object())
        return false;
    // A parsed object counts as accepted unless webapi::refusalText finds a refusal in it.
    return !webapi::refusalText(*envelope);
}

/*
 * Keeps one replaceable handler for unexpected errors, and writes a console line when none is set.
 * It also has two button actions. clickButton logs the record's JSON to the console. httpPost
 * sends an add-favourite request through an HttpAjax that deletes itself once it answers. When the
 * answer counts as refused, httpPost shows an error toast and calls onFailure, but only while the
 * context object still exists.
 */
#include "module/views/pagedetail/standin/ModuleActions.h"

#include "module/tools/Console.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"

#include <QObject>
#include <QPointer>

namespace pagedetail {

namespace {
// Stays empty until setUnexpectedErrorHandler is called; reportUnexpectedError tests it to choose
// between the handler and the console.
UnexpectedErrorHandler g_handler;
}

void setUnexpectedErrorHandler(UnexpectedErrorHandler handler)
{
    g_handler = std::move(handler);
}

void reportUnexpectedError(const QString &type, const QString &message)
{
    if (g_handler) {
        g_handler(type, message);
        return;
    }
    kora::consoleLine(QStringLiteral("未处理的错误 ") + type + QStringLiteral(": ") + message);
}

void OpenBtnButton::clickButton(const ModuleRecord &item)
{
    kora::consoleLine(QStringLiteral("clickButton：") + QString::fromStdString(item->dump()));
}

void OpenFavButton::httpPost(const QString &types, const Json &id, const QObject *context, FailureCallback onFailure)
{
    auto *ajax = new HttpAjax();
    // The QPointer turns null once context is destroyed, so onFailure is skipped for a page that
    // is gone. A null context leaves guard null from the start, so no callback ever runs.
    QPointer<const QObject> guard(context);
    QObject::connect(ajax, &HttpAjax::ajax_done, ajax, [ajax, guard, onFailure](const QString &, const QString &answer) {
        ajax->deleteLater();
        // With allow_exceptions false, bad text yields a discarded value instead of an exception,
        // and the is_object test below rejects it.
        const auto parsed = nlohmann::ordered_json::parse(answer.toStdString(), nullptr, false);
        // Refused means the literal null, anything that is not an object, or an object whose code
        // is 1003. For example, {"code":0} passes silently.
        const bool refused = answer == QStringLiteral("null") || !parsed.is_object()
            || (parsed.contains("code") && parsed["code"] == 1003);
        if (!refused)
            return;
        Messages.showToast(QStringLiteral("收藏操作失败，请重试"), QString(), QStringLiteral("error"));
        if (guard && onFailure)
            onFailure();
    });
    // A string id is sent as its bare text; any other id is sent as its JSON dump, so 42 goes out
    // as "42".
    const QString idText = id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump());
    ajax->get_Thread_ajax(QStringLiteral("set/addfav"), {{QStringLiteral("moduleId"), idText}, {QStringLiteral("types"), types}});
}

}  // namespace pagedetail

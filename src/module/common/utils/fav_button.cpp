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

const char *const OpenFavButton::greyHeart = "#666666";

namespace {

using records::field;

void paint(QAbstractButton *widget, bool isfav)
{
    const QColor colour(isfav ? KoraGlobals.app_color_red : QString::fromLatin1(OpenFavButton::greyHeart));
    widget->setIcon(fluent::FluentIcon(fluent::FluentIcon::HEART).icon(colour));
}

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
    // The client lives until its one answer has been handled.
    auto *ajax = new HttpAjax();
    const bool tied = context != nullptr;
    QPointer<const QObject> guard(context);
    QObject::connect(ajax, &HttpAjax::ajax_done, ajax,
                     [ajax, tied, guard, onFailure = std::move(onFailure)](const QString &, const QString &answer) {
                         ajax->deleteLater();
                         if (answerAccepted(answer))
                             return;
                         Messages.showToast(QStringLiteral("收藏操作失败，请重试"), QString(), QStringLiteral("error"));
                         if (onFailure && (!tied || guard))
                             onFailure();
                     });
    ajax->get_Thread_ajax(QStringLiteral("set/addfav"),
                          {{QStringLiteral("moduleId"), idValue(id)}, {QStringLiteral("types"), types}});
}

bool OpenFavButton::answerAccepted(const QString &answer)
{
    if (answer.isEmpty() || answer == QStringLiteral("null"))
        return false;
    const std::optional<nlohmann::ordered_json> envelope = kora::parseJson(answer.toStdString());
    if (!envelope || !envelope->is_object())
        return false;
    return !webapi::refusalText(*envelope);
}

/*
 * Sends form POSTs to the web API and returns the JSON answer. Each request goes through a shared
 * Core, which holds the host, headers, time-outs and the latest time and sign. Core::post adds the
 * common parameters and makes at most two attempts; it returns the parsed JSON only when it is an
 * object with a "data" member. get_ajax wraps post on the calling thread and turns a code 1108
 * answer into a notice. get_Thread_ajax registers a cancel token in the process-wide Registry and
 * copies the Core and Link shared pointers into a detached thread; that thread emits ajax_done
 * through Link only while the client still exists, and abortAll, hooked to application shutdown,
 * cancels the registered tokens and waits for the list to empty.
 */
#include "module/tools/HttpAjax.h"

#include "kit/core/AppConfig.h"
#include "kit/core/JsonParse.h"
#include "kit/core/PyJson.h"
#include "kit/http/HttpClient.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/DeviceInfo.h"
#include "module/tools/Encryptor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringDecoder>

#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Json = nlohmann::ordered_json;

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Threaded requests still running, so that quitting can cancel and wait for them.
struct Registry {
    // Guards tokens. abortAll and runningRequests read the list under it; each request thread and
    // the failed-spawn path erase their own entry under it.
    std::mutex mutex;
    std::condition_variable done;
    // Each threaded request keeps an iterator to its own entry; std::list keeps that iterator
    // valid while other entries are inserted or erased.
    std::list<kora::http::CancelToken> tokens;

    static Registry &instance()
    {
        static Registry *r = new Registry;  // outlives every detached request thread
        return *r;
    }
};

std::mutex noticeMutex;
HttpAjax::NoticeFunction &noticeFunction()
{
    static HttpAjax::NoticeFunction f;
    return f;
}

void showNotice(const QString &title, const QString &text)
{
    // The handler is copied out under the lock and called after the lock is released, so a handler
    // that calls setNoticeFunction does not block on noticeMutex.
    HttpAjax::NoticeFunction f;
    {
        std::lock_guard lock(noticeMutex);
        f = noticeFunction();
    }
    if (f)
        f(title, text);
    else
        kora::consoleLine(title + QStringLiteral(": ") + text);
}

void installQuitHook()
{
    static std::once_flag once;
    // qAddPostRoutine runs when the QCoreApplication is destroyed; call_once keeps each new
    // HttpAjax from registering the 3-second abortAll again.
    std::call_once(once, [] { qAddPostRoutine([] { HttpAjax::abortAll(std::chrono::seconds(3)); }); });
}

QString describe(const AjaxParams &params)
{
    QStringList parts;
    for (const auto &[name, value] : params.items()) {
        const auto text = AjaxParams::text(value);
        if (!text)
            continue;
        // Values with no text are skipped and the token's value is blanked, e.g. {a:1, token:"x",
        // b:no value} gives "a=1&token=".
        parts.append(name + u'=' + (name == QLatin1String("token") ? QString() : *text));
    }
    return parts.join(u'&');
}

QByteArray toUtf8(const kora::http::Response &r)
{
    const QByteArray charset = r.charset();
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return r.body;
    QStringDecoder decoder(charset.constData());
    // An unknown charset name makes the decoder invalid, and the raw bytes go on to the JSON
    // parser unchanged.
    if (!decoder.isValid())
        return r.body;
    const QString text = decoder.decode(r.body);
    return text.toUtf8();
}

}  // namespace

// ---- AjaxParams -----------------------------------------------------------

AjaxParams::AjaxParams(std::initializer_list<std::pair<QString, AjaxValue>> items)
{
    // Goes through set, so a repeated name keeps its first position and takes the last value:
    // {a:1, b:2, a:3} gives a=3, b=2.
    for (const auto &item : items)
        set(item.first, item.second);
}

void AjaxParams::set(const QString &name, AjaxValue value)
{
    for (auto &item : items_) {
        if (item.first == name) {
            item.second = std::move(value);
            return;
        }
    }
    items_.append({name, std::move(value)});
}

// Returns a copy of the first match; nullopt tells an absent name from one set to no value.
std::optional<AjaxValue> AjaxParams::value(const QString &name) const
{
    for (const auto &item : items_)
        if (item.first == name)
            return item.second;
    return std::nullopt;
}

std::optional<QString> AjaxParams::text(const AjaxValue &value)
{
    if (const auto *s = std::get_if<QString>(&value))
        return *s;
    if (const auto *n = std::get_if<qint64>(&value))
        return QString::number(*n);
    return std::nullopt;
}

QList<std::pair<QString, QString>> AjaxParams::formPairs() const
{
    QList<std::pair<QString, QString>> pairs;
    for (const auto &[name, value] : items_)
        if (const auto t = text(value))
            pairs.append({name, *t});
    return pairs;
}

// ---- the shared part of a client ------------------------------------------

// What a request needs, shared by the client and its running requests.
struct HttpAjax::Core {
    QString host;
    QString hostProblem;  // why there is no host: the setting's name, never its value
    kora::http::HeaderList headers;
    bool devRun = false;

    // Guards time, sign and the two time-outs, which setTimeouts and addCommon may change while
    // threaded requests read them. host, headers and devRun are only set in the constructor.
    mutable std::mutex mutex;
    qint64 time = 0;
    QString sign;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds waitTimeout{std::chrono::seconds(60)};

    // Builds the common parameters; DeviceInfoError / kora::ConfigError when
    // they can't be made.
    void addCommon(AjaxParams &params)
    {
        // One timestamp feeds both "t" and "sign", so the pair always matches; time() and sign()
        // then report this latest request.
        const qint64 t = nowSeconds();
        const QString s = HttpAjax::signOf(t);
        {
            std::lock_guard lock(mutex);
            time = t;
            sign = s;
        }
        const Json description = DeviceInfo.getdevinfo();
        const ToolGlobals &g = koraGlobals();
        // Invalid or null settings become no value, so formPairs leaves these fields out of the
        // form instead of sending them empty.
        auto fromVariant = [](const QVariant &v) -> AjaxValue {
            if (!v.isValid() || v.isNull())
                return std::monostate{};
            return v.toString();
        };
        const auto theme = g.theme();
        // set replaces a caller's parameter of the same name in place, so the common values
        // override the caller's while keeping the caller's order.
        params.set(QStringLiteral("devinfo"), getDeviceInfo::encodeDevinfo(description));
        params.set(QStringLiteral("deviceId"), g.deviceId());
        params.set(QStringLiteral("version"), g.version);
        params.set(QStringLiteral("vercode"), qint64(g.vercode));
        params.set(QStringLiteral("t"), t);
        params.set(QStringLiteral("sign"), s);
        params.set(QStringLiteral("token"), g.token);
        params.set(QStringLiteral("theme"), theme ? AjaxValue(*theme) : AjaxValue(std::monostate{}));
        params.set(QStringLiteral("windowWidth"), fromVariant(g.windowWidth));
        params.set(QStringLiteral("windowHeight"), fromVariant(g.windowHeight));
        params.set(QStringLiteral("gpuinfo"), fromVariant(g.gpuinfo));
    }

    std::optional<Json> post(const QString &path, AjaxParams &params, const std::optional<kora::http::CancelToken> &cancel)
    {
        // Checked before parameters are built, so a client without a host never reads device info
        // or computes a signature.
        if (host.isEmpty()) {
            kora::consoleLine(QStringLiteral("请求未发送：") + hostProblem);
            return std::nullopt;
        }
        const QString url = host + path;
        try {
            addCommon(params);
        } catch (const DeviceInfoError &) {
            // Nothing is sent; the caller's "no answer" is the only report.
            return std::nullopt;
        } catch (const std::exception &e) {
            kora::consoleLine(QStringLiteral("请求参数生成失败:") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
        if (devRun)
            kora::consoleLine(QStringLiteral("paramsUrl ") + url + u'?' + describe(params));

        kora::http::Request request;
        request.method = kora::http::Method::Post;
        request.url = url;
        request.headers = headers;
        // formPairs drops no-value entries, so an unset theme, window size or gpuinfo is not sent
        // at all.
        request.setForm(params.formPairs());
        // The time-outs are copied once per call, so a setTimeouts made during the attempts only
        // affects later requests.
        std::chrono::milliseconds wait;
        {
            std::lock_guard lock(mutex);
            request.connectTimeout = connectTimeout;
            wait = waitTimeout;
        }
        request.lowSpeedTime = std::chrono::seconds(0);
        request.idleTimeout = wait;
        request.cancel = cancel;

        // A transport failure, a non-200 status or a body that isn't JSON uses up an attempt; any
        // parsed answer ends the loop. E.g. if the first attempt times out and the second returns
        // 200 with {"code":0,"data":{}}, that object is returned.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Checked before each attempt, so a cancel from abortAll also stops the retry.
            if (cancel && cancel->isCancelled())
                return std::nullopt;
            // A fresh client per attempt: no cookie, no connection carried over.
            kora::http::HttpClient client;
            const kora::http::Response response = client.send(request);
            if (!response.completed()) {
                kora::consoleLine(QStringLiteral("post except失败:") + response.errorText);
                continue;
            }
            if (response.status != 200)
                continue;
            const std::string text = toUtf8(response).toStdString();
            std::optional<Json> answer = kora::parseJson(text);
            if (!answer) {
                kora::consoleLine(QStringLiteral("post except失败:") + QStringLiteral("the answer is not JSON or nests too deeply"));
                continue;
            }
            // Parsed JSON that is not an object with "data" counts as no answer and is not
            // retried.
            if (answer->is_object() && answer->contains("data"))
                return answer;
            return std::nullopt;
        }
        return std::nullopt;
    }
};

// Connects a running request back to its client while the client exists.
struct HttpAjax::Link {
    // Locked by the destructor and by each request thread around its emit, so the two never
    // overlap, and after owner is cleared no thread emits.
    std::mutex mutex;
    HttpAjax *owner = nullptr;
};

// ---- HttpAjax -------------------------------------------------------------

HttpAjax::HttpAjax(QObject *parent)
    : QObject(parent), core_(std::make_shared<Core>()), link_(std::make_shared<Link>())
{
    installQuitHook();
    const qint64 t = nowSeconds();
    // Until the first request, time() and sign() report construction time. A signing failure here
    // is only logged and leaves sign empty; each later request signs again in addCommon.
    core_->time = t;
    try {
        core_->sign = signOf(t);
    } catch (const std::exception &e) {
        kora::consoleLine(QStringLiteral("签名生成失败:") + QString::fromUtf8(e.what()));
    }
    // app_is_exe selects the production or the development base URL; with it unset, devRun logs
    // every request's parameters.
    const bool release = koraGlobals().app_is_exe;
    core_->devRun = !release;
    try {
        host_ = kora::AppConfig::apiBaseUrl(release ? kora::Setting::ApiBaseUrl : kora::Setting::ApiDevBaseUrl);
    } catch (const kora::ConfigError &e) {
        // No request may go out: a bare path would reach whatever host its first word names.
        core_->hostProblem = QString::fromUtf8(e.what());
    }
    // The User-Agent embeds the construction time in seconds, so clients made in different seconds
    // send different agents.
    headers_ = {
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64; KoraAI PC Tools Vers:" + QByteArray::number(t)
                           + ") AppleWebKit/537.36 (KHTML, like Gecko) Chrome/103.0.0.0 Safari/537.36"},
    };
    // Core takes its own copies of the host and headers, which every request then reads.
    core_->host = host_;
    core_->headers = headers_;
    link_->owner = this;
}

HttpAjax::~HttpAjax()
{
    // A request thread in the middle of its emit finishes first. Threads that finish later see
    // null and skip the signal, while Core and Link stay alive through their shared pointers.
    std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

qint64 HttpAjax::time() const
{
    std::lock_guard lock(core_->mutex);
    return core_->time;
}

QString HttpAjax::sign() const
{
    std::lock_guard lock(core_->mutex);
    return core_->sign;
}

QString HttpAjax::signOf(qint64 t)
{
    // With t = 1000 and an offset of 30, the hashed text is the prefix, then "1000_970", then the
    // suffix.
    const QString text = kora::AppConfig::required(kora::Setting::SignPrefix) + QString::number(t) + u'_'
                         + QString::number(t - kora::AppConfig::signOffset())
                         + kora::AppConfig::required(kora::Setting::SignSuffix);
    return md5_string(text);
}

QString HttpAjax::getSign() const
{
    // Recomputes from the stored time rather than returning the stored sign.
    return signOf(time());
}

AjaxParams &HttpAjax::get_params(AjaxParams &params)
{
    // Also updates the client's time and sign. Failures throw out of here, since unlike post
    // nothing catches them.
    core_->addCommon(params);
    return params;
}

void HttpAjax::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds wait)
{
    std::lock_guard lock(core_->mutex);
    core_->connectTimeout = connect;
    core_->waitTimeout = wait;
}

std::optional<HttpAjax::Json> HttpAjax::post(const QString &path, AjaxParams params)
{
    // Has no cancel token and isn't registered, so abortAll neither cancels nor waits for it.
    return core_->post(path, params, std::nullopt);
}

HttpAjax::Json HttpAjax::get_ajax(const QString &path, AjaxParams params)
{
    const auto answer = post(path, std::move(params));
    if (!answer)
        return Json::object();
    const auto code = answer->find("code");
    // The code is compared as a number, so 1108 and 1108.0 match, but the string "1108" does not.
    if (code != answer->end() && code->is_number() && code->get<double>() == 1108.0) {
        const auto msg = answer->find("msg");
        // A missing or non-string msg shows an empty text.
        const QString text = (msg != answer->end() && msg->is_string()) ? QString::fromStdString(msg->get<std::string>()) : QString();
        showNotice(QStringLiteral("提示"), text);
        return Json::object();
    }
    return *answer;
}

void HttpAjax::get_Thread_ajax(const QString &path, AjaxParams params)
{
    Registry &registry = Registry::instance();
    kora::http::CancelToken token;
    std::list<kora::http::CancelToken>::iterator entry;
    {
        std::lock_guard lock(registry.mutex);
        // Registered before the thread starts, so abortAll and runningRequests already count this
        // request.
        entry = registry.tokens.insert(registry.tokens.end(), token);
    }
    // Holds copies of core_, link_, the path and the parameters, so the thread uses nothing of
    // this object except through Link.
    auto body = [core = core_, link = link_, path, params = std::move(params), token, entry]() mutable {
        // Stays "null" when there is no answer, an exception or a cancel, so ajax_done is emitted
        // once on every path.
        QString text = QStringLiteral("null");
        try {
            if (const auto answer = core->post(path, params, token))
                text = kora::pyJsonText(*answer);
        } catch (const std::exception &e) {
            kora::consoleLine(QStringLiteral("post except失败:") + QString::fromUtf8(e.what()));
        }
        {
            std::lock_guard lock(link->mutex);
            if (link->owner)
                emit link->owner->ajax_done(path, text);
        }
        Registry &registry = Registry::instance();
        {
            std::lock_guard lock(registry.mutex);
            // Erased before notify_all, so abortAll's predicate sees the shorter list when it
            // wakes.
            registry.tokens.erase(entry);
        }
        registry.done.notify_all();
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error &e) {
        // No thread to run on: the request ends without an answer, still answered once.
        kora::consoleLine(QStringLiteral("post except失败:") + QString::fromUtf8(e.what()));
        {
            std::lock_guard lock(registry.mutex);
            registry.tokens.erase(entry);
        }
        // Queued, so the signal arrives after get_Thread_ajax returns, as it does on the threaded
        // path. With this as the context object, Qt drops the call if the client is deleted first.
        QMetaObject::invokeMethod(this, [this, path] { emit ajax_done(path, QStringLiteral("null")); }, Qt::QueuedConnection);
    }
}

void HttpAjax::upErrorLog(const QString &error)
{
    kora::consoleLine(QStringLiteral("上传错误： ") + error);
    // Goes straight through post, so a code 1108 answer shows no notice here.
    const auto answer = post(QStringLiteral("upErrorLog"), {{QStringLiteral("message"), error}});
    kora::consoleLine(QStringLiteral("错误日志上传结果： ") + (answer ? kora::pyJsonText(*answer) : QStringLiteral("None")));
}

void HttpAjax::setNoticeFunction(NoticeFunction notice)
{
    std::lock_guard lock(noticeMutex);
    noticeFunction() = std::move(notice);
}

bool HttpAjax::abortAll(std::chrono::milliseconds limit)
{
    Registry &registry = Registry::instance();
    std::unique_lock lock(registry.mutex);
    // The tokens are cancelled while the lock is held. wait_for releases the lock while it waits,
    // so the finishing threads can erase themselves; it returns false if any request remains when
    // limit runs out.
    for (const auto &token : registry.tokens)
        token.cancel();
    return registry.done.wait_for(lock, limit, [&] { return registry.tokens.empty(); });
}

int HttpAjax::runningRequests()
{
    Registry &registry = Registry::instance();
    std::lock_guard lock(registry.mutex);
    return int(registry.tokens.size());
}

#include "moc_HttpAjax.cpp"

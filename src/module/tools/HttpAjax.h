#pragma once
// The web API client. Every call is a form POST to the API base URL plus a
// path, carrying the caller's parameters followed by the common ones (device,
// version, time and signature, token, theme, window size, GPU text), with at
// most two attempts. get_ajax blocks; get_Thread_ajax runs the request on a
// thread of its own and answers once through ajax_done (path, JSON text or
// "null").
//
// Lifetime: a threaded request owns everything it needs, so the client may
// be deleted while requests run; they finish and emit to nobody. When the
// application object goes away, running requests are cancelled and waited
// for a short while (abortAll).
#include "kit/http/HttpTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// One parameter value: no value, text or a whole number.
using AjaxValue = std::variant<std::monostate, QString, qint64>;

// Parameters in insertion order; setting an existing name keeps its place.
class AjaxParams {
public:
    AjaxParams() = default;
    AjaxParams(std::initializer_list<std::pair<QString, AjaxValue>> items);

    void set(const QString &name, AjaxValue value);
    std::optional<AjaxValue> value(const QString &name) const;
    const QList<std::pair<QString, AjaxValue>> &items() const { return items_; }
    bool isEmpty() const { return items_.isEmpty(); }

    // The value as form text; nothing for no value.
    static std::optional<QString> text(const AjaxValue &value);
    // name=value pairs in order, pairs without value left out.
    QList<std::pair<QString, QString>> formPairs() const;

private:
    QList<std::pair<QString, AjaxValue>> items_;
};

class HttpAjax : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // Shows the server's 1108 notice (title, text) modally. The main program
    // puts in its top-most message box; the default writes the notice to the console.
    using NoticeFunction = std::function<void(const QString &title, const QString &text)>;

    explicit HttpAjax(QObject *parent = nullptr);
    ~HttpAjax() override;

    // Whole Unix seconds of the latest parameters built (at first: of construction).
    qint64 time() const;
    QString sign() const;
    const QString &host() const { return host_; }
    const kora::http::HeaderList &headers() const { return headers_; }

    // Signature of the client's current time.
    QString getSign() const;
    // Signature of t: MD5 of prefix, t, "_", t minus offset, suffix.
    static QString signOf(qint64 t);

    // Adds the common parameters to params and returns it.
    AjaxParams &get_params(AjaxParams &params);
    // One request, up to two attempts, on the calling thread: the answer
    // envelope, or nothing.
    std::optional<Json> post(const QString &path, AjaxParams params = {});
    // Blocking call: the answer, or an empty object when there is none and
    // after a 1108 notice.
    Json get_ajax(const QString &path, AjaxParams params = {});
    // Threaded call; ajax_done follows exactly once.
    void get_Thread_ajax(const QString &path, AjaxParams params = {});
    // Sends an error text to "upErrorLog" (nothing in the program calls it).
    void upErrorLog(const QString &error);

    // Time-outs of one attempt: making the connection, and each wait for data
    // (checked about once a second). 60 s each unless changed.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds wait);

    static void setNoticeFunction(NoticeFunction notice);
    // Cancels every running threaded request and waits up to limit for them.
    // True when none is left running.
    static bool abortAll(std::chrono::milliseconds limit);
    // Threaded requests still running.
    static int runningRequests();

signals:
    void ajax_done(const QString &path, const QString &answer);

private:
    struct Core;
    struct Link;
    std::shared_ptr<Core> core_;
    std::shared_ptr<Link> link_;
    QString host_;
    kora::http::HeaderList headers_;
};

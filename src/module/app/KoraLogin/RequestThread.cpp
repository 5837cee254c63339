/*
 * Posts forms to the login service, either on the caller's thread through http_post or on the
 * worker through run. Both paths go through post, which adds the stored token and logs transport
 * errors. The headers are built once, from the time at construction, and every request reuses
 * them.
 */
#include "module/app/KoraLogin/RequestThread.h"

#include "kit/core/Console.h"
#include "module/app/KoraLogin/LoginGlobals.h"

RequestThread::RequestThread(const kora::login::LoginTimeouts &timeouts, QObject *parent)
    : QThread(parent), headers_(kora::login::serviceHeaders(kora::login::unixSeconds())), timeouts_(timeouts)
{
}

RequestThread::~RequestThread()
{
    wait();
}

void RequestThread::set_params(const QString &url, const kora::FormPairs &params)
{
    url_ = url;
    params_ = params;
}

kora::login::ServiceReply RequestThread::post(const QString &url, kora::FormPairs &data,
                                              std::chrono::milliseconds total)
{
    kora::login::putToken(data, KoraToken);
    kora::login::ServiceReply reply = kora::login::postForm(url, data, headers_, timeouts_, total);
    if (reply.transportError)
        kora::consoleLine(QStringLiteral("接口请求错误:") + reply.error);
    return reply;
}

std::optional<QString> RequestThread::http_post(const QString &url, kora::FormPairs &data,
                                                std::chrono::milliseconds total)
{
    return post(url, data, total).answer;
}

void RequestThread::run()
{
    QString failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A fresh copy of params_ is taken for each attempt, because post adds the token to the
        // form it is given.
        kora::FormPairs data = params_;
        const kora::login::ServiceReply reply = post(url_, data, timeouts_.requestTotal);
        if (reply.answer) {
            emit ajax_status(true, *reply.answer);
            return;
        }
        // Only the last attempt's error is reported.
        failure = reply.error;
    }
    emit ajax_status(false, failure);
}

#include "moc_RequestThread.cpp"

/*
 * Polls the QR login check on a worker thread. set_params stores the request body and numbers the
 * run, and run loops until running_ is cleared. Each cycle posts the form and emits the result
 * tagged with that number.
 */
#include "module/app/KoraLogin/CheckStatusThread.h"

#include "kit/core/Console.h"
#include "module/app/KoraLogin/LoginGlobals.h"

CheckStatusThread::CheckStatusThread(int interval, const kora::login::LoginTimeouts &timeouts, QObject *parent)
    : QThread(parent), check_url_(KoraLoginHost + QStringLiteral("/wechat/check_login_qr")), interval_(interval),
      timeouts_(timeouts)
{
}

CheckStatusThread::~CheckStatusThread()
{
    stop();
    // Blocks until run returns, which after stop can still take one more request and pause.
    wait();
}

void CheckStatusThread::set_params(const kora::FormPairs &params)
{
    params_ = params;
    ++run_;
    // Armed here, not when the thread gets going: a stop that comes in
    // between must not be undone.
    running_ = true;
}

void CheckStatusThread::stop()
{
    running_ = false;
}

void CheckStatusThread::run()
{
    // Read once, so every report of this run carries the same number.
    const int run = run_;
    while (running_) {
        check_status(run);
        QThread::msleep(static_cast<unsigned long>(interval_));
    }
}

void CheckStatusThread::check_status(int run)
{
    kora::login::putToken(params_, KoraToken);
    const kora::login::ServiceReply reply =
        kora::login::postForm(check_url_, params_, KoraloginHeaders, timeouts_, timeouts_.requestTotal);
    // A reply with neither an answer nor a transport error emits nothing.
    if (reply.answer) {
        emit login_status(true, *reply.answer, run);
    } else if (reply.transportError) {
        kora::consoleLine(QStringLiteral("CheckStatusThread接口请求错误:") + reply.error);
        emit login_status(false, reply.error, run);
    }
}

#include "moc_CheckStatusThread.cpp"

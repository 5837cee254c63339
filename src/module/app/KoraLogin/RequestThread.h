#pragma once
// One form POST to the login service on a thread of its own, with up to two
// attempts. A run reports exactly once: the first answer, or else one failure.
#include "module/app/KoraLogin/LoginService.h"

#include <QThread>

class RequestThread : public QThread {
    Q_OBJECT
public:
    explicit RequestThread(const kora::login::LoginTimeouts &timeouts = {}, QObject *parent = nullptr);
    ~RequestThread() override;

    // Address and fields of the next run; only while the worker is idle.
    void set_params(const QString &url, const kora::FormPairs &params);

    // One POST of data (the stored token added to it) with this worker's
    // headers, on the caller's thread: the answer text, or nothing. Reports
    // nothing; a transport error is written to the console.
    std::optional<QString> http_post(const QString &url, kora::FormPairs &data,
                                     std::chrono::milliseconds total = {});

signals:
    // ok with the answer text, or not ok with why none came.
    void ajax_status(bool ok, const QString &text);

protected:
    void run() override;

private:
    kora::login::ServiceReply post(const QString &url, kora::FormPairs &data, std::chrono::milliseconds total);

    QString url_;
    kora::FormPairs params_;
    const kora::http::HeaderList headers_;
    const kora::login::LoginTimeouts timeouts_;
};

#pragma once
// Asks the login service about the QR code on show, again and again, one
// request and then a pause per cycle, until told to stop. Every answer is
// reported with the number of the run that got it, so that a report of an
// earlier run can be told apart.
#include "module/app/KoraLogin/LoginService.h"

#include <QThread>

#include <atomic>

class CheckStatusThread : public QThread {
    Q_OBJECT
public:
    explicit CheckStatusThread(int interval = 1000, const kora::login::LoginTimeouts &timeouts = {},
                               QObject *parent = nullptr);
    ~CheckStatusThread() override;

    // The poll body of the next run; only while the worker is idle. The next
    // run gets a new number and polls until stopped.
    void set_params(const kora::FormPairs &params);
    // The number of the run last prepared by set_params.
    int currentRun() const { return run_; }

    // Ends the loop at its next test: the cycle under way still finishes,
    // its pause included. Does not wait.
    void stop();

signals:
    void login_status(bool ok, const QString &text, int run);

protected:
    void run() override;

private:
    void check_status(int run);

    const QString check_url_;
    const int interval_;
    const kora::login::LoginTimeouts timeouts_;
    std::atomic_bool running_{true};
    kora::FormPairs params_;
    int run_ = 0;
};

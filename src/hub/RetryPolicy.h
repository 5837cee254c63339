#pragma once
// Counts the failed attempts of one file, part or plain download and waits
// between them: no wait after the first failure, then 2, 4, 8 and 16 seconds
// (back-off factor 1, doubling, capped at 120 s). The sixth failure ends it.
#include "hub/HubErrors.h"

#include <QString>

namespace hub {

class RetryPolicy {
public:
    explicit RetryPolicy(int total, double backoffFactor = 1.0) : total_(total), factor_(backoffFactor) {}

    // Counts one failure; throws RetryError (URL and failure) once more
    // failures than `total` have been counted.
    void increment(const QString &method, const QString &url, const QString &failure);
    // Seconds to wait after the failures counted so far.
    int backoffSeconds() const;
    // Waits backoffSeconds() through the engine's sleeper.
    void sleep() const;

    int failures() const { return failures_; }

private:
    int total_;
    double factor_;
    int failures_ = 0;
};

// Runs attempt() until it returns. Only a failed transfer (TransferError) or
// a missing job record counts with the policy and is tried again after its
// wait, with beforeWait(failure text) called first; any other failure, a
// local file-system error above all, ends at once: trying again can't help.
template <typename Attempt, typename BeforeWait>
auto retryTransfer(RetryPolicy &policy, const QString &url, Attempt &&attempt, BeforeWait &&beforeWait)
{
    for (;;) {
        QString failure;
        try {
            return attempt();
        } catch (const TransferError &e) {
            failure = e.message();
        } catch (const JobLookupError &e) {
            failure = e.message();
        }
        policy.increment(QStringLiteral("GET"), url, failure);
        beforeWait(failure);
        policy.sleep();
    }
}

}  // namespace hub

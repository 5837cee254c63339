#include "hub/RetryPolicy.h"

#include "hub/DownloadSettings.h"
#include "hub/HubErrors.h"

#include <algorithm>
#include <cmath>

namespace hub {

void RetryPolicy::increment(const QString &, const QString &url, const QString &failure)
{
    ++failures_;
    if (failures_ > total_)
        throw RetryError(url, failure);
}

int RetryPolicy::backoffSeconds() const
{
    if (failures_ <= 1)
        return 0;
    const double wait = factor_ * std::pow(2.0, failures_ - 1);
    return int(std::min(wait, 120.0));
}

void RetryPolicy::sleep() const
{
    // Also the zero wait goes through the sleeper, so the whole sequence shows.
    sleepFor(std::chrono::seconds(backoffSeconds()));
}

}  // namespace hub

/*
 * Reads the system clock for the host's default date and time of day, both in local time.
 */
#include "runtime/host.hpp"

#include <chrono>
#include <ctime>

namespace kavro {
namespace {

using Clock = std::chrono::system_clock;

std::tm local_time(Clock::time_point moment) {
    const std::time_t seconds = Clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

Day Host::today() const {
    const std::tm now = local_time(Clock::now());
    return Day::of(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

int Host::time_of_day() const {
    const auto moment = Clock::now();
    const std::tm now = local_time(moment);
    // One reading serves both parts, so the hundredths belong to the second they are added to:
    // 08:05:31.27 gives 2913127.
    const auto hundredths = moment.time_since_epoch() / std::chrono::milliseconds{10} % 100;
    return 100 * (3600 * now.tm_hour + 60 * now.tm_min + now.tm_sec) + static_cast<int>(hundredths);
}

}  // namespace kavro

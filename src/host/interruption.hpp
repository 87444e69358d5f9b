// Ends a run cleanly when the terminal or the system asks the program to stop.
#pragma once

#include <csignal>
#include <iterator>

namespace kavro::console {

// While it lives, SIGTERM, SIGINT and SIGHUP ask the run to stop: it rolls back, writes its trace and fails with
// "interrupted: nothing was changed". A statement that is running is finished first. A signal that the program was
// started to ignore, as under nohup, stays ignored.
class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    static constexpr int signals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction saved_[std::size(signals)]{};
};

}  // namespace kavro::console

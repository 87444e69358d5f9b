#include "host/interruption.hpp"

#include "kavro/kavro.h"

namespace kavro::console {
namespace {

// Only sets the engine's flag, which is all that a signal handler may safely do.
void ask_to_stop(int /*signal*/) { kavro_interrupt(); }

}  // namespace

StopOnSignal::StopOnSignal() {
    struct sigaction stopping {};
    stopping.sa_handler = ask_to_stop;
    sigemptyset(&stopping.sa_mask);
    // Not restarted, so that a question waiting for its answer gives up.
    stopping.sa_flags = 0;
    for (std::size_t at = 0; at < std::size(signals); ++at) {
        sigaction(signals[at], nullptr, &saved_[at]);
        if (saved_[at].sa_handler != SIG_IGN) sigaction(signals[at], &stopping, nullptr);
    }
}

StopOnSignal::~StopOnSignal() {
    for (std::size_t at = 0; at < std::size(signals); ++at) sigaction(signals[at], &saved_[at], nullptr);
}

}  // namespace kavro::console

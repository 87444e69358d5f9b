#include "runtime/lent.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kavro {
namespace {

// Something that its owner ends as soon as it has taken it back: a cancel that found it must have finished by then.
struct Handle {
    std::atomic<bool> alive{true};
};

TEST(Lent, NoUserFindsWhatHasBeenTakenBack) {
    Lent<Handle*> lent;
    std::atomic<bool> done{false};
    std::atomic<long> uses_of_ended{0};
    std::thread canceller{[&] {
        while (!done) {
            lent.use([&](Handle* handle) {
                for (int pause = 0; pause < 50 && handle->alive; ++pause) std::this_thread::yield();
                if (!handle->alive) ++uses_of_ended;
            });
        }
    }};
    std::vector<std::unique_ptr<Handle>> handles;
    for (int round = 0; round < 20'000; ++round) {
        Handle& handle = *handles.emplace_back(std::make_unique<Handle>());
        lent.lend(&handle);
        std::this_thread::yield();
        EXPECT_EQ(lent.take_back(), &handle);
        handle.alive = false;
    }
    done = true;
    canceller.join();
    EXPECT_EQ(uses_of_ended, 0);
}

}  // namespace
}  // namespace kavro

// A pointer that its owner lends, for a while, to another thread or a signal handler, which use it for a moment at a
// time: to cancel what it points to, say. Taking it back waits until no one uses it, so that what it points to may
// then be freed. Using it never waits, so a signal handler may, even one that interrupts the owner's thread.
#pragma once

#include <atomic>
#include <thread>

namespace kavro {

template <class Pointer>
class Lent {
public:
    void lend(Pointer pointer) noexcept { pointer_.store(pointer); }

    // Gives the pointer that it held, which no one uses any more.
    Pointer take_back() noexcept {
        const Pointer pointer = pointer_.exchange(nullptr);
        while (users_.load() != 0) std::this_thread::yield();
        return pointer;
    }

    // A user that counts itself in before it looks is waited for by whoever takes the pointer back after that look.
    template <class Use>
    void use(Use use) noexcept {
        users_.fetch_add(1);
        if (const Pointer pointer = pointer_.load(); pointer != nullptr) use(pointer);
        users_.fetch_sub(1);
    }

private:
    std::atomic<Pointer> pointer_{nullptr};
    std::atomic<int> users_{0};
};

}  // namespace kavro

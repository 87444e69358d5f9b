#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavro {

struct Context;

// Keeps at most one object of each type, made when it is first asked for: from the context if its constructor takes
// one, else empty. A reference to it holds until the cache is cleared.
//
//     const auto& ranges = ctx.per_run.get<RangeTables>(ctx);
//
// The rules ask for the same few objects many times an employee, so each type's object is remembered in a slot of its
// own, which answers at once unless another type shares it.
class Cache {
public:
    template <class T>
    T& get(Context& ctx) {
        auto& recent = recent_[slot_of(&type_tag<T>)];
        if (recent.first == &type_tag<T>) return *static_cast<T*>(recent.second);
        T& found = find_or_make<T>(ctx);  // whose making may ask for others, and take this slot
        recent = {&type_tag<T>, &found};
        return found;
    }

    template <class T>
    void forget() {
        recent_[slot_of(&type_tag<T>)] = {};
        std::erase_if(objects_, [](const auto& entry) { return entry.first == &type_tag<T>; });
    }

    void clear() {
        recent_.fill({});
        objects_.clear();
    }

private:
    using Object = std::unique_ptr<void, void (*)(void*)>;

    template <class T>
    static constexpr char type_tag = 0;  // its address stands for the type

    static std::size_t slot_of(const void* tag) {
        const auto address = reinterpret_cast<std::uintptr_t>(tag);
        return (address ^ (address >> 6U)) % slots;
    }

    template <class T>
    T& find_or_make(Context& ctx) {
        for (const auto& [type, object] : objects_) {
            if (type == &type_tag<T>) return *static_cast<T*>(object.get());
        }
        Object made{make<T>(ctx), [](void* object) { delete static_cast<T*>(object); }};
        return *static_cast<T*>(objects_.emplace_back(&type_tag<T>, std::move(made)).second.get());
    }

    template <class T>
    static T* make(Context& ctx) {
        if constexpr (std::is_constructible_v<T, Context&>) {
            return new T(ctx);
        } else {
            return new T{};
        }
    }

    static constexpr std::size_t slots = 64;
    std::vector<std::pair<const void*, Object>> objects_;
    std::array<std::pair<const void*, void*>, slots> recent_{};  // a type's tag and its object
};

}  // namespace kavro

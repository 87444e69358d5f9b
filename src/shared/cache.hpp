#pragma once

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
class Cache {
public:
    template <class T>
    T& get(Context& ctx) {
        for (const auto& [type, object] : objects_) {
            if (type == &type_tag<T>) return *static_cast<T*>(object.get());
        }
        Object made{make<T>(ctx), [](void* object) { delete static_cast<T*>(object); }};
        return *static_cast<T*>(objects_.emplace_back(&type_tag<T>, std::move(made)).second.get());
    }

    template <class T>
    void forget() {
        std::erase_if(objects_, [](const auto& entry) { return entry.first == &type_tag<T>; });
    }

    void clear() { objects_.clear(); }

private:
    using Object = std::unique_ptr<void, void (*)(void*)>;

    template <class T>
    static constexpr char type_tag = 0;  // its address stands for the type

    template <class T>
    static T* make(Context& ctx) {
        if constexpr (std::is_constructible_v<T, Context&>) {
            return new T(ctx);
        } else {
            return new T{};
        }
    }

    std::vector<std::pair<const void*, Object>> objects_;
};

}  // namespace kavro

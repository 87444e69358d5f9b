// Private to VOSK: counting the days of some types on the employee's calendar.
#pragma once

#include <span>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// Counts the days whose type is one of some letters; blank letters stand for every type. A count looks only at the
// calendar's non-working days, so it costs the same however long the span is.
class DayCounter {
public:
    DayCounter(Context& ctx, std::string_view types);

    int count(Day from, Day to) const;

private:
    bool wanted(const Text<1>& type) const;

    Text<40> types_;
    bool ordinary_wanted_ = true;
    std::span<const DnhRow* const> non_working_;
};

}  // namespace kavro::vosk

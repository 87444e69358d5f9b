#include "shared/employee_queue.hpp"

#include <limits>
#include <stdexcept>

namespace kavro {

void EmployeeQueue::push_back(std::string_view code) {
    // A place and an end each take four bytes: past them a code would be taken for another.
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    if (text_.size() + code.size() > most || ends_.size() > most) {
        throw std::length_error{"the employee queue holds more codes than it can tell apart"};
    }
    text_ += code;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::vector<std::string> EmployeeQueue::codes(std::size_t from, std::size_t count) const {
    std::vector<std::string> some;
    some.reserve(count);
    for (std::size_t place = from; place < from + count; ++place) some.emplace_back((*this)[place]);
    return some;
}

}  // namespace kavro

/*
 * Gives a vacation state as one character.
 */
#include "shared/vacation.hpp"

#include <string_view>

namespace kavro {

Text<1> digit(VacationState state) {
    constexpr std::string_view digits = "0123456789";
    // Indexing by code needs codes 0 to 9: late gives "7".
    return digits.substr(static_cast<std::size_t>(code(state)), 1);
}

}  // namespace kavro

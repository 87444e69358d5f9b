#pragma once

#include "shared/context.hpp"

namespace kavro::restriction {

// RCALL: applies the concept's restriction to the result of an employee on vacation. It may change the result
// registers, and it empties glo.string when nothing is to be stored.
void rcall(Context& ctx);

}  // namespace kavro::restriction

#pragma once

#include "shared/context.hpp"

namespace kavro::run {

// CASE_: hands the current concept to the policy that it names. An unknown code leaves a trace line and no movement.
void case_(Context& ctx);

}  // namespace kavro::run

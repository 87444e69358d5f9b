// Corrections to a base that are reported as novelties of other concepts.
#pragma once

#include "shared/context.hpp"

namespace kavro {

// The value reported in the grouping that the concept's key AgrNvnAj names; 0 without the key.
double verajustesnvn(Context& ctx);

}  // namespace kavro

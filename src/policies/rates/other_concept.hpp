#pragma once

#include <string_view>

#include "policies/policy.hpp"

namespace kavro::rates {

// Stores a value under another concept through the policy's own storing step, so the restriction applies to it. It
// carries the hours register as it stands. A blank code, or a value of 0 or less, stores nothing.
template <class AnyPolicy>
void verliq(const AnyPolicy& policy, std::string_view code, double value) {
    if (is_blank(code) || value <= 0) return;
    const OtherConcept other{policy.ctx, code};
    const Restore result{policy.glo.w_vlr_liq, value};
    policy.mvtliq();
}

}  // namespace kavro::rates

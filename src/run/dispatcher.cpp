#include "run/dispatcher.hpp"

#include <algorithm>
#include <array>

#define KAVRO_POLICY(CODE, family, function) \
    namespace kavro::family {                \
    void function(Context& ctx);             \
    }
#include "policies/policy_list.inc"
#undef KAVRO_POLICY

namespace kavro::run {
namespace {

struct PolicyEntry {
    std::string_view code;
    void (*liquidate)(Context&);
};

constexpr PolicyEntry listed[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, family::function},
#include "policies/policy_list.inc"
#undef KAVRO_POLICY
};

// Sorted by code: every concept of every employee looks its policy up.
constexpr auto policies = [] {
    std::array<PolicyEntry, std::size(listed)> sorted{};
    std::ranges::copy(listed, sorted.begin());
    std::ranges::sort(sorted, {}, &PolicyEntry::code);
    return sorted;
}();
// A code listed twice would be found by either entry, as the sort happened to leave them.
static_assert(std::ranges::adjacent_find(policies, {}, &PolicyEntry::code) == policies.end(),
              "a policy code is listed twice");

const PolicyEntry* find_policy(std::string_view code) {
    const auto* found = std::ranges::lower_bound(policies, code, {}, &PolicyEntry::code);
    return found != policies.end() && found->code == code ? found : nullptr;
}

}  // namespace

void case_(Context& ctx) {
    const auto code = ctx.tbc.pol_period.upper();
    if (const PolicyEntry* policy = find_policy(code.view())) return policy->liquidate(ctx);

    const std::string line = joined("Politica de Liquidacion ", ctx.tbc.pol_period,
                                    " No encontrada Liquidacion Concepto ", ctx.tbc.concepto);
    ctx.trace.write({line});
    ctx.report.note(Undone::code_not_found, line);
}

}  // namespace kavro::run

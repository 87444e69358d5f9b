#include "run/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#define KAVRO_POLICY(CODE, family, function) \
    namespace kavro::family {                \
    void function(Context& ctx);             \
    }
#include "policies/policy_list.inc"
#undef KAVRO_POLICY

namespace kavro::run {
namespace {

struct ListedPolicy {
    std::string_view code;
    void (*liquidate)(Context&);
};

constexpr ListedPolicy listed_policies[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, family::function},
#include "policies/policy_list.inc"
#undef KAVRO_POLICY
};

// A policy is found by its code packed into a number, in any case; a code too long to pack names no policy.
constexpr std::optional<std::uint64_t> number_of(std::string_view code) { return packed_code(code, Letters::any_case); }

struct PolicyEntry {
    std::uint64_t code;
    void (*liquidate)(Context&);
};

// Sorted by code: every concept of every employee looks its policy up.
constexpr auto policies = [] {
    std::array<PolicyEntry, std::size(listed_policies)> sorted{};
    std::ranges::transform(listed_policies, sorted.begin(), [](const ListedPolicy& listed) {
        return PolicyEntry{number_of(listed.code).value(), listed.liquidate};
    });
    std::ranges::sort(sorted, {}, &PolicyEntry::code);
    return sorted;
}();
// A code listed twice would be found by either entry, as the sort happened to leave them.
static_assert(std::ranges::adjacent_find(policies, {}, &PolicyEntry::code) == policies.end(),
              "a policy code is listed twice");

const PolicyEntry* find_policy(std::string_view code) {
    const std::optional<std::uint64_t> number = number_of(trimmed(code));
    if (!number) return nullptr;
    const auto* found = std::ranges::lower_bound(policies, *number, {}, &PolicyEntry::code);
    return found != policies.end() && found->code == *number ? found : nullptr;
}

}  // namespace

void case_(Context& ctx, ChosenPolicy& last) {
    if (!ctx.tbc.pol_period.holds_same_bytes(last.code)) {
        const PolicyEntry* policy = find_policy(ctx.tbc.pol_period.stored());
        last = {ctx.tbc.pol_period, policy != nullptr ? policy->liquidate : nullptr};
    }
    if (last.liquidate != nullptr) return last.liquidate(ctx);

    const std::string line = joined("Politica de Liquidacion ", ctx.tbc.pol_period,
                                    " No encontrada Liquidacion Concepto ", ctx.tbc.concepto);
    ctx.trace.write({line});
    ctx.report.note(Undone::code_not_found, line);
}

}  // namespace kavro::run

#include "run/dispatcher.hpp"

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

constexpr PolicyEntry policies[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, family::function},
#include "policies/policy_list.inc"
#undef KAVRO_POLICY
};

}  // namespace

void case_(Context& ctx) {
    const auto code = ctx.tbc.pol_period.upper();
    const auto* policy = std::ranges::find(policies, code.view(), &PolicyEntry::code);
    if (policy != std::end(policies)) return policy->liquidate(ctx);

    const std::string line = joined("Politica de Liquidacion ", ctx.tbc.pol_period,
                                    " No encontrada Liquidacion Concepto ", ctx.tbc.concepto);
    ctx.trace.write({line});
    ctx.report.note(Undone::code_not_found, line);
}

}  // namespace kavro::run

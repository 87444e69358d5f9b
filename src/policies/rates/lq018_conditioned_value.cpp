// LQ018: a fixed value per period, for the employees of a worker grouping, a labour relation or a shift.

#include "policies/common/worker_grouping.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "shared/tables/employees.hpp"

KAVRO_KEYS_READ_HERE(lq018);

namespace kavro::rates {
namespace {

class ConditionedValue final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (passes_conditioner() && condicionador()) glo.w_vlr_liq += tbc.valor;
    }

    // Whether the concept is meant for this employee. Any one test is enough.
    bool condicionador() const {
        return in_worker_grouping(ctx) || is_set_to(keys.by_labour_relation().text<2>("Rel_Laboral"), emp.rel_laboral)
            || is_set_to(keys.text<2>("Turno"), emp.turno);
    }
};

}  // namespace

void lq018(Context& ctx) { ConditionedValue{ctx}.run(); }

}  // namespace kavro::rates

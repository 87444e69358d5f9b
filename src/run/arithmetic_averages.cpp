// Some benefits are taxed on what they came to on average across the company, which only a first cycle can tell.
// The average is per movement, not per employee.
#include "run/cycle.hpp"
#include "run/keys.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

void sumarmlq(Step& step, const Text<4>& concepto) {
    Sql statement = Sql{"SELECT SUM(MLQ.VALOR), COUNT(MLQ.EMPLEADO) FROM MLQ WHERE MLQ.CONCEPTO = ?", {concepto}}
                  & of_period("MLQ", step.glo) & open_movements();
    if (step.run.liqconv) statement = statement & Sql{"TEXT_OF(MLQ.CONVENIO) = TEXT_OF(?)", {step.glo.convenio}};

    step.for_each_row(statement, [&](ResultRow& row) {
        const double total = row.number(0);
        const double movements = row.number(1);
        if (movements > 0) step.ctx.qproma.push_back({concepto.upper(), total / movements});
    });
}

}  // namespace

void manejopromarit(Run& run) {
    Step step{run};
    for (const Text<4>& concepto : concepts_with_key(run.ctx, "RftePromedio", "S")) sumarmlq(step, concepto);
    std::ranges::sort(run.ctx.qproma, {}, [](const AverageRow& row) { return row.concepto.view(); });
}

}  // namespace kavro::run

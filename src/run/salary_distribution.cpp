// Compares what an employee earned by production with the minimum wage of the period, and says so in the trace.
// It moves no money: the movements stay as the policies stored them.
#include "run/cycle.hpp"
#include "run/keys.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

// The keys of the basic concept.
struct DistributionKeys {
    Text<4> cptdistribuirhsl{};   // the distribution concept
    Text<20> agrdistribuirhsl{};  // the grouping of the production concepts
};

class SalaryDistribution : public Step {
public:
    using Step::Step;

    void report() {
        trace_always(" distribuirhsl EN EL CONCEPTO VSY:CPTO_BAS ", vsy.cpto_bas, " VERIFICA LAS VARIABLES ",
                     " Cptdistribuirhsl ", key_.cptdistribuirhsl, " Agrdistribuirhsl ", key_.agrdistribuirhsl,
                     " O EN VSY:SAL_MIN_LEGA ", vsy.sal_min_lega);
        const Keys basic = keys.of(vsy.cpto_bas);
        key_ = {basic.text<4>("Cptdistribuirhsl"), basic.text<20>("Agrdistribuirhsl")};
        if (key_.cptdistribuirhsl.blank() || key_.agrdistribuirhsl.blank() || vsy.sal_min_lega <= 0) {
            trace_always(vsy.cpto_bas, " EN EL CONCEPTO VSY:CPTO_BAS ", " NO EXISTEN LAS VARIABLES ",
                         " Cptdistribuirhsl ", key_.cptdistribuirhsl, " Agrdistribuirhsl ", key_.agrdistribuirhsl,
                         " O EN VSY:SAL_MIN_LEGA ", vsy.sal_min_lega);
            return;
        }
        compare_with_minimum();
    }

private:
    void compare_with_minimum() {
        const Sql statement =
            ("SELECT SUM(MLQ.VALOR) FROM MLQ WHERE " + of_employee("MLQ", emp.empleado)) & of_period("MLQ", glo)
            & Sql{"MLQ.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = ?)", {key_.agrdistribuirhsl}}
            & open_movements();
        double total = 0;
        if (!run.alias) for_each_row(statement, [&](ResultRow& row) { total = row.number(0); });
        trace_always(" el valor a distribuir ", total, " DE LA CONSULTA ", statement.shown());

        const double minimum = tnm.dias_p * tnm.hrs_dia * divide(vsy.sal_min_lega, tnm.hors_por_mes);
        if (total <= 0) {
            trace_always(key_.agrdistribuirhsl, " PARA ESTA AGRUPACION Agrdistribuirhsl ",
                         " EN EL CONCEPTO VSY:CPTO_BAS ", vsy.cpto_bas, " NO HAY VALORES PARA DISTRIBUIR ");
        } else if (total <= minimum) {
            trace_always(" el valor a distribuir ", total, " ES MENOR QUE EL MINIMO LEGAL ", minimum,
                         " de esta consulta ", statement.shown());
        }
    }

    DistributionKeys& key_ = ctx.per_run.get<DistributionKeys>(ctx);  // blank until the first employee reads them
};

}  // namespace

void distribuirhsl(Run& run) {
    if (!is_turned_on(run.settings.distribuirhsl)) return;
    SalaryDistribution distribution{run};
    if (distribution.ind_convenio() != 1) distribution.report();
}

}  // namespace kavro::run

// LQ005: the calendar days of a vacation, or its days in money, at the current hourly salary.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/common/worker_grouping.hpp"
#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/vacation.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(lq005);

namespace kavro::vacation {
namespace {

class PayAtCurrentSalary final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    struct DaysDue {
        int in_time = 0;
        bool in_money = false;

        // A vacation that begins in the period is paid as time, and never its days in money.
        void add(const Globals& vacation, const Text<1>& ind_dinero) {
            if (vacation.w_vac == VacationState::leaves) {
                in_time += vacation.f_reg_r - vacation.f_sal_r;
            } else if (ind_dinero == "1") {
                in_money = true;
            }
        }
    };

    void liquidar() override {
        // Raised even without a vacation: a bonus that is paid on the return depends on it.
        glo.w_prima_v = 1;

        const DaysDue due = days_due();
        double hours = due.in_time * tnm.hrs_dia * vosk::o_factor(ctx);
        if (due.in_money && keys.text<4>("PagVacDinero") == "S") {
            hours += glo.dias_din * tnm.hrs_dia;  // already the total of all his vacations
            if (keys.text<4>("PagPriDinero") != "S") glo.w_prima_v = 0;
        }
        if (hours <= 0) return;

        glo.w_hrs_liq = hours;
        continualiq();
        if (in_worker_grouping(ctx)) apply_grouping_factor();
    }

    DaysDue days_due() const {
        DaysDue due;
        if (glo.w_vac == VacationState::several) {
            for (const VacationSegment& segment : SegmentWalk{ctx}) due.add(glo, segment.vac.ind_dinero);
        } else {
            due.add(glo, glo.ind_dinero);
        }
        return due;
    }

    // Values the hours. An integral salary gets the employee's own prestational factor, never the system's.
    void continualiq() {
        const double basic = glo.w_hrs_liq * glo.w_salh_act;
        if (!has_integral_salary(ctx)) {
            glo.w_vlr_liq += basic;
            return;
        }
        const double factor = std::max(emp.fact_prest, 0.0);
        glo.w_vlr_liq += (factor / 100 + 1) * basic;
        trace(" Horas  ", glo.w_hrs_liq, " Salario Hora ", glo.w_salh_act, " Factor ", factor, " Liquidacion ",
              glo.w_vlr_liq);
    }

    void apply_grouping_factor() {
        const int divisor = positive_or(keys.whole("Divisor"), 1);
        trace(" Factor ", tbc.factor, " Divisor ", divisor, " Liquidacion Antes del Factor ", glo.w_vlr_liq);
        glo.w_vlr_liq *= tbc.factor / divisor;
        trace(" Factor ", tbc.factor, " Divisor ", divisor, " Liquidacion ", glo.w_vlr_liq);
    }

    void store() override {
        if (is_restricted()) {
            trace(" Liquidacion Antes de Restriccion ", glo.w_vlr_liq);
            if (!passes_restriction()) return;
            trace(" Liquidacion Despues de Restriccion ", glo.w_vlr_liq);
        }
        vosk::o_mvtliq(ctx);
    }
};

}  // namespace

void lq005(Context& ctx) { PayAtCurrentSalary{ctx}.run(); }

}  // namespace kavro::vacation

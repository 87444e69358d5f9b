// LQ021: a rate on the period's base. A range table gives the rate for the income that the base amounts to in a month.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/common/statute.hpp"
#include "policies/common/worker_grouping.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq021);

namespace kavro::rates {
namespace {

struct Income {
    double base = 0;     // what the rate applies to; hours in the previous-period mode
    double monthly = 0;  // what is looked up
};

class RangeRate final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        const OgrRow* member = worker_grouping_row(ctx, tbc.agrup_trab);
        if (member == nullptr || member->dato != tbc.dato) return;
        if (!passes_conditioner()) return;
        if (mode_.blank()) {
            trace_always("Debe indicar P,M,N,C en parametro 1 del concepto ");
            return;
        }

        const Income projected = project();
        const double base = (projected.base + vacation_addition()) * union_surcharge();
        if (base <= 0) return;

        const double salary_share = has_integral_salary(ctx) ? 1 - vsy.porc_sal_int / 100 : 1;
        const double monthly = projected.monthly * vosk::o_factor(ctx) * salary_share;
        const TimRow* bracket = vosk::o_tabimp(ctx, tbc.tabla, monthly);
        if (bracket == nullptr) return;

        const int divisor = keys.whole("Vlr_2");
        const double percent = bracket->var_imp_01 / (divisor != 0 ? divisor : 100);
        if (mode_ != "P") {
            glo.w_vlr_liq += percent * within_ceiling(base * salary_share, monthly) / 100;
        } else if (!agrup_cpt_ac_.blank()) {
            glo.w_vlr_liq += divide(divide(base, tnm.hrs_dia) * percent / 100 * monthly, days_of_month_so_far());
        }
    }

    Income project() const {
        const double base = vosk::o_baselq(ctx, agrup_cpt_ba_);
        const double period_hours = tnm.dias_p * tnm.hrs_dia;
        if (mode_ == "P" && !agrup_cpt_ac_.blank()) return {hours_worked(), previous_hourly() * 30 * tnm.hrs_dia};
        if (mode_ == "M") {
            const double unprojected = vosk::o_baselq(ctx, agrup_cpt_ac_);
            return {base + unprojected, divide(base, period_hours) * tnm.hors_por_mes + unprojected};
        }
        if (mode_ == "N") return with_earlier_periods(base, keys.whole("Vlr_1"));
        if (mode_ == "F") return with_earlier_periods(base, round_to(divide(tnm.hors_por_mes, period_hours), 1) - 1);
        if (mode_ == "C") return {base, divide(base, std::max(hours_worked(), 0.0)) * tnm.hors_por_mes};
        return {base, 0};
    }

    double hours_worked() const { return vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_BH"), vosk::Total::hours); }

    // What an hour paid in the previous period; the hourly salary when it paid none.
    double previous_hourly() const {
        const MovedPeriod moved{ctx};
        vosk::o_perant(ctx);
        const double hours = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AH"), glo.f_i, glo.f_f, vosk::Total::hours);
        return hours > 0 ? vosk::o_salpro(ctx, agrup_cpt_ac_, glo.f_i, glo.f_f) / hours : glo.w_salh_act;
    }

    double days_of_month_so_far() const {
        const MovedPeriod moved{ctx};
        vosk::o_peract(ctx);
        return glo.prdact * tnm.dias_p;
    }

    // The earlier periods join the base too, and what they were charged is not deducted.
    Income with_earlier_periods(double base, double periods) const {
        if (periods != 0 || mode_ == "F") {
            base += vosk::o_salpro(ctx, agrup_cpt_ba_, glo.f_inicial - whole(tnm.dias_p * periods),
                                   glo.f_final - whole(tnm.dias_p));
        }
        return {base, divide(divide(tnm.hors_por_mes, tnm.hrs_dia) * base, (periods + 1) * tnm.dias_p)};
    }

    double vacation_addition() const {
        if (keys.text<1>("Pm1Ps3") != "V" || glo.dias_vr <= 0) return 0;
        const int variable = keys.whole("N_Var_Trab");
        if (variable == 0) trace_always("Se requiere # de Variable de Trabajador");
        return vosk::leervrbtrb(ctx, variable) / statute::hours_of_a_month(glo.f_final) * glo.dias_vr;
    }

    // What multiplies the base of a union's members.
    double union_surcharge() const {
        const Keys of_union = keys.by_union_relation();
        if (keys.text<1>("Pm1Ps2") != "R" || emp.rel_sindical != of_union.text<1>("Rel_Sindical")) return 1;
        return 1 + round_to(of_union.number("Por_Exceso"), 0.01) / 100;
    }

    // The ceiling lowers the base, but the rate stays that of the whole income.
    double within_ceiling(double base, double monthly) const {
        const double ceiling = vosk::leervrbsys(ctx, keys.whole("N_Var_Sys"));
        if (ceiling <= 0 || ceiling >= monthly) return base;
        if (mode_ != "M") return base / monthly * ceiling;
        const double of_period = divide(ceiling, tnm.hors_por_mes) * tnm.hrs_dia * tnm.dias_p;
        return glo.w_vac == VacationState::leaves ? std::min(ceiling, of_period) : of_period;
    }

    Text<1> mode_ = keys.text<1>("Pm1Ps1");                 // how the base is projected to a month
    Text<4> agrup_cpt_ba_ = keys.grouping("Agrup_Cpt_BA");  // the base
    Text<4> agrup_cpt_ac_ = keys.grouping("Agrup_Cpt_AC");  // "P": the previous period's pay; "M": pay not projected
};

}  // namespace

void lq021(Context& ctx) { RangeRate{ctx}.run(); }

}  // namespace kavro::rates

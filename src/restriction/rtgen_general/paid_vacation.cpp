// Rt:BusPrdVac "S": a vacation that names its own pay period decides before any method does.

#include "restriction/rtgen_general/general.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"

namespace kavro::restriction {

// The order of tests matters: the key, then the conditioned vacation period, then the vacation
// row, and only then its state. Only state "1" without Rt:PrdMes changes the value here; the other
// results just tell the caller how to proceed.
General::Lookup General::busprdvac() {
    if (!keys.text<1>("Rt:BusPrdVac").is("S")) return Lookup::go_on;
    // Asks about the concept's own conditioner, not condicionador_, which an association or a loan
    // may have replaced.
    const bool condicprd = vosk::o_conper(ctx, n_con_per_);
    trace("-INICIO RESTRICCION Tbc:N_Con_Per ", n_con_per_, " LOC:CondicPrd ", condicprd, " GLO:TIPOPERIODO ",
          glo.tipoperiodo);
    if (condicprd && glo.tipoperiodo == "V") return Lookup::go_on;

    const VacRow* vacation = paid_vacation();
    if (vacation == nullptr) return Lookup::go_on;
    const bool by_month = keys.text<12>("Rt:TipBase").is("M");
    trace(" PERVAC# ", 1, " PERIODO ", vacation->anop, vacation->mesp, vacation->prdp, " LOC:ESTADO ", vacation->estado,
          " LOC:F_SALR ", vacation->f_sal_r, " LOC:F_REGR ", vacation->f_reg_r, " LOC:FINICIAL ",
          by_month ? glo.f_i : glo.f_inicial, " LOC:FFINAL ", by_month ? glo.f_f : glo.f_final);

    const bool prdmes = keys.text<1>("Rt:PrdMes").is("S");
    if (vacation->estado == "2") {
        // With Rt:PrdMes the concept is due in the period that holds the return date, both ends
        // included; otherwise its conditioner decides.
        const bool due = prdmes ? Span{glo.f_inicial, glo.f_final}.holds(glo.f_reg_r) : condicprd;
        return due ? Lookup::go_on : Lookup::veto;
    }
    if (vacation->estado == "3") return prdmes ? Lookup::veto : Lookup::go_on;
    if (vacation->estado != "1") return Lookup::unknown_state;
    if (prdmes) return Lookup::go_on;
    settle_days_before_departure();
    return Lookup::settled;
}

// SIGUE_VAC: of the vacations with a pay period that touch this period, the last by year and number.
const VacRow* General::paid_vacation() const {
    // One filled pay-period field is enough. The overlap is inclusive, so a return on the period's
    // first day still qualifies.
    const auto qualifies = [&](const VacRow& row) {
        const bool has_pay_period = !row.anop.blank() || !row.mesp.blank() || !row.prdp.blank();
        return has_pay_period && row.f_reg_r >= glo.f_inicial && row.f_sal_r <= glo.f_final;
    };
    // In segments only the current vacation is considered; if it does not qualify, no other row is
    // tried.
    if (call_.in_segments()) return qualifies(call_.vacation()) ? &call_.vacation() : nullptr;

    trace(" FILTRADO VAC ", emp.empleado);
    const VacRow* last = nullptr;
    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        // The year is compared first and the number only breaks ties, so row order does not
        // matter.
        if (qualifies(row) && (last == nullptr || std::pair{row.ano, row.cns} > std::pair{last->ano, last->cns}))
            last = &row;
    }
    return last;
}

// Pays the hours before the departure, less absences and incapacities, at the policy's value of an hour.
void General::settle_days_before_departure() {
    const Day first = glo.f_inicial;
    // The departure day itself is not paid: leaving on the 11th of a period from the 1st to the
    // 15th gives 10 days.
    const Day last = glo.f_sal_r < glo.f_final ? glo.f_sal_r - 1 : glo.f_final;
    const Text<2> restnov = keys.text<2>("Rt:RestNov");
    const Text<12> day_types = keys.text<12>("Rt:TiposdeDias");

    double absence_days = 0;
    double incapacity_days = 0;
    for (const char& letter : day_types.view()) {
        if (letter == ' ') continue;
        const std::string_view type{&letter, 1};
        // Absences are divided by the hours of a day, while incapacities are added as they come.
        // The running total is truncated after each letter, so summing first could give another
        // result.
        if (restnov.is("A", "IA"))
            absence_days = truncated(absence_days + divide(vosk::o_rstaus(ctx, first, last, type), tnm.hrs_dia));
        if (restnov.is("I", "IA")) incapacity_days += vosk::o_rstinc(ctx, first, last, type);
    }

    const double hours_a_day = tnm.hrs_dia * vosk::o_factor(ctx);
    const double absence_hours = truncated(hours_a_day * absence_days);
    const double incapacity_hours = truncated(hours_a_day * incapacity_days);
    // Must be read before w_hrs_liq is overwritten below. For example, 300000 over 120 hours gives
    // 2500; 72 remaining hours then pay 180000. Without hours the rate is 0, which avoids a
    // division by zero.
    const double hourly = glo.w_hrs_liq > 0 ? glo.w_vlr_liq / glo.w_hrs_liq : 0;
    trace(" HORAS AUSENCIA A RESTAR ", absence_hours);
    trace(" HORAS INCAPACIDADES A RESTAR ", incapacity_hours);

    glo.w_hrs = (last - first + 1) * hours_a_day - absence_hours - incapacity_hours;
    glo.w_hrs_liq = glo.w_hrs;
    call_.replace_value(glo.w_hrs_liq * hourly);
    trace(" GLO:w_Hrs FINALES ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
}

}  // namespace kavro::restriction

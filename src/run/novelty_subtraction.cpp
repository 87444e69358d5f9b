// Hours reported for a day on which the employee did not work are reduced, for the concepts whose keys ask for it.
#include "run/keys.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {

// Why the novelty's day was not worked. The causes add up.
struct NoveltySubtraction::TimeOff {
    double absence_hours = 0;
    int leave_days = 0;    // of incapacity or vacation
    int outside_days = 0;  // before the seniority date or from the contract's expiry on
};

bool NoveltySubtraction::restar_(NvnRow& nvn, bool rotating) {
    if (nvn.horas <= 0) return false;
    const auto causes = keys.of(nvn.concepto).text<4>("HcpRestar");
    if (causes.blank()) return false;
    trace(" loc:HcpRestar ", causes, " Nvn:Concepto ", nvn.concepto);
    if (!applies_to(nvn)) return false;

    const TimeOff off = time_off(nvn, causes);
    double hours_off = off.absence_hours + (off.leave_days + off.outside_days) * tnm.hrs_dia;
    trace(" wHrsAusT$ ", hours_off);
    if (hours_off <= 0) return false;

    // A rotating shift may be longer than the ordinary day, and is lost whole.
    if (rotating && off.leave_days > 0) hours_off = nvn.horas;
    const bool may_go_negative = keys.of(nvn.concepto).text<1>("Hcpnegativos").is("S");
    const double remaining = nvn.horas - hours_off;
    nvn.horas = round_to(may_go_negative ? remaining : std::max(remaining, 0.0), 0.01);
    trace(" Al Final ", " Nvn:Concepto ", nvn.concepto, " NVN:HORAS ", nvn.horas);

    if (std::ranges::count(qhcprel_, nvn.concepto) == 0) {
        qhcprel_.push_back(nvn.concepto);
        trace(" Adicionado en cola qhcpRel ", nvn.concepto);
    }
    return true;
}

// A related concept that has already been reduced has taken the lost hours.
bool NoveltySubtraction::applies_to(const NvnRow& nvn) const {
    const Keys own = keys.of(nvn.concepto);
    const auto only_module = own.text<12>("HcpRptaEnvio");
    trace(" loc:HcpRptaEnvio ", only_module, " NVN:ENVIO ", nvn.envio);
    if (is_turned_on(only_module) && !only_module.is(nvn.envio)) return false;

    const auto related = own.text<4>("HcpRelacion");
    trace(" loc:Hcprelacion ", related);
    if (related.is("All") && !qhcprel_.empty()) {
        trace(" la cola Existe - Hcprelacion No Restado ", related);
        return false;
    }
    if (std::ranges::any_of(qhcprel_, [&](const Text<4>& reduced) { return reduced.is(related); })) {
        trace(nvn.concepto, " El concepto en Cola Existe -  No Restado ");
        return false;
    }
    return true;
}

NoveltySubtraction::TimeOff NoveltySubtraction::time_off(const NvnRow& nvn, const Text<4>& causes) {
    const Text<1> day_type = vosk::o_tomtip(ctx, nvn.f_p_liq);
    TimeOff off;
    if (causes.is("ALL", "A")) off.absence_hours = ausencias_(nvn, day_type);
    if (causes.is("ALL", "I")) {
        off.leave_days = vosk::o_rstinc(ctx, nvn.f_p_liq, nvn.f_p_liq, day_type);
        trace(" Incapacidades_ wDiaInc$ ", off.leave_days);
    }
    if (causes.is("ALL", "V")) {
        const int vacation_days = vacaciones_(nvn, day_type);
        trace(" wDiaVac$ ", vacation_days);
        off.leave_days += vacation_days;
    }
    if (causes.is("ALL")) {
        if (vencimiento_(nvn)) ++off.outside_days;
        if (ingreso_(nvn)) ++off.outside_days;
    }
    return off;
}

// With "F", half a day's absence takes half of the novelty.
double NoveltySubtraction::ausencias_(const NvnRow& nvn, std::string_view day_type) {
    double hours = vosk::o_rstaus(ctx, nvn.f_p_liq, nvn.f_p_liq, day_type);
    if (hours > 0 && keys.of(nvn.concepto).text<4>("HcpAusFraccion").is("F"))
        hours = divide(hours * nvn.horas, tnm.hrs_dia);
    trace(" Ausencias_ wHrsAus$ ", hours);
    return hours;
}

// With "All" any vacation counts, not just those of this period: the novelty may be paid in arrears.
int NoveltySubtraction::vacaciones_(const NvnRow& nvn, std::string_view day_type) {
    const Day day = nvn.f_p_liq;
    if (keys.of(nvn.concepto).text<4>("HcpVac").is("All")) {
        const auto takes_day = [&](const VacRow& vac) {
            return !vac.estado.blank() && vac.f_sal_r <= day && day < vac.f_reg_r;
        };
        return std::ranges::any_of(rows_of<VacRow>(ctx), takes_day) ? 1 : 0;
    }
    if (glo.w_vac != VacationState::several) return vosk::o_rstvac(ctx, day, day, day_type);

    const Restore<VacationVariables> vacation{glo};
    int days = 0;
    for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx})
        days += vosk::o_rstvac(ctx, day, day, day_type);
    return days;
}

// Here the day of expiry is already outside the contract.
bool NoveltySubtraction::vencimiento_(const NvnRow& nvn) const {
    const Day expiry = emp.f_vcmt_contr;
    trace(" VENCIMIENTO_ EMP:F_VCMT_CONTR ", expiry, " NVN:F_P_Liq ", nvn.f_p_liq);
    if (!expiry || expiry > glo.f_final) return false;
    if (expiry < glo.f_inicial) return true;
    return nvn.f_p_liq >= expiry && !keys.of(nvn.concepto).text<4>("HcpRestar_F").is("N");
}

bool NoveltySubtraction::ingreso_(const NvnRow& nvn) const {
    trace(" INGRESO_ EMP:F_ANTIGUEDAD ", emp.f_antiguedad, " NVN:F_P_Liq ", nvn.f_p_liq);
    return emp.f_antiguedad >= glo.f_inicial && nvn.f_p_liq < emp.f_antiguedad;
}

}  // namespace kavro::run

// On the 30-day calendar February lacks one or two days. Whoever works the whole period gets them with it; whoever is
// paid by dates, after a hire or around a vacation, gets them by one of these rules, each under a key of its own.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

// February's last day, when the period starts in February, reaches that day and is to be completed; else none.
Day february_end(const Step& step) {
    if (!step.corrects_month_end() || step.glo.f_inicial.month() != 2) return {};
    const Day last = step.glo.f_inicial.last_of_month();
    return last <= step.glo.f_final ? last : Day{};
}

// For these rules the first day back still belongs to the vacation.
bool is_on_vacation(const Step& step, Day day) { return Span{step.glo.f_sal_r, step.glo.f_reg_r}.holds(day); }

// Around a vacation the missing days are the payroll type's, whatever the employee's working day.
double missing_hours(const Step& step, Day in_february) {
    return truncated(days_february_lacks(in_february) * step.tnm.hrs_dia);
}

}  // namespace

int PeriodDays::revfeb(FebruaryHire rule) const {
    const auto ver_feb = keys.text<4>("VerFeb_fantg");
    if (later_segment || ver_feb.is_exactly("", "N") || !counts_by_30()) return 0;

    const Day last = (ver_feb == "F" ? glo.f_final : emp.f_antiguedad).last_of_month();
    if (emp.ind_p_liq == "1" && last < glo.f_inicial) return 0;

    const bool employed_then = Span{emp.f_antiguedad, glo.f_final}.holds(last);
    const bool granted = rule == FebruaryHire::on_its_last_day ? emp.f_antiguedad == last
                       : rule == FebruaryHire::in_the_month    ? employed_then
                                                               : employed_then && period().holds(last);
    return granted ? days_february_lacks(last) : 0;
}

void PeriodDays::manejofeb() {
    const bool granted = !later_segment && february_end(*this) == glo.f_final && !keys.text<5>("manejofeb").is("N");
    diasfeb = granted ? days_february_lacks(glo.f_final) : 0;
}

double revfebrero_porvac(const Step& step) {
    const Day last = february_end(step);
    if (!last || !is_on_vacation(step, last) || step.keys.text<5>("REVfebrero").is("N")) return 0;
    return missing_hours(step, last);
}

// "P" grants the days to an employee who is on vacation when February ends, and any other code to one who is not.
double VacationHours::manejofebrero_porvac() {
    days.diasfeb = 0;
    const auto paga_dias_feb = keys.text<4>("PagaDiasFeb");
    if (paga_dias_feb.is("", "N")) return 0;
    const Day last = february_end(*this);
    return last && is_on_vacation(*this, last) == paga_dias_feb.is("P") ? missing_hours(*this, last) : 0;
}

// When it does not apply, diasfeb stays as the period's controls found it.
void VacationHours::siemprefeb() {
    const bool comes_with_tail =
        !by_vector() && glo.f_reg_r <= sheet.period.to && (glo.bas_pen_v.is("S") || is_vacation_period());
    if (days.later_segment || comes_with_tail || keys.text<4>("SiempFeb") != "S") return;
    if (corrects_month_end() && sheet.period.to.is_end_of_february()) {
        days.diasfeb = days_february_lacks(sheet.period.to);
    }
}

}  // namespace kavro::ordinary::basic_pay

// Bases that set an amount against what closed periods paid, most often in the grouping CptoPago.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::formula {

// AJ: the base grouping's history of the period's dates, up to what CptoPago has paid in them.
Outcome BaseMethods::paid_up_to_payments() {
    const double value = std::min(paid(agrup_cpt_ac, period()), to_date(keys.grouping("CptoPago"), period()));
    if (value <= 0) return no_result;
    return Base{value};
}

// LA
Outcome BaseMethods::current_plus_payments() {
    const auto payments = keys.grouping("CptoPago");
    if (payments.blank()) return no_result;
    return Base{current(agrup_cpt_ac) + paid(payments, period())};
}

// MA: never less than last month.
Outcome BaseMethods::reported_or_last_month() {
    const auto payments = keys.grouping("CptoPago");
    if (payments.blank()) return no_result;
    return Base{std::max(reported(agrup_cpt_ac), paid(payments, previous_month()))};
}

// AF: the base grouping only decides whether they are taken.
Outcome BaseMethods::payments_between_dates() {
    const Span dates{date_key("F_IniAcu"), date_key("F_FinAcu")};
    if (!dates.from || !dates.to || current(agrup_cpt_ac) <= 0) return no_result;

    const double value = paid(keys.grouping("CptoPago"), dates);
    if (value <= 0) return no_result;
    return Base{value};
}

// MAN
Outcome BaseMethods::increase_over_last_month() {
    const auto payments = keys.grouping("CptoPago");
    if (payments.blank()) return no_result;
    return Base{std::max(reported(agrup_cpt_ac) - paid(payments, previous_month()), 0.0)};
}

// AJH: the salary of the real days of the month up to the eve of the period, less what was paid for them.
Outcome BaseMethods::salary_still_owed() {
    const Day eve = glo.f_inicial - 1;
    const Span window{eve.first_of_month(), eve};
    const int days = window.within({emp.f_antiguedad, eve}).days();

    const double due = salary_of(tnm.hrs_dia * days);
    const double pay = std::max(paid(agrup_cpt_ac, window), 0.0);
    trace(" Pago Mes Anterior ", pay, " Dias ", days, " Salario ", due);
    if (pay >= due) return no_result;
    return Base{due - pay};
}

// APA: a reported value above the salary, less the payments of this month or of the period that ended the last one.
Outcome BaseMethods::reported_above_salary() {
    const double value = reported(agrup_cpt_ac);
    const auto payments = keys.grouping("CptoPago");
    if (value <= 0 || payments.blank() || value <= monthly_salary()) return no_result;

    const Day month_end = previous_month().to;
    const Span last_period{month_end - whole(tnm.dias_p) + 1, month_end};
    return Base{std::max(value - paid(payments, keys.text<5>("Tp_Fecha").is("A") ? month() : last_period), 0.0)};
}

// VF
Outcome BaseMethods::shortfall_to_fixed_value() {
    const double fixed = keys.number("ValorFijo") / 100;
    if (fixed <= 0) return no_result;
    return Base{std::max(fixed - paid(agrup_cpt_ac, month()), 0.0)};
}

}  // namespace kavro::formula

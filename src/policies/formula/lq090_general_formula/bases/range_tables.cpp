// Bases whose amount or rate comes from the range table TABLAIMP.

#include "policies/common/novelty_adjustment.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

const TimRow* row_for_salary(const Formula& f, double salary) {
    return f.range_row(f.tablaimp(), salary, " Para salario ");
}

const TimRow* row_for_hours(const Formula& f, double hours) {
    return f.range_row(f.tablaimp(), hours, " Para Nro de Horas ");
}

// With MnjSalInt an integral salary is placed in the table without its benefits.
double comparable(const Formula& f, double salary) {
    if (!f.keys.text<1>("MnjSalInt").is("S")) return salary;
    return f.without_benefits(salary, positive_or(f.keys.number("SalExc"), f.vsy.porc_sal_int));
}

}  // namespace

// T: the amount is that of a whole period.
Outcome BaseMethods::table_amount_by_days() {
    const TimRow* row = row_for_salary(*this, monthly_salary());
    if (row == nullptr) return no_result;
    const double hours = current(agrup_cpt_ac, Total::hours);
    if (hours <= 0) return no_result;

    glo.w_hrs_liq = hours;
    return Base{divide(row->var_imp_01 * hours, period_hours())};
}

// PT: a percentage of the salary, for the days spent in the concept's units.
Outcome BaseMethods::table_percentage_by_structure_days() {
    const double salary = comparable(*this, monthly_salary());
    const TimRow* row = row_for_salary(*this, salary);
    const double factor = keys.number("FACTOR") / 100;
    if (row == nullptr || factor == 0) return no_result;

    const double monthly = salary * row->var_imp_01 / factor / 100;
    const double daily = divide(monthly, divide(tnm.hors_por_mes, tnm.hrs_dia));
    return Base{daily * (structure_days + manejofebrero())};
}

// TH: the hours reported or informed for the concept itself, at a rate in hundredths.
Outcome BaseMethods::table_rate_by_hours() {
    if (glo.w_hrs_liq <= 0) return no_result;
    const TimRow* row = row_for_hours(*this, glo.w_hrs_liq);
    if (row == nullptr) return no_result;

    const double adjustments = verajustesnvn(ctx);
    trace(" Ajustes por Novedades ", adjustments);
    return Base{glo.w_hrs_liq * row->var_imp_01 / 100 + adjustments};
}

// THM: last month's hours replace those of the result, even when they earn nothing.
Outcome BaseMethods::table_amount_by_last_month_hours() {
    if (tablaimp().blank()) return no_result;
    glo.w_hrs_liq = paid(agrup_cpt_ac, previous_month(), Total::hours);
    if (glo.w_hrs_liq <= 0) return no_result;

    const TimRow* row = row_for_hours(*this, glo.w_hrs_liq);
    if (row == nullptr) return no_result;
    return Base{row->var_imp_01};
}

// TS
Outcome BaseMethods::table_rate_by_salary() {
    const double salary = salary_of(tnm.hors_por_mes * vosk::o_factor(ctx));
    const TimRow* row = row_for_salary(*this, comparable(*this, salary));
    if (row == nullptr) return no_result;
    return Base{row->var_imp_01 * reported(agrup_cpt_ac, Total::hours)};
}

// VT: the base grouping only decides whether the amount is paid.
Outcome BaseMethods::table_amount_by_salary() {
    const TimRow* row = row_for_salary(*this, monthly_salary());
    if (row == nullptr || current(agrup_cpt_ac) <= 0) return no_result;
    glo.w_hrs_liq = 0;
    return Base{row->var_imp_01};
}

// SPT: the rate goes by the salary plus the month of other pay before the period, which has 31 real days.
Outcome BaseMethods::table_rate_by_recent_pay() {
    const auto payments = keys.grouping("CptoPago");
    if (payments.blank()) return no_result;

    const Day end = glo.f_inicial - 1;
    const Day start = tipcld() == "C" ? vosk::o_fchcomercial(end, 30, '-') : end - 30;
    const TimRow* row = row_for_salary(*this, comparable(*this, monthly_salary()) + paid(payments, {start, end}));
    if (row == nullptr) return no_result;

    const double hours = reported(agrup_cpt_ac, Total::hours);
    const double value = row->var_imp_01 * hours;
    if (keys.text<5>("LiqHrs") != "S") return Base{value, hours};
    tbc.tiempo = hours;  // stored as the movement's quantity
    return Base{value};
}

// SV: CptoPago was paid at the share PorcSal. The reported result earns the table's share, and the difference is due.
Outcome BaseMethods::table_revaluation() {
    const double result = reported(agrup_cpt_ac);
    const auto payments = keys.grouping("CptoPago");
    if (payments.blank() || result <= 0) return no_result;
    const TimRow* row = range_row(tablaimp(), result, " Para Valor ");
    if (row == nullptr) return no_result;

    const double pay = keys.text<4>("Tipsalario").is("MA") ? paid(payments, previous_month()) : month_to_date(payments);
    if (pay <= 0) return no_result;

    const double share_paid = positive_or(keys.number("PorcSal") / 100, 0.85);
    const double share_earned = row->var_imp_01 / 10000;
    return Base{share_earned == share_paid ? 0 : pay / share_paid * share_earned - pay};
}

}  // namespace kavro::formula

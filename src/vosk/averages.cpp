/*
 * Works out an employee's average salary and finds the seniority row for a length of service or an
 * anniversary. o_promsal builds one AverageSalary, which fixes the end day, length and calendar,
 * stores the days worked in glo.qgcig and then returns the amount. That amount sums a salary part,
 * variable pay and extra pay; a part that needs averaging first fits a Window to whole pay
 * periods, then divides the totals of its grouping. o_tbantg and o_tbtag count years differently,
 * but both look them up through seniority_row.
 */
#include "vosk/averages.hpp"

#include <algorithm>

#include "runtime/number.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/lookup.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::vosk {
namespace {

Day day_or(Day day, Day fallback) { return day ? day : fallback; }

// A term of an average; 0 when there is nothing to divide by.
double per(double amount, double divisor) { return divisor > 0 ? amount / divisor : 0; }

// A stretch of time over which pay is averaged.
struct Window {
    Day from;
    Day to;
    int days = 0;
    bool with_this_run = false;  // the movements stored so far count too
};

class AverageSalary {
public:
    AverageSalary(Context& context, const AverageKeys& average_keys)
        : ctx(context),
          keys(average_keys),
          commercial(keys.tipcld.is("C")),
          end(day_or(keys.f_fin, ctx.glo.f_inicial) - (keys.tipdmenos.is("I") ? 0 : keys.diasmenos)),
          length(positive_or(keys.diaslrprm, commercial ? 360 : 365)),
          month_days(per(ctx.tnm.hors_por_mes, ctx.tnm.hrs_dia)) {}

    double days_worked() const { return std::max(span(end, length).days - keys.diasause, 0.0); }

    double amount() const {
        const double basic = basic_salary();
        double monthly = salary_by_type(basic) + variable_pay() + extra_pay();
        if (monthly <= 0) return 0;

        // The percentage applies to the basic salary, not to the sum so far: a basic of 1000 with
        // por_exceso 0.1 and vlr_exceso 50 adds 150.
        monthly += basic * keys.por_exceso + keys.vlr_exceso;
        // A var_topsub of 0 or less means no ceiling; a basic salary equal to the ceiling still
        // gets vlrsub.
        if (keys.var_topsub <= 0 || basic <= leervrbsys(ctx, keys.var_topsub)) monthly += keys.vlrsub;

        if (keys.clasesal.is("D")) return per(monthly, month_days);
        if (keys.clasesal.is("H")) return per(monthly, ctx.tnm.hors_por_mes);
        return monthly;
    }

private:
    int days_of(Day from, Day to) const {
        if (to < from) return 0;
        if (!commercial) return to - from + 1;
        // Both ends count, hence the 1: 16 January to 15 February is 30 days here, against 31 on
        // the real calendar.
        return commercial_number(to, MonthEnd::completed) - commercial_number(from, MonthEnd::completed) + 1;
    }

    // The days that end on `last`, but none before the seniority date.
    Window span(Day last, int days) const {
        const Day first = commercial ? o_fchcomercial(last, days, '-') : last - (days - 1);
        // Without this, an end on 30 March would seem to cut short a period of 16 to 31 March, and
        // window() would drop that period.
        if (commercial && last.day() == 30) last = last.last_of_month();
        const Day seniority = ctx.emp.f_antiguedad;
        if (first < seniority) return {seniority, last, days_of(seniority, last)};
        return {first, last, days};
    }

    const CprRow* ordinary_period_of(Day day) const {
        for (const CprRow& period : ordinary_periods(ctx)) {
            if (period.f_ini > day) break;
            if (period.f_ini && day <= period.f_fin) return &period;
        }
        return nullptr;
    }

    bool basic_pay_is_stored() const {
        return is_current_pass(ctx, ctx.emp.empleado)
            && std::ranges::any_of(pass_movements(ctx), [&](const PassMovement& movement) {
                   return movement.concepto.is(ctx.vsy.cpto_bas);
               });
    }

    // The span fitted to whole pay periods, so that the pay and the days that divide it cover the same time.
    Window window(Day last, int days) const {
        Window fitted = span(last, days);
        if (const CprRow* period = ordinary_period_of(fitted.from)) {
            // Moves the start back to that of its period, say from 10 to 1 January, but never
            // before the seniority date.
            fitted.from = std::max(period->f_ini, ctx.emp.f_antiguedad);
        }
        // This period joins only when the span reaches its end and its basic pay is stored;
        // otherwise its days would be in the divisor without their pay.
        fitted.with_this_run = fitted.to >= ctx.glo.f_final && basic_pay_is_stored();
        if (fitted.with_this_run) {
            fitted.to = ctx.glo.f_final;
        } else {
            fitted.to = std::min(fitted.to, ctx.glo.f_inicial - 1);
            // A period cut short at its end is dropped whole: an end on 20 March in a period of 16
            // to 31 March becomes 15 March.
            const CprRow* period = ordinary_period_of(fitted.to);
            if (period != nullptr && fitted.to < period->f_fin) fitted.to = period->f_ini - 1;
        }
        fitted.days = days_of(fitted.from, fitted.to);
        return fitted;
    }

    double total(std::string_view grouping, const Window& in, Total mode = Total::values) const {
        if (in.days == 0) return 0;
        return o_salpro(ctx, grouping, in.from, in.to, mode) + (in.with_this_run ? o_baselq(ctx, grouping, mode) : 0);
    }

    double average() const {
        const Window in = window(end, length);
        const double values = total(keys.agrup_cpt_ba, in);
        const double hours = total(keys.agrup_cpt_bh, in, Total::hours);
        // With hours, the average is an hourly rate times a month's hours: 2400 over 480 hours at
        // 240 a month gives 1200. Without them it goes by days, and diasause shortens the divisor.
        if (hours > 0) return values / hours * ctx.tnm.hors_por_mes;
        return per(values, in.days - keys.diasause) * month_days;
    }

    double basic_salary() const {
        double hourly = ctx.glo.w_salh_act;
        if (keys.fechasalario || keys.tipo_sal.is("H")) {
            const HslRow* row = salary_row_on(ctx, day_or(keys.fechasalario, end));
            // 3000 over 30 days of 8 hours is 12.5 an hour. ctx.hsl stands in when no row is found
            // for the date.
            hourly = per((row != nullptr ? *row : ctx.hsl).salario, ctx.tnm.dias_p * ctx.tnm.hrs_dia);
        }
        return hourly * ctx.tnm.hors_por_mes * o_factor(ctx) * ctx.glo.hslfct;
    }

    bool salary_changed_lately() const {
        const Day changed = ctx.emp.f_ult_salar;
        // A salary set on the seniority date is no change. With diaschgsal at 90, a change 89 days
        // before `end` counts and one 90 days before does not.
        return keys.diaschgsal > 0 && changed > ctx.emp.f_antiguedad && end - changed < keys.diaschgsal;
    }

    double salary_by_type(double basic) const {
        if (keys.tipo_sal.is("B") || keys.tipo_sal.is("H")) return salary_changed_lately() ? average() : basic;
        if (keys.tipo_sal.is("M")) return std::max(basic, average());
        return average();
    }

    double variable_pay() const {
        if (keys.agrup_cpt_bsv.blank()) return 0;
        const Window in = window(day_or(keys.fechabsv, end), positive_or(keys.diasbsv, length));
        // Unlike average(), this leaves diasause in the divisor: 3600 over 360 days at 30
        // month_days gives 300 before the factor.
        return per(total(keys.agrup_cpt_bsv, in), in.days) * month_days * positive_or(keys.factor_bsv, 1.0);
    }

    double extra_pay() const {
        if (keys.ext_agrup.blank()) return 0;
        const Window in = window(day_or(keys.extf_fin, end), positive_or(keys.ext_dias, length));
        // A positive ext_div replaces the window's days, yet a window of 0 days still gives 0
        // because total() does.
        return per(total(keys.ext_agrup, in), positive_or(keys.ext_div, in.days)) * month_days;
    }

    // Members are initialised in the order declared here; the later ones read ctx, keys and
    // commercial, so these must stay first.
    Context& ctx;
    const AverageKeys& keys;
    const bool commercial;  // days are those of the 30-day calendar
    const Day end;
    const int length;
    const double month_days;
};

const TagRow* seniority_row(Context& ctx, std::string_view seniority_class, double years) {
    if (is_blank(seniority_class) || years < 0) return nullptr;
    for (const TagRow* row : rows_with<&TagRow::clase_antg>(ctx, seniority_class)) {
        // Both limits are inclusive, so a value on a limit that two rows share goes to the first
        // one listed.
        if (row->limite_inf <= years && years <= row->limite_sup) return row;
    }
    return nullptr;
}

// 29 February has its anniversary on the 28th in a common year.
Day anniversary_in(int year, Day base) {
    const Day first = Day::of(year, base.month(), 1);
    return first + (std::min(base.day(), o_lastday(first)) - 1);
}

}  // namespace

double o_promsal(Context& ctx, const AverageKeys& keys) {
    const AverageSalary salary(ctx, keys);
    ctx.glo.qgcig = salary.days_worked();
    return salary.amount();
}

const TagRow* o_tbantg(Context& ctx, Day end, Day start, int days_per_year) {
    days_per_year = positive_or(days_per_year, 360);
    // No day is added, so the anniversary itself completes the year. With 365 days a year, 1
    // January 2020 to 1 January 2024 is 1461 days, or about 4.003 years.
    int days = end - start;
    if (days_per_year == 360) {
        // February's last day is not moved to the 30th here: an anniversary must give a whole number.
        days = commercial_number(end, MonthEnd::capped) - commercial_number(start, MonthEnd::capped);
    }
    return seniority_row(ctx, ctx.glo.clase_antg, static_cast<double>(days) / days_per_year);
}

const TagRow* o_tbtag(Context& ctx, std::string_view seniority_class, const AnniversarySearch& search) {
    const Day reached = std::max(search.period_end, search.vacation_end);
    if (!reached || !search.anniversary_base || !search.count_from) return nullptr;

    Day anniversary = anniversary_in(reached.year(), search.anniversary_base);
    // Takes the latest anniversary reached: for 31 January 2024 and a base in November, that of
    // November 2023.
    if (anniversary > reached) anniversary = anniversary_in(reached.year() - 1, search.anniversary_base);
    if (!search.paid_with_vacation && anniversary < search.search_from) return nullptr;

    // Only calendar years are subtracted: counting from 20 December 2020, an anniversary on 1
    // March 2021 already makes 1 year.
    const int years = anniversary.year() - search.count_from.year();
    return years >= 1 ? seniority_row(ctx, seniority_class, years) : nullptr;
}

}  // namespace kavro::vosk

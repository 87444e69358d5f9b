#include "vosk/days_not_worked.hpp"

#include <algorithm>
#include <vector>

#include "runtime/number.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/day_types.hpp"
#include "vosk/lookup.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::vosk {
namespace {

// Hours divided by hours a day can fall a hair short of the whole days that they are.
constexpr double tolerance = 1e-9;

double employee_hours_a_day(Context& ctx) { return ctx.tnm.hrs_dia * positive_or(o_factor(ctx), 1); }

// An absence laid out on the calendar: whole days from `first`, then what is left of its hours on `partial_day`.
struct Absence {
    Absence(const ApeRow& row, double hours_a_day) : first(row.f_ini), partial_day(row.f_ini) {
        if (!row.f_ini || row.horas <= 0 || hours_a_day <= 0) return;
        const int whole_days = whole(row.horas / hours_a_day + tolerance);
        partial_day = first + whole_days;
        const double left = row.horas - whole_days * hours_a_day;
        if (left > tolerance) partial_hours = std::min(left, hours_a_day);
    }

    Day first;
    Day partial_day;
    double partial_hours = 0;
};

// The hours that an employee's absences, of those that `counts` accepts, take on the days of some types in a span.
// Most employees have no absence, and they need no counter.
template <class Filter>
double absence_hours(Context& ctx, std::string_view employee, Span span, std::string_view types, double hours_a_day,
                     Filter counts) {
    const std::vector<ApeRow>& rows = rows_of<ApeRow>(ctx, employee);
    if (rows.empty()) return 0;
    const DayCounter days(ctx, types);
    double hours = 0;
    for (const ApeRow& row : rows) {
        if (row.f_ini > span.to) break;
        const Absence absence(row, hours_a_day);
        if (absence.partial_day < span.from || !counts(row)) continue;
        hours +=
            hours_a_day * days.count(std::max(span.from, absence.first), std::min(span.to, absence.partial_day - 1));
        hours += absence.partial_hours * days.count(absence.partial_day, std::min(span.to, absence.partial_day));
    }
    return hours;
}

bool every_absence(const ApeRow& /*row*/) { return true; }

// Absence days of the types whose concept is in the grouping or, without a grouping, of those that have the flag.
double absence_days(Context& ctx, std::string_view employee, Span span, std::string_view grouping,
                    Text<1> AptRow::*flag) {
    const bool by_grouping = !is_blank(grouping);
    const auto counts = [&](const ApeRow& row) {
        const AptRow* type = row_with<&AptRow::ausencia>(ctx, row.ausencia);
        if (type == nullptr) return false;
        return by_grouping ? in_grouping(ctx, grouping, type->concepto) : (type->*flag).is("S");
    };
    const double hours_a_day = employee_hours_a_day(ctx);
    return divide(absence_hours(ctx, employee, span, "", hours_a_day, counts), hours_a_day);
}

// Consecutive days that all lose the same share to absences, incapacities and vacations.
struct Stretch {
    // Takes account of something that takes a share of each day from `from` to `to`.
    void lose(Day from, Day to, double share) {
        if (!from || to < from || to < first || share <= 0) return;
        if (from > first) {
            last = std::min(last, from - 1);
        } else {
            last = std::min(last, to);
            lost = std::min(lost + share, 1.0);  // a day cannot be lost twice
        }
    }

    Day first;
    Day last;
    double lost = 0;
};

// The longest such stretch from `first` that ends by `limit`.
Stretch stretch_from(Context& ctx, Day first, Day limit, double hours_a_day) {
    Stretch stretch{first, limit};
    for (const ApeRow& row : rows_of<ApeRow>(ctx)) {
        const Absence absence(row, hours_a_day);
        stretch.lose(absence.first, absence.partial_day - 1, 1);
        stretch.lose(absence.partial_day, absence.partial_day, divide(absence.partial_hours, hours_a_day));
    }
    for (const IneRow& row : rows_of<IneRow>(ctx)) stretch.lose(row.f_ini, row.f_fin, 1);
    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        const bool only_planned = row.estado.blank();
        if (!only_planned) stretch.lose(row.f_sal_r, row.f_reg_r - 1, 1);
    }
    return stretch;
}

}  // namespace

double o_rstaus(Context& ctx, std::string_view employee, Day from, Day to, std::string_view types) {
    return absence_hours(ctx, employee, {from, to}, types, employee_hours_a_day(ctx), every_absence);
}

double o_rstaus(Context& ctx, Day from, Day to, std::string_view types) {
    return o_rstaus(ctx, ctx.emp.empleado, from, to, types);
}

double lqrstaus(Context& ctx, Day from, Day to, std::string_view types, double hours_a_day) {
    return absence_hours(ctx, ctx.emp.empleado, {from, to}, types, hours_a_day, every_absence);
}

int o_rstinc(Context& ctx, std::string_view employee, Day from, Day to, std::string_view types) {
    const std::vector<IneRow>& rows = rows_of<IneRow>(ctx, employee);
    if (rows.empty()) return 0;
    const DayCounter days(ctx, types);
    int count = 0;
    Day uncounted = from;  // an extension often overlaps the incapacity that it extends
    for (const IneRow& row : rows) {
        if (!row.f_ini || row.f_fin < row.f_ini) continue;
        count += days.count(std::max(uncounted, row.f_ini), std::min(to, row.f_fin));
        uncounted = std::max(uncounted, row.f_fin + 1);
    }
    return count;
}

int o_rstinc(Context& ctx, Day from, Day to, std::string_view types) {
    return o_rstinc(ctx, ctx.emp.empleado, from, to, types);
}

int o_rstvac(Context& ctx, Day from, Day to, std::string_view types) {
    const auto& glo = ctx.glo;
    if (glo.w_vac == VacationState::none || !glo.f_sal_r) return 0;
    return DayCounter(ctx, types).count(std::max(from, glo.f_sal_r), std::min(to, glo.f_reg_r - 1));
}

double o_ausebas(Context& ctx, std::string_view grouping, Day from, Day to) {
    return absence_days(ctx, ctx.emp.empleado, {from, to}, grouping, &AptRow::tum_dom);
}

bool o_sindom(Context& ctx, std::string_view employee, Day day) {
    return absence_days(ctx, employee, {day, day}, "", &AptRow::tum_dom) > 0;
}

bool o_sindom(Context& ctx, Day day) { return o_sindom(ctx, ctx.emp.empleado, day); }

int o_bscaus(Context& ctx) {
    return whole(divide(o_rstaus(ctx, ctx.glo.f_inicial, ctx.glo.f_final, ""), employee_hours_a_day(ctx)) + tolerance);
}

double o_revape(Context& ctx, std::string_view kinds, Day from, Day to, std::string_view grouping) {
    if (is_blank(kinds) || equal_ignoring_case(trimmed(kinds), "N")) return 0;
    return absence_days(ctx, ctx.emp.empleado, {from, to}, grouping, &AptRow::resta_tiempo);
}

double o_diaslbnet(Context& ctx, Day from, Day to, std::string_view types) {
    const bool every_type = types.find_first_of("Tt") != std::string_view::npos;
    const bool before_seniority_too = types.find_first_of("Pp") != std::string_view::npos;
    if (!before_seniority_too) from = std::max(from, ctx.emp.f_antiguedad);

    const DayCounter days(ctx, every_type ? "" : types);
    const double hours_a_day = employee_hours_a_day(ctx);
    double net = 0;
    while (from <= to) {
        const Stretch stretch = stretch_from(ctx, from, to, hours_a_day);
        net += days.count(stretch.first, stretch.last) * (1 - stretch.lost);
        if (stretch.last == to) break;  // the latest possible day has no next one
        from = stretch.last + 1;
    }
    return net;
}

double o_ausenibc(Context& ctx, Day from, Day to, std::string_view service) {
    const double days = divide(o_rstaus(ctx, from, to, ""), employee_hours_a_day(ctx));
    return days > 0 ? days * daily_contribution_base(ctx, service, from.first_of_month() - 1) : 0;
}

void o_cargarape(Context& ctx) { rows_of<ApeRow>(ctx); }

void o_cargarine(Context& ctx) { rows_of<IneRow>(ctx); }

}  // namespace kavro::vosk

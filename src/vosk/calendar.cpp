/*
 * Tells what type a day has on a calendar and how pay periods follow one another. Non-working days
 * are rows in date order, found by binary search; a day without a row has the ordinary type. Pay
 * periods are indexed in Periods, kept under ctx.per_run, both by key and as a sorted list per
 * payroll; the lookups read that index, and some functions leave their answer in ctx.glo. The
 * 30-day calendar arithmetic stands apart and needs only its arguments.
 */
#include "vosk/calendar.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/number.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/day_types.hpp"
#include "vosk/lookup.hpp"

namespace kavro::vosk {
namespace {

using NonWorkingDays = std::span<const DnhRow* const>;

std::string_view calendar_class(const Context& ctx) {
    if (ctx.vsy.mnj_vacac.is("E")) return ctx.emp.clase_vac;
    return ctx.glo.clase_nom;
}

NonWorkingDays from_day_on(NonWorkingDays days, Day day) {
    return {std::ranges::lower_bound(days, day, {}, &DnhRow::f_nohabil), days.end()};
}

const DnhRow* row_on(NonWorkingDays days, Day day) {
    days = from_day_on(days, day);
    return !days.empty() && days.front()->f_nohabil == day ? days.front() : nullptr;
}

// The calendars of all payrolls. The keys are views of the run's CPR rows.
struct Periods {
    using Code = std::string_view;

    explicit Periods(Context& ctx) {
        for (const CprRow& row : all_rows<CprRow>(ctx)) {
            // A key that occurs twice keeps its first row. The ordinary lists hold copies, so the
            // same period found by key and in a list has two addresses; compare dates or keys, not
            // pointers.
            by_key.try_emplace({row.ano, row.mes, row.periodo, row.tipo_nom, row.clase_nom}, &row);
            if (row.tipoperiodo.blank()) ordinary[{row.tipo_nom, row.clase_nom}].push_back(row);
        }
        // Readers stop at the first period that starts too late, so they depend on this order.
        for (auto& [payroll, rows] : ordinary) std::ranges::stable_sort(rows, {}, &CprRow::f_ini);
    }

    std::map<std::tuple<Code, Code, Code, Code, Code>, const CprRow*> by_key;
    std::map<std::pair<Code, Code>, std::vector<CprRow>> ordinary;
};

// The calendar row of the period as it stands; the current CPR row when the calendar lacks it.
const CprRow& this_period(Context& ctx) {
    const CprRow* row = find_period(ctx, ctx.glo.ano, ctx.glo.mes, ctx.glo.prd);
    return row != nullptr ? *row : ctx.cpr;
}

const CprRow* last_period_ending_before(Context& ctx, Day day) {
    const CprRow* last = nullptr;
    for (const CprRow& row : ordinary_periods(ctx)) {
        if (row.f_ini >= day) break;
        // Ends are compared because a period that starts later may end earlier; with equal ends
        // the later start wins.
        if (row.f_fin && row.f_fin < day && (last == nullptr || row.f_fin >= last->f_fin)) last = &row;
    }
    return last;
}

}  // namespace

DayCounter::DayCounter(Context& ctx, std::string_view types) : types_(Text<40>(types).upper()) {
    // Leaves ordinary_wanted_ true and the rows empty, so count() gives every day of the span.
    if (types_.blank()) return;
    ordinary_wanted_ = wanted(ctx.vsy.clase_dia);
    non_working_ = rows_with<&DnhRow::clase>(ctx, calendar_class(ctx));
}

bool DayCounter::wanted(const Text<1>& type) const { return contains(types_, type.upper()); }

int DayCounter::count(Day from, Day to) const {
    if (to < from) return 0;
    int ordinary = to - from + 1;
    int others = 0;
    for (const DnhRow* row : from_day_on(non_working_, from)) {
        if (row->f_nohabil > to) break;
        // A row takes its day out of the ordinary ones whether its type is wanted or not: ten days
        // with two rows leave 8. This relies on one row a day.
        --ordinary;
        if (wanted(row->clase_dia)) ++others;
    }
    return others + (ordinary_wanted_ ? ordinary : 0);
}

// Here calendar_class is the parameter; in the overload below it is the function that picks the
// employee's or the payroll's class.
const DnhRow* non_working_day(Context& ctx, std::string_view calendar_class, Day day) {
    return row_on(rows_with<&DnhRow::clase>(ctx, calendar_class), day);
}

const DnhRow* non_working_day(Context& ctx, Day day) { return non_working_day(ctx, calendar_class(ctx), day); }

Text<1> o_tomtip(Context& ctx, Day day) { return EmployeeCalendar(ctx).type_of(day); }

Text<1> ind_fest(Context& ctx, Day day) { return EmployeeCalendar(ctx).holiday_flag(day); }

EmployeeCalendar::EmployeeCalendar(Context& ctx)
    : non_working_{rows_with<&DnhRow::clase>(ctx, calendar_class(ctx))}, ordinary_type_{ctx.vsy.clase_dia} {}

Text<1> EmployeeCalendar::type_of(Day day) const {
    const DnhRow* row = row_on(non_working_, day);
    return row != nullptr ? row->clase_dia : ordinary_type_;
}

Text<1> EmployeeCalendar::holiday_flag(Day day) const {
    const DnhRow* row = row_on(non_working_, day);
    return row != nullptr ? row->ind_fest : Text<1>{};
}

int o_dia_fd(Context& ctx, std::string_view types) {
    // DayCounter takes blank letters as every type, so without this line blank would count the
    // whole period.
    if (is_blank(types)) return 0;
    return DayCounter(ctx, types).count(ctx.glo.f_inicial, ctx.glo.f_final);
}

int o_lastday(Day day) { return day.last_of_month().day(); }

Day o_fchcomercial(Day day, int n, char sign) {
    if (n <= 0 || !day) return day;
    // Counting from 0 makes the division by 30 give the month and the remainder the day. For 360
    // days that end on 30 December, 29 - 359 = -330 from the start of December, eleven months back
    // with remainder 0: 1 January.
    const long start = commercial_number(day, MonthEnd::completed) - 1;
    const long moved = sign == '-' ? start - (n - 1) : start + n;
    const Day first_of_month = Day::of(0, static_cast<int>(moved / 30), 1);
    if (!first_of_month) return Day{};
    // February lacks the last places of a 30-day month: 30 January plus 30 days gives 28 or 29
    // February.
    return std::min(first_of_month + static_cast<int>(moved % 30), first_of_month.last_of_month());
}

void o_prdact(Context& ctx) {
    auto& glo = ctx.glo;
    glo.f_i = Day::of(whole(to_number(glo.ano)), whole(to_number(glo.mes)), 1);
    glo.f_f = glo.f_i.last_of_month();

    const CprRow& period = this_period(ctx);
    // A period without a closing date closes on its last day.
    glo.f_cierre = period.f_cierre.date ? period.f_cierre.date : period.f_fin;

    int count = 0;
    int begun = 0;
    int own_rank = 0;
    for (const CprRow& row : ordinary_periods(ctx)) {
        if (row.mes != glo.mes || row.ano != glo.ano) continue;
        ++count;
        // Gives a rank to a period that is not ordinary: one from the 20th, with ordinary ones
        // from the 1st and the 16th, gets 2; one that starts before both gets 0.
        if (row.f_ini <= period.f_ini) begun = count;
        if (row.periodo == glo.prd) own_rank = count;
    }
    glo.prdmes = count;
    glo.prdact = own_rank > 0 ? own_rank : begun;
}

void o_peract(Context& ctx) { o_prdact(ctx); }

void o_perant(Context& ctx) {
    const CprRow* before = last_period_ending_before(ctx, this_period(ctx).f_ini);
    ctx.glo.f_i = before != nullptr ? before->f_ini : Day{};
    ctx.glo.f_f = before != nullptr ? before->f_fin : Day{};
}

Day o_prdult(Context& ctx, Day day) {
    const CprRow* last = last_period_ending_before(ctx, std::min(day, ctx.glo.f_inicial));
    // The fallback counts from the day asked for, not from the earlier of the two: 10 August gives
    // 9 August even when glo.f_inicial is 1 July.
    return last != nullptr ? last->f_fin : day - 1;
}

void o_cargarcpr(Context& ctx) {
    ctx.glo.qcpr.clear();
    for (const CprRow& row : all_rows<CprRow>(ctx)) {
        ctx.glo.qcpr.push_back(
            {row.tipo_nom, row.clase_nom, row.ano, row.mes, row.periodo, row.f_ini, row.f_fin, row.tipoperiodo});
    }
}

void o_cargarcad(Context& ctx) {
    ctx.glo.qcad.clear();
    for (const CadRow& row : all_rows<CadRow>(ctx)) {
        ctx.glo.qcad.push_back({row.agrupacion, row.concepto, row.signo, row.porcent});
    }
}

std::span<const CprRow> ordinary_periods(Context& ctx, std::string_view type, std::string_view payroll_class) {
    const auto& ordinary = ctx.per_run.get<Periods>(ctx).ordinary;
    const auto found = ordinary.find({type, payroll_class});
    // A payroll without ordinary periods gives an empty span; otherwise the span points into the
    // per-run index and must not outlive it.
    if (found == ordinary.end()) return {};
    return found->second;
}

std::span<const CprRow> ordinary_periods(Context& ctx) {
    return ordinary_periods(ctx, ctx.glo.tipo_nom, ctx.glo.clase_nom);
}

const CprRow* find_period(Context& ctx, std::string_view year, std::string_view month, std::string_view period) {
    const auto& by_key = ctx.per_run.get<Periods>(ctx).by_key;
    const auto found = by_key.find({year, month, period, ctx.glo.tipo_nom, ctx.glo.clase_nom});
    return found == by_key.end() ? nullptr : found->second;
}

}  // namespace kavro::vosk

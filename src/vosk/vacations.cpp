#include "vosk/vacations.hpp"

#include <algorithm>
#include <compare>
#include <tuple>

#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/leave.hpp"
#include "shared/vacation.hpp"
#include "vosk/calendar.hpp"

namespace kavro::vosk {
namespace {

bool has_dates(const VacRow& row) { return row.f_sal_r && row.f_reg_r; }

bool names_pay_period(const VacRow& row) { return to_number(row.anop) > 0; }

// How the pay period that the row names lies against the one being liquidated.
std::partial_ordering pay_period_order(const Context& ctx, const VacRow& row) {
    if (!names_pay_period(row)) return std::partial_ordering::unordered;
    const auto& glo = ctx.glo;
    return std::tuple(to_number(row.anop), to_number(row.mesp), std::string_view(row.prdp))
       <=> std::tuple(to_number(glo.ano), to_number(glo.mes), std::string_view(glo.prd));
}

// Whether an approved vacation is to be paid now. One that starts after the period waits unless it names this one.
bool is_due(const Context& ctx, const VacRow& row) {
    if (row.estado != "1") return false;
    const auto order = pay_period_order(ctx, row);
    if (std::is_gt(order)) return false;
    return !has_dates(row) || row.f_sal_r <= ctx.glo.f_final || std::is_eq(order);
}

// Whether the days up to the departure were paid with the vacation, in a period that ended before it.
bool was_paid_ahead(Context& ctx, const VacRow& row) {
    if (!names_pay_period(row) || ctx.glo.bas_pen_v.is("S")) return false;
    const CprRow* period = find_period(ctx, row.anop, row.mesp, row.prdp);
    return period != nullptr && period->f_fin < row.f_sal_r;
}

VacationState state_of(Context& ctx, const VacRow& row) {
    using enum VacationState;
    if (!has_dates(row)) return none;
    const Day first = ctx.glo.f_inicial;
    const Day last = ctx.glo.f_final;
    if (is_due(ctx, row)) return row.f_reg_r <= first ? late : leaves;

    const bool paid = row.estado == "2" || row.estado == "3";
    if (!paid || row.f_reg_r <= first || row.f_sal_r > last) return none;
    if (row.f_reg_r > last) return row.f_sal_r <= first || was_paid_ahead(ctx, row) ? away : leaves_paid;
    return was_paid_ahead(ctx, row) ? returns_paid_ahead : returns;
}

// The days around the period, marked with every segment. There is at least one.
DayVector day_vector(const std::vector<VacationSegment>& segments, Span period) {
    constexpr int days_looked_back = 30;
    Day day = std::clamp(segments.front().vac.f_sal_r, period.from - days_looked_back, period.from);

    DayVector days;
    for (DaySlot& slot : days) {
        slot.fecha = day;
        slot.normal = "N";
        for (const VacationSegment& segment : segments) {
            if (Span{segment.vac.f_sal_r, segment.vac.f_reg_r - 1}.holds(day)) {
                slot.vacaciones = "V";
                slot.wvac = digit(segment.w_vac);
                slot.dinero = segment.vac.ind_dinero;
            }
            if (Span{segment.vac.f_reg_r, period.to}.holds(day)) slot.cola = "S";
        }
        ++day;
    }
    return days;
}

}  // namespace

void o_vacaci(Context& ctx) {
    auto& glo = ctx.glo;
    auto& segments = ctx.gloqvac;
    reset<VacationVariables>(glo);
    segments.clear();

    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        if (row.ind_dinero == "1" && is_due(ctx, row)) {
            glo.ind_dinero = "1";
            glo.dias_din += row.dias_din;
        }
        const VacationState state = state_of(ctx, row);
        if (state == VacationState::none) continue;
        segments.push_back({row, state});
        glo.dias_vr += row.dias_vac;
    }
    if (segments.empty()) return;

    glo.w_vac = segments.size() == 1 ? segments.front().w_vac : VacationState::several;
    glo.f_sal_r = segments.front().vac.f_sal_r;
    glo.f_reg_r = segments.back().vac.f_reg_r;
    const DayVector days = day_vector(segments, {glo.f_inicial, glo.f_final});
    for (VacationSegment& segment : segments) segment.vectorfecha = days;
}

}  // namespace kavro::vosk

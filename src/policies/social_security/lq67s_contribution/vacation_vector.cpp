// Which vacations concern the month, and how many of their days it answers for.

#include <tuple>

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/rows.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/vacation.hpp"
#include "vosk/calendar.hpp"

namespace kavro::social_security {

// The date vector starts empty and is filled either from the segments in the context or from the
// VAC rows. A segment search with state none or returns also goes to the rows, where
// selects_from_month drops the vacations bound to another month. contar_vfec later uses up the
// slots filled here.
VacationVector::VacationVector(const Step& step) : Step{step} {
    const bool by_segments = is_any_of(search_, VacationSearch::segments, VacationSearch::segments_now);
    ctx.vectorfecha = {};
    if (by_segments && !is_any_of(glo.w_vac, VacationState::none, VacationState::returns)) {
        copy_segments();
    } else {
        mover_vac_vect();
    }
}

// The first segment's vector has the days of them all.
void VacationVector::copy_segments() {
    for (const VacationSegment& segment : ctx.gloqvac) vacation.locqvac.emplace_back(segment.vac);
    // Without segments the date vector stays empty, and front() below needs at least one element.
    if (ctx.gloqvac.empty()) return;
    in_hand = vacation.locqvac.front();
    ctx.vectorfecha = ctx.gloqvac.front().vectorfecha;
    for (const DaySlot& slot : ctx.vectorfecha) {
        trace_slots_(" FECHA ", slot.fecha, " VACACIONES ", slot.vacaciones, " WVAC ", slot.wvac);
    }
}

// Selects from all the employee's vacations.
void VacationVector::mover_vac_vect() {
    std::vector<const VacRow*> rows;
    for (const VacRow& row : rows_of<VacRow>(ctx)) rows.push_back(&row);
    // The order decides which vacation sets fsalrealo and f_salini, which one opens a pay period,
    // and that in_hand ends as the last one selected. Year and number settle equal departures.
    std::ranges::sort(rows, {}, [](const VacRow* row) { return std::tuple{row->f_sal_r, row->ano, row->cns}; });

    for (const VacRow* row : rows) {
        Leave leave{*row};
        const bool selected = search_ == VacationSearch::history  ? selects_from_history(leave, row->estado == "1")
                            : search_ == VacationSearch::paid_now ? selects_as_paid_now(leave)
                                                                  : selects_from_month(leave);
        // Selection runs before the ESTADO check, so a row with a blank ESTADO adds no days but
        // can still set fsalrealo or open a pay period.
        if (!selected || row->estado.blank()) continue;
        trace(" MOVER_VAC_VECT VAC:F_SAL_R ", leave.f_sal_r, " VAC:F_REG_R ", leave.f_reg_r);
        in_hand = vacation.locqvac.emplace_back(leave);
        crearvectorfechas(leave, search_ == VacationSearch::history && paid_in_earlier_month(leave));
    }
}

bool VacationVector::selects_from_history(const Leave& leave, bool approved) const {
    // With either end in the month, the pay month matters only when the employee is not on
    // vacation. Otherwise the vacation must be paid in this very month.
    if (month().holds(leave.f_sal_r) || month().holds(leave.f_reg_r)) {
        return on_vacation() || !paid_in_earlier_month(leave);
    }
    return leave.paid_in.month() == pay_month_
        && (approved || is_any_of(glo.w_vac, VacationState::leaves, VacationState::leaves_paid));
}

bool VacationVector::selects_as_paid_now(Leave& leave) {
    leave.paid_apart = leave.paid_in.month() != pay_month_;
    // One paid in this pay month is taken wherever its dates fall; one paid in another needs an
    // end in the month.
    if (leave.paid_apart && !touches_month(leave)) return false;
    if (!fsalrealo) fsalrealo = leave.fsalr;
    return true;
}

bool VacationVector::selects_from_month(Leave& leave) {
    const bool by_pay_period = search_ == VacationSearch::month_by_month;
    // Lets in a vacation that departs after the month's end, and so fails touches_month, when this
    // month pays it in advance.
    const bool paid_ahead_now =
        by_pay_period && leave.bound_to_pay_period && leave.f_sal_r > glo.f_f && leave.paid_in.month() == pay_month_;
    if (!touches_month(leave) && !paid_ahead_now) return false;
    if (!fsalrealo) fsalrealo = leave.fsalr;
    if (!by_pay_period) return search_ == VacationSearch::month || !bound_to_other_month(leave);

    // The vacations that one period pays all go back to the real departure of the first.
    const PayPeriod open = pay_period_starts.empty() ? PayPeriod{} : pay_period_starts.back().paid_in;
    // A change of pay period opens a new start, and later rows take its fsalr. If two vacations of
    // one period really depart on the 3rd and the 20th, both end up with the 3rd.
    if (leave.bound_to_pay_period && leave.paid_in != open) pay_period_starts.push_back(leave);
    if (!pay_period_starts.empty() && pay_period_starts.back().fsalr) leave.fsalr = pay_period_starts.back().fsalr;
    return true;
}

// By its departure, where a 31st is read as the 30th, or by its return.
bool VacationVector::touches_month(const Leave& leave) const {
    // Only the two ends are tested, not the days between them. Where the month's span ends on the
    // 30th, a departure on the 31st would otherwise fall outside it.
    return month().holds(leave.f_sal_r - (leave.f_sal_r.day() == 31 ? 1 : 0)) || month().holds(leave.f_reg_r);
}

// A vacation that names no pay period counts as such too.
bool VacationVector::paid_in_earlier_month(const Leave& leave) const { return leave.paid_in.month() < pay_month_; }

bool VacationVector::bound_to_other_month(const Leave& leave) const {
    return leave.bound_to_pay_period && (leave.paid_in.ano != glo.ano || leave.paid_in.mes != glo.mes);
}

void VacationVector::crearvectorfechas(const Leave& leave, bool paid_earlier) {
    if (!f_salini) f_salini = leave.f_sal_r;
    // A departure already in glo is kept, except in a paid_now search, where each selected
    // vacation overwrites it and the last one stays. contar_vfec and the windows read this value.
    if (!glo.f_sal_r || search_ == VacationSearch::paid_now) glo.f_sal_r = leave.f_sal_r;

    // Days in money count only up to the end of the period.
    Day last = leave.f_reg_r - 1;
    if (leave.in_money && last > glo.f_final
        && is_any_of(search_, VacationSearch::month, VacationSearch::month_by_month)) {
        // The cut at f_final would lose a 31st that the vacation covers. With month_days at 30,
        // f_final and f_f on 30 May and a last day of 3 June, the days run to 31 May if the 31st
        // counts, else to the 30th.
        const bool sepaso = last.month() != glo.f_final.month() || last.day() == 31;
        last = glo.f_final + (sepaso ? verificadia31(glo.f_final) : 0);
    }

    for (const Day day : Span{leave.f_sal_r, last}) {
        // A day shared by two vacations keeps one slot, and its cola stays as the first of them
        // set it.
        DaySlot* slot = find_row(ctx.vectorfecha, [&](const DaySlot& taken) { return taken.fecha == day; });
        if (slot == nullptr) {
            slot = find_row(ctx.vectorfecha, [](const DaySlot& any) { return !any.fecha; });
            // The vector has a fixed number of slots; once none is free, the remaining days are
            // left out.
            if (slot == nullptr) return;
            slot->fecha = day;
            slot->cola = paid_earlier ? "1" : "0";
        }
        slot->vacaciones = "V";
    }
}

VacationVector::Count VacationVector::contar_vfec(const Leave& leave) {
    Count count;
    const std::optional<Span> counted = window(leave);
    if (!counted) return count;

    const bool of_earlier_pay =
        search_ == VacationSearch::month_by_month && !leave.paid_in.blank() && paid_in_earlier_month(leave);
    // Only this counter restarts with each call; w_dias, w_diasva and w_diassig go on from their
    // earlier values.
    vacation.w_diasant = 0;
    for (DaySlot& slot : ctx.vectorfecha) {
        if (!slot.fecha || !slot.is_vacation()) continue;
        trace_slots_(" Revisando FECHA ", slot.fecha, " WVAC ", slot.wvac, " COLA ", slot.cola);
        if (!counted->holds(slot.fecha) || !admits(slot)) continue;

        // Clearing the date uses the slot up, so a later call for another vacation cannot count
        // the same day again. Days outside the window keep theirs.
        const Day day = std::exchange(slot.fecha, Day{});
        trace_slots_(" Contado FECHA ", day);
        w_dias += 1;
        if (of_earlier_pay) ++vacation.w_diasva;
        if (day > glo.f_f) ++vacation.w_diassig;
        if (slot.cola == "1") ++vacation.w_diasant;
        if (month().holds(day)) ++count.diasmesact;
        if (day.month() == glo.f_sal_r.month()) ++count.diasmessal;
    }

    if (w_dias > 0) {
        // The February adjustment needs the finished w_dias, so it follows the loop. It reaches
        // diasmessal only when the departure is in February, and never diasmesact.
        const int sumdia = keys.text<4>("MnjFeb") == "S" ? febrero(*this) : cuentefebreroporvacaciones(*this);
        w_dias += sumdia;
        if (glo.f_sal_r.month() == 2) count.diasmessal += sumdia;
    }
    trace(" CONTAR_VFEC VEFC_INI$ ", counted->from, " VEFC_FIN$ ", counted->to, " w_Dias$ ", w_dias);
    return count;
}

// The days to count, by PagVacMes: those of the month, of the whole vacation or of the period. None: do not count.
std::optional<Span> VacationVector::window(const Leave& leave) const {
    const auto pagvacmes = keys.text<4>("PagVacMes");
    if (pagvacmes.is("S")) return window_of_month();
    if (pagvacmes.is("N")) return window_of_whole_vacation(leave);
    return period();
}

// A base that is priced month by month takes in the months that follow.
Span VacationVector::window_of_month() const {
    using enum VacationState;
    if (search_ != VacationSearch::month_by_month) return month();
    const Day last = glo.f_reg_r - 1;
    // With several vacations the window opens at the month's start, or at the departure if that is
    // on or after the month's last day.
    if (glo.w_vac == several) return {glo.f_sal_r < glo.f_f ? glo.f_i : glo.f_sal_r, last};
    // For June with a return on 11 July, away and leaves count from 1 June to 10 July; the other
    // states stop at 30 June.
    return {glo.f_i, is_any_of(glo.w_vac, away, leaves) ? std::max(last, glo.f_f) : glo.f_f};
}

std::optional<Span> VacationVector::window_of_whole_vacation(const Leave& leave) const {
    using enum VacationState;
    if (is_any_of(search_, VacationSearch::month, VacationSearch::month_by_month)) {
        return Span{glo.f_i, glo.f_f + (leave.in_money ? verificadia31(glo.f_f) : 0)};
    }

    const Span to_return{glo.f_i, glo.f_reg_r - 1};
    switch (glo.w_vac) {
        case away:
        case leaves_paid:
            // The check covers away and leaves_paid; leaves enters below it and is counted
            // whatever period pays it.
            if (bound_to_other_month(leave)) return std::nullopt;
            [[fallthrough]];
        case leaves: return glo.f_reg_r > glo.f_f ? to_return : month();
        case returns:
            if (is_any_of(search_, VacationSearch::history, VacationSearch::segments)) return to_return;
            // Searches other than history and segments count a returning vacation only if it also
            // departed within the month and no other month pays it.
            if (glo.f_sal_r < glo.f_i || bound_to_other_month(leave)) return std::nullopt;
            return to_return;
        case several:
            if (is_any_of(search_, VacationSearch::history, VacationSearch::paid_now)) return to_return;
            return Span{glo.f_sal_r, glo.f_reg_r};
        default: return month();
    }
}

bool VacationVector::admits(const DaySlot& slot) const {
    if (search_ == VacationSearch::month) return true;
    if (slot.fecha.day() == 31 && !counts_31st_) return false;
    if (search_ == VacationSearch::month_by_month) return true;

    if (glo.w_vac == VacationState::leaves) {
        // Slots filled from VAC rows get no wvac here, so history and paid_now skip the
        // comparison; slots copied from segments must carry the state leaves.
        return is_any_of(search_, VacationSearch::history, VacationSearch::paid_now) || slot.wvac == digit(glo.w_vac);
    }
    // Where a month has several periods, a vacation that is ending has been counted by an earlier one.
    return glo.w_vac != VacationState::several || slot.wvac != digit(VacationState::returns)
        || tnm.dias_p == month_days;
}

bool VacationVector::vacations_count_31st() const {
    const auto vac31 = keys.text<1>("VAC:DIA31");
    // The concept's key wins over the general setting: a key of "1" refuses the 31st even where
    // glo.vac31 is "2".
    return (vac31.blank() ? Text<1>{glo.vac31} : vac31) == "2";
}

// The day that a long month adds to a count that ends with it.
int VacationVector::verificadia31(Day last) const {
    // A period that ends before the month does gets no extra day, since the 31st belongs to the
    // one that closes the month.
    return counts_31st_ && glo.f_final == glo.f_f && vosk::o_lastday(last) > month_days ? 1 : 0;
}

}  // namespace kavro::social_security

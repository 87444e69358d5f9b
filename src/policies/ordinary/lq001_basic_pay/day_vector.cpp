// Counting on the day vector. Its slots are real dates: a 31st counts, and February has only its own days.

#include <algorithm>
#include <array>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/leave.hpp"
#include "shared/vacation.hpp"
#include "vosk/calendar.hpp"

namespace kavro::ordinary::basic_pay {

void DayCounter::prepare() {
    if (keys.text<4>("CtlFReg_R").is("S")) first_day_back_ = glo.f_reg_r;

    std::array<Day, day_vector_size> fechasborradas{};  // for each slot, the date that some segment leaves out
    if (glo.w_vac == VacationState::several) {
        for (const VacationSegment& segment : ctx.gloqvac) {
            for (std::size_t slot = 0; slot < day_vector_size; ++slot) {
                const DaySlot& day = segment.vectorfecha[slot];
                if (tracing_each_day())
                    trace(" EN CICLO PARA  blAnquear GLOQVAC# ", segment.vac.cns, " Fecha ", day.fecha);
                if (!is_left_out(segment, day)) continue;
                fechasborradas[slot] = day.fecha;
                trace(" BLANQUEA por ESTADO ", segment.w_vac, " GLOQVAC:Fecha[VEFC#] ", day.fecha);
            }
        }
    }

    ctx.vectorfecha = ctx.gloqvac.empty() ? DayVector{} : ctx.gloqvac.front().vectorfecha;
    for (std::size_t slot = 0; slot < day_vector_size; ++slot) {
        DaySlot& day = ctx.vectorfecha[slot];
        if (day.fecha == fechasborradas[slot]) day = DaySlot{};
        if (tracing_each_day()) trace("EN CICLO ASIGNAR GLOQVAC# ", 1, " VEFC# ", slot + 1, " Fecha ", day.fecha);
    }
}

// Days that are not marked as vacation, and yet are not this period's to pay: those inside a vacation that is already
// paid, and those that follow both a special period and its departure.
bool DayCounter::is_left_out(const VacationSegment& segment, const DaySlot& slot) const {
    const VacRow& vac = segment.vac;
    if (!slot.fecha || slot.fecha < vac.f_sal_r || !slot.vacaciones.blank()) return false;
    switch (segment.w_vac) {
        case VacationState::returns: return slot.fecha < vac.f_reg_r;
        case VacationState::away: return is_ordinary_period() && slot.fecha < vac.f_reg_r;
        case VacationState::leaves: return !is_ordinary_period() && slot.fecha > std::max(vac.f_sal_r, glo.f_final);
        default: return false;
    }
}

void DayCounter::contar_vfec(Span window) {
    trace("");
    trace("  --CONTAR_VFEC VEFC_INI$ ", window.from, " VEFC_FIN$ ", window.to, " GLO:w_hrs ", glo.w_hrs);

    // An employee who is away, and was paid up to his departure, uses up the period's days without pay.
    const bool paid_ahead = glo.w_vac == VacationState::away && glo.bas_pen_v == "N";
    for (DaySlot& slot : ctx.vectorfecha) {
        const Day day = slot.fecha;
        if (!day) continue;
        if (tracing_each_day())
            trace("  CONTAR_VFEC Fecha ", day, " Normal ", slot.normal, " Vacaciones ", slot.vacaciones);
        if (!slot.is_worked()) continue;

        if (is_unpaid_rest_day_ahead(day)) {
            slot.fecha = Day{};
            continue;
        }
        if (!window.holds(day) || (paid_ahead && day < glo.f_inicial)) continue;
        slot.fecha = Day{};
        if (paid_ahead || (glo.w_vac == VacationState::returns && day < first_day_back_)) continue;

        glo.w_hrs += sheet.hrsdia;
        if (tracing_each_day()) {
            trace("  CONTAR_VFEC antes del fin Fecha[VEFC#] ", day, " VEFC_INI$ ", window.from, " VEFC_FIN$ ",
                  window.to, " VEFC# ", &slot - ctx.vectorfecha.data() + 1, " GLO:W_VAC ", glo.w_vac, " GLO:w_hrs ",
                  glo.w_hrs);
        }
    }
    trace("---- FIN CONTAR_VFEC GLO:w_hrs ", glo.w_hrs);
}

// A Sunday or holiday that this concept does not pay, beyond the period. Those inside it are subtracted elsewhere.
bool DayCounter::is_unpaid_rest_day_ahead(Day day) const {
    if (glo.w_vac != VacationState::leaves || day <= glo.f_final) return false;
    const auto type = vosk::o_tomtip(ctx, day);
    return (type == "D" && sheet.pm2ps1 == "D") || (type == "F" && sheet.pm1ps1 == "F");
}

double DayCounter::contar_vfecdisfrutados(Span window) {
    trace("  Contar_VfecDisfrutados VEFC_INI$ ", window.from, " VEFC_FIN$ ", window.to, " GLO:w_hrs ", glo.w_hrs);
    double hours = 0;
    for (DaySlot& slot : ctx.vectorfecha) {
        if (!slot.fecha || !slot.is_vacation() || !window.holds(slot.fecha)) continue;
        hours += sheet.hrsdia;
        slot.fecha = Day{};
    }
    trace("  FIN Contar_VfecDisfrutados GLO:w_hrs ", glo.w_hrs);
    return hours;
}

bool DayCounter::has_working_day(Span window) const {
    return std::ranges::any_of(ctx.vectorfecha,
                               [&](const DaySlot& slot) { return slot.is_worked() && window.holds(slot.fecha); });
}

}  // namespace kavro::ordinary::basic_pay

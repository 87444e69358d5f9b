/*
 * Finds the leave that falls on given days and uses it to decide how many hours of a 31st come out
 * of a base. The control checks its key, then counts absences, incapacities and vacations on the
 * period's last day; one day of any kind leaves nothing to take out. Vacation days are counted row
 * by row, and the counter object remembers that February was considered, so a later call on it can
 * give a lower result.
 */
#include "policies/common/day31_control.hpp"
#include "shared/rows.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

#include <tuple>
#include <utility>
#include "policies/common/keys.hpp"

KAVRO_KEYS_READ_HERE(day31_control);

namespace kavro {

int VacationDayCount::vac_esp(Span span, std::string_view day_type) {
    int days = 0;
    const VacRow* first_earned = nullptr;
    for (const VacRow& vac : rows_of<VacRow>(ctx)) {
        if (vac.estado.blank() || vac.f_reg_r < span.from || vac.f_sal_r > span.to) continue;
        // The last vacation day is the one before the return: leaving on the 10th and returning on
        // the 15th gives the 10th to the 14th, five days, before the span cuts them.
        for (const Day day : span.within({vac.f_sal_r, vac.f_reg_r - 1})) {
            if (skips_31st_ && day.day() == 31) continue;
            if (is_blank(day_type) || vosk::o_tomtip(ctx, day) == day_type) ++days;
        }
        // February is judged on the row with the lowest year and number, which need not be the
        // earliest departure.
        if (first_earned == nullptr || std::tie(vac.ano, vac.cns) < std::tie(first_earned->ano, first_earned->cns)) {
            first_earned = &vac;
        }
    }
    if (first_earned == nullptr) return 0;

    const int february = manejofebrerovac(first_earned->f_sal_r, first_earned->f_reg_r);
    trace(" wDiaVac# ", days + february, " wTtlV# ", days, " loc:ptipDia ", day_type, " sumdiasVAC# ", february);
    return days + february;
}

int VacationDayCount::manejofebrerovac(Day leaves, Day returns) {
    // The flag is set before any other test, so a first call that returns 0 also uses up the
    // object's one chance.
    if (std::exchange(february_considered_, true) || glo.f_inicial.month() != 2) return 0;
    if (keys.text<4>("RestaDiasVacFeb").is("", "N") || !nom.calendario.is("C")) return 0;
    return Span{leaves, returns}.holds(glo.f_inicial.last_of_month()) ? days_february_lacks(glo.f_inicial) : 0;
}

double hours_of_worked_31st(const Routine& owner, double factor, std::string_view tipcld) {
    const Day last = owner.glo.f_final;
    if (last.day() != 31 || last < owner.glo.f_inicial) return 0;

    const double hours_a_day = owner.tnm.hrs_dia * factor;
    const int absence = std::max(0, whole(divide(vosk::o_rstaus(owner.ctx, last, last, {}), hours_a_day)));
    const int incapacity = vosk::o_rstinc(owner.ctx, last, last, {});
    const int vacation = VacationDayCount{owner, tipcld}.vac_esp({last, last});
    owner.trace(" FECHA31$ ", last, " wDiaAus# ", absence, " wDiaInc# ", incapacity, " wDiaVac# ", vacation);
    return absence + incapacity + vacation > 0 ? 0 : hours_a_day;
}

double ctroldia31(const Routine& owner, double factor, std::string_view tipcld) {
    return owner.keys.text<4>("CtrolDia31") == "S" ? hours_of_worked_31st(owner, factor, tipcld) : 0;
}

}  // namespace kavro

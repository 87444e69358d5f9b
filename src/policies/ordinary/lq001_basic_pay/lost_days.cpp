// A paid rest day is earned by working the week before it. An absence forfeits it: as many days as were missed.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

// The concept that shows the forfeited hours on the payslip.
Text<4> lost_day_concept(const Step& step) { return step.keys.text<4>("CptDiaRestar"); }

}  // namespace

void pierdedias(const Step& step) {
    const auto rest_day_type = step.keys.text<1>("DiaRestar");
    if (rest_day_type.blank() || lost_day_concept(step).blank()) return;

    // A week starts after the last rest day, but not before the period; with RestarPorDia it is always seven days.
    const bool seven_days = step.keys.text<4>("RestarPorDia").is("S");
    Day week_start = step.glo.f_inicial;
    for (const Day day : step.period()) {
        if (!vosk::o_tomtip(step.ctx, day).is(rest_day_type)) continue;
        const double missed = vosk::o_ausebas(step.ctx, "", seven_days ? day - 6 : week_start, day);
        if (missed > 0) step.sheet.w_hrs_bas += step.sheet.qdiasd.emplace_back(missed * step.sheet.hrsdia);
        week_start = day + 1;
    }
}

void generadiasperdidos(const Step& step) {
    for (const double hours : step.sheet.qdiasd) {
        step.glo.w_vlr_liq = 0;
        step.glo.w_hrs_liq = hours;
        o_mvtliq_(step, lost_day_concept(step));
    }
}

}  // namespace kavro::ordinary::basic_pay

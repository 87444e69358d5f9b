// An absence lowers the pay, but its days still contribute, on the base reported for the month before.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::social_security {

double baseausentismo_ibc(const Step& step) {
    if (!step.keys.text<5>("Val_APE_IBC").is("S")) return 0;
    Worksheet& sheet = step.sheet;

    // No earlier period stored this value, so each one values the absences from the first of the month.
    const Span window{std::min(step.glo.f_i, step.glo.f_inicial), step.glo.f_final};
    const double as_reported = vosk::o_ausenibc(step.ctx, window.from, window.to, sheet.affiliation.servicio);

    // A reported base is already net of the prestational factor, which is about to be taken off the whole base.
    step.default_vlr_1(statute::integral_prestational_factor(step.glo.f_final));
    const double value = has_integral_salary(step.ctx) ? grossed_up(as_reported, sheet.vlr_1) : as_reported;
    step.trace(" Ausencias del ", window.from, " al ", window.to, " al IBC ", as_reported, " Vlr_1 ", sheet.vlr_1,
               " w_valoresAPEIbc$ ", value);

    sheet.bscvac_vect = vacation_search(step.keys.text<4>("BscVac_vect"));
    if (value > 0 && is_any_of(sheet.bscvac_vect, VacationSearch::month_by_month, VacationSearch::paid_now)) {
        sheet.absences = {value, step.to_days(step.buscar_base(step.keys.grouping("AgrApeIBC"), Total::hours))};
    }
    return value;
}

}  // namespace kavro::social_security

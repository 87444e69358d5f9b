// The paid rest that the hours worked earn.

#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

Span rest_span(const Formula& f) {
    Span span = f.keys.text<4>("TipDias").is("P") ? f.period() : f.month();
    if (f.keys.text<4>("Pag31").is("S") && (span.to + 1).day() == 31) ++span.to;
    return span;
}

// DIAS_LAB: the days of the types in TiposdeDias. A type that is given twice counts twice.
int dias_lab(const Formula& f, Span span) {
    const auto day_types = f.keys.text<12>("TiposdeDias");
    int days = 0;
    for (const Day day : span) {
        const Text<1> type = vosk::o_tomtip(f.ctx, day);
        for (std::string_view rest = day_types; !rest.empty(); rest = after(rest, 1)) {
            if (is_set_to(left(rest, 1), type)) ++days;
        }
    }
    return days;
}

}  // namespace

// COM: a working day has FACTOR hours, and the span's other hours are rest. Each hour paid earns its share of them.
Outcome BaseMethods::rest_hours() {
    const double working_day = keys.number("FACTOR") / 100;
    if (working_day <= 0) return no_result;

    const Span span = rest_span(*this);
    const double factor = vosk::o_factor(ctx);
    const double total = keys.text<4>("CtrolHrsMes") == "S" ? statute::hours_of_a_month(glo.f_final)
                                                            : tnm.hrs_dia * factor * span.days();
    const double working = working_day * positive_or(factor, 1) * dias_lab(*this, span);
    trace(" Horas Totales ", total, " Horas Laborables ", working);

    const double hours = divide(to_date(agrup_cpt_ac, span, Total::hours) * (total - working), working);
    return Base{hours * glo.w_salh_act, hours};
}

}  // namespace kavro::formula

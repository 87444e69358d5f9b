// Totals of a grouping over the month: this period's movements, and what the earlier periods paid.

#include "policies/common/alias_totals.hpp"
#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {

// Only a person's main record adds up his aliases.
bool Step::counts_aliases() const {
    return !ctx.qalias.empty() && emp.idempleadoor.blank() && keys.text<4>("BaseAlias").is("S");
}

// Aliases come on top of the person's own movements only when counts_aliases() holds; otherwise
// their total isn't even looked up.
double Step::current_part(const Text<4>& grouping, Total mode) const {
    const double own = vosk::o_baselq(ctx, grouping, mode);
    return counts_aliases() ? own + baselqalias(ctx, trace, grouping, mode) : own;
}

double Step::earlier_part(const Text<4>& grouping, Total mode) const { return paid_between(grouping, month(), mode); }

// Whatever the span, the aliases count from the first of the month to the start of the period.
double Step::paid_between(const Text<4>& grouping, Span span, Total mode) const {
    const double own = vosk::o_salpro(ctx, grouping, span.from, span.to, mode);
    return counts_aliases() ? own + salproalias(ctx, trace, grouping, glo.f_inicial, mode) : own;
}

// A blank grouping counts as zero here, before any look-up. The day passed in ends only the
// person's own earlier payments, since paid_between gives the aliases a span of their own.
double Step::month_total(const Text<4>& grouping, Day until) const {
    if (grouping.blank()) return 0;
    const double current = current_part(grouping);
    const bool with_earlier = has_earlier_periods(glo) || buscames();
    const double earlier = with_earlier ? paid_between(grouping, {glo.f_i, until}, Total::values) : 0;
    trace(" Agrupacion ", grouping, " Actual ", current, " Anterior ", earlier);
    return current + earlier;
}

// Leaves the aliases out even for a main record, unlike month_total, so the two can differ for the
// same grouping.
double Step::own_total(const Text<4>& grouping, Total mode, bool with_earlier) const {
    const double current = vosk::o_baselq(ctx, grouping, mode);
    const double earlier = with_earlier ? vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f, mode) : 0;
    trace(" Agrupacion ", grouping, " Tipo ", mode, " Actual ", current, " Anterior ", earlier);
    return current + earlier;
}

// Earlier periods count here only if adds_earlier_periods() holds; buscames() alone, which is
// enough for month_total and tomahrsbasemlq, does not bring them in.
double Step::buscar_base(const Text<4>& grouping, Total mode) const {
    return own_total(grouping, mode, adds_earlier_periods());
}

double Step::tomahrsbasemlq() const {
    const Text<4> grouping = keys.grouping("Agrup_Cpt_BH");
    const double current = current_part(grouping, Total::hours);
    const double earlier = adds_earlier_periods() || buscames() ? earlier_part(grouping, Total::hours) : 0;
    trace(" Agrup_Cpt_BH ", grouping, " Horas Actuales ", current, " Horas Anteriores ", earlier);
    // Each part is cut at zero before the sum, so a negative total on one side can't consume the
    // other's hours: -16 current and 80 earlier give 80 hours, not 64.
    return to_days(std::max(current, 0.0) + std::max(earlier, 0.0));
}

}  // namespace kavro::social_security

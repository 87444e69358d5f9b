// Bases on a guaranteed minimum, ValorMin for each period, which is owed in proportion to the real days worked.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::formula {
namespace {

// Without the key, the period's salary is the minimum.
double valormin(const Formula& f) {
    return positive_or(f.keys.number("ValorMin") / 100, f.salary_of(f.period_hours()));
}

// DIASLABPRD: the part of a span's amount that its hours worked earn; nothing when the span has no hours.
std::optional<double> diaslabprd(const Formula& f, double amount, Span span) {
    const auto day_types = f.keys.text<12>("DiasLab");
    const double worked =
        vosk::o_diaslbnet(f.ctx, span.from, span.to, day_types.blank() ? "T" : day_types.view()) * f.tnm.hrs_dia;
    const int hours = whole(span.days() * f.tnm.hrs_dia);
    f.trace(" Valor Minimo ", amount, " Horas Laboradas ", worked, " de ", hours);
    if (hours <= 0) return std::nullopt;
    return denoised(amount / hours * worked);
}

// CONTROL_DIAS: what the pay of CptoPago lacks to reach the minimum of a span, in whole units; negative above it.
double control_dias(const Formula& f, Span span) {
    const double of_period = valormin(f);
    if (of_period <= 0) return 0;
    const auto minimum = diaslabprd(f, divide(of_period, f.period().days()) * span.days(), span);
    if (!minimum) return 0;
    return denoised(truncated(*minimum) - f.to_date(f.keys.grouping("CptoPago"), span));
}

// DISTRIBUIR_CPTOS: the first concept covers the shortfall, even one of 0, and the other two share what is left.
void distribuir_cptos(const Formula& f, double value, double shortfall) {
    f.post_to(f.target("OtroCpt", "TipoCpt"), std::min(value, shortfall));
    if (value <= shortfall) return;

    const double rest = value - shortfall;
    const double half = round_to(rest / 2, 1);
    f.post_to(f.target("OtroCpt2", "TipoCpt2"), half);
    f.post_to(f.target("OtroCpt3", "TipoCpt3"), round_to(rest - half, 1));
}

}  // namespace

// DB
Outcome BaseMethods::reported_up_to_minimum() {
    const double value = reported(agrup_cpt_ac);
    if (value <= 0) return no_result;
    const auto minimum = diaslabprd(*this, valormin(*this), period());
    if (!minimum) return no_result;
    return Base{std::min(value, round_to(*minimum, 1))};
}

// DBO: the reported value goes to three other concepts, unless the pay is above the minimum already.
Outcome BaseMethods::reported_split_at_minimum() {
    const double value = reported(agrup_cpt_ac);
    if (value <= 0) return no_result;
    const double shortfall = control_dias(*this, period());
    if (shortfall < 0) return no_result;

    distribuir_cptos(*this, value, shortfall);
    return Base{};
}

// AMD
Outcome BaseMethods::shortfall_to_month_minimum() {
    const double shortfall = control_dias(*this, month());
    if (shortfall <= 0) return no_result;
    return Base{shortfall};
}

}  // namespace kavro::formula

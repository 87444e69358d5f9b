/*
 * Looks up the seniority row for a span of service, and separately converts a row's figure into
 * value and hours according to its kind. The caller picks the figure and kind, so the two steps
 * share no state.
 */
#include "policies/vacation/seniority_row.hpp"

#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/declarations.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/averages.hpp"

namespace kavro::vacation {

const TagRow* seniority_row(Context& ctx, std::string_view seniority_class, Span service, int days_per_year) {
    // o_tbantg is given no class, so the class goes through this register, which gets its old
    // value back on return.
    const Restore of_this_class{ctx.glo.clase_antg, Text<2>{seniority_class}};
    return vosk::o_tbantg(ctx, service.to, service.from, days_per_year);
}

std::optional<SeniorityPay> seniority_pay(const Context& ctx, const Text<4>& kind, double figure,
                                          const SeniorityBase& base) {
    // The hours read every figure as days, even one that is money or a percentage of a month.
    const auto pay = [&](double units, double unit_value) {
        return SeniorityPay{units * unit_value, units * ctx.tnm.hrs_dia};
    };
    const double fraction = figure / 100;
    const double of_a_day = base.hourly * ctx.tnm.hrs_dia;
    const double of_a_period = base.hourly * hours_of_a_period(ctx);

    if (kind.is("V")) return pay(figure, 1);
    if (kind.is("P")) return pay(fraction, of_a_period);
    if (kind.is("D")) return pay(figure, of_a_day);
    if (kind.is("M")) return pay(fraction, base.hourly * ctx.tnm.hors_por_mes);
    if (kind.is("F")) return pay(fraction * base.share_paid, of_a_day);
    // A figure of 50 with half the days taken pays 0.25 of a period's salary, and 2 hours on an
    // 8-hour day.
    if (kind.is("E")) return pay(fraction * base.share_taken, of_a_period);
    if (kind.is("CS")) return pay(figure * base.share_paid, of_a_day);
    return std::nullopt;
}

}  // namespace kavro::vacation

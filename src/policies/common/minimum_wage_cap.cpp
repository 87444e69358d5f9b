/*
 * Computes a limit as a monthly minimum wage times a count, both chosen by the concept's keys. A
 * word selects one of three amounts on the system record, and the traced overload takes its result
 * from the silent one, so the two cannot differ.
 */
#include "policies/common/minimum_wage_cap.hpp"

#include "policies/common/keys.hpp"
#include "shared/keys.hpp"
#include "shared/tables/system_record.hpp"

KAVRO_KEYS_READ_HERE(minimum_wage_cap);

namespace kavro {

std::optional<double> minimum_wage(const Context& ctx, std::string_view salarios_tope) {
    const Text<20> word = salarios_tope;
    if (word.is("Convencional")) return ctx.vsy.sal_min_conv;
    if (word.is("Legal")) return ctx.vsy.sal_min_lega;
    if (word.is("Empresa")) return ctx.vsy.sal_min_empr;
    return std::nullopt;
}

double count_of_minimum_wages(Context& ctx, WageCount reading) {
    const Keys keys{ctx};
    const bool in_hundredths = reading.divnsaltope && keys.text<4>("DivNSalTope") == "S";
    // An NSalTope of 250 gives 2.5 in hundredths and 250 otherwise. The fallback is chosen after
    // the division, so it is not scaled.
    return positive_or(keys.number("NSalTope") / (in_hundredths ? 100 : 1), reading.fallback);
}

double tope_salarios(Context& ctx) {
    // The default reading applies here: DivNSalTope is not consulted, and a count of 0 or less
    // becomes 1.
    return minimum_wage(ctx, Keys{ctx}.raw("SalariosTope")).value_or(0) * count_of_minimum_wages(ctx);
}

double tope_salarios(Context& ctx, const Tracer& trace) {
    const double limit = tope_salarios(ctx);
    if (!trace.on()) return limit;

    const auto word = Keys{ctx}.text<20>("SalariosTope");
    if (!word.blank()) {
        trace("Tope Minimo por SalariosTope  ", word, " Valor ", limit, " Numero de veces ",
              count_of_minimum_wages(ctx));
    }
    return limit;
}

}  // namespace kavro

/*
 * Reads the counting parameters strictly, puts the default in place of a value that is no count
 * and tells the report of it, builds keys that end in the payroll's type and class, and copies
 * three parameters to the shared variables.
 */
#include "run/settings.hpp"

#include "runtime/sql/database.hpp"

#include <charconv>
#include "run/keys.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {

// Blank is a parameter that is not set, and so takes its default without a word.
std::optional<int> count_in(std::string_view value) {
    // from_chars skips no leading blanks, so they go first: "  30" is read as 30.
    value = trimmed(value);
    while (value.starts_with(' ')) value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    int count = 0;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // from_chars stops at the first character that is no digit, so "12x" would pass as 12 but for
    // the test of stop; "0", "-5" and a number too large for int give nothing either.
    if (error != std::errc{} || stop != value.data() + value.size() || count < 1) return std::nullopt;
    return count;
}

int fallback_of(const Context& ctx, const Count& setting) {
    return setting.fallback > 0 ? setting.fallback : ctx.db.employees_per_block();
}

void report_unusable_counts(Context& ctx) {
    for (const Count& setting : {limite_web, bloque_emp, bloque_filas}) {
        const std::string_view value = leervsv(ctx, setting.key);
        if (is_blank(value) || count_in(value)) continue;
        ctx.report.note(Undone::unusable_setting, joined(setting.key.name(), " holds \"", trimmed(value),
                                                         "\", which is not a whole number of at least 1; the run took ",
                                                         fallback_of(ctx, setting)));
    }
}

std::string_view Settings::of_payroll(PayrollKeyPrefix prefix, std::string_view fallback) const {
    return text(SystemKey::named(joined(prefix.name, ctx_->glo.tipo_nom, ctx_->glo.clase_nom)), fallback);
}

void Settings::publish(RunVariables& variables) const {
    variables.vac31 = text("VAC:DIA31");
    variables.verificavac = text("Liq:VerificaVac");
    variables.cpagpervac = text("liq:CPagPerVAC", "N");
}

}  // namespace kavro::run

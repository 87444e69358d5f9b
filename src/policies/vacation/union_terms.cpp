/*
 * Decides whether a service bonus applies in the period and reads its terms from the keys of the
 * employee's union relation. A mismatch of relation yields no terms at all rather than default
 * ones, so callers must test the optional before they use it.
 */
#include "policies/vacation/union_terms.hpp"
#include "policies/vacation/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(union_terms);

namespace kavro::vacation {

bool is_bonus_period(const Policy& policy) {
    return policy.passes_conditioner() && !is_blank(vosk::leercndprd(policy.ctx, policy.n_con_per));
}

std::optional<UnionTerms> union_terms(const Routine& policy, UnionKeyFormat format) {
    const Keys keys = policy.keys.by_union_relation();
    if (policy.emp.rel_sindical != left(keys.raw("Rel_Sindical"), format.relation_width)) {
        vosk::o_creamg(policy.ctx, "Sin Relacion Sindical Bonificacion no Generada");
        return std::nullopt;
    }
    // Dates are stored in the keys as whole day numbers. Dias_Pag is scaled, then rounded to four
    // decimals: 1550 with a scale of 100 gives 15.5.
    return UnionTerms{.f_referencia = Day{keys.whole("F_Referencia")},
                      .f_top_pag = Day{keys.whole("F_Top_Pag")},
                      .f_top_acm = Day{keys.whole("F_Top_Acm")},
                      .dias_pag = round_to(keys.number("Dias_Pag") / format.dias_pag_scale, 0.0001),
                      .dias_minimos = keys.whole("Dias_Minimos"),
                      .dias_chg_sal = keys.whole("Dias_Chg_Sal"),
                      .tipo_sal = keys.text<1>("Tipo_Sal")};
}

bool has_fixed_term(Context& ctx) {
    const CtbRow* contract =
        find_row(all_rows<CtbRow>(ctx), [&](const CtbRow& row) { return row.tp_contr == ctx.emp.tp_contr; });
    // A contract type with no row counts as not fixed-term.
    return contract != nullptr && contract->fijo == "S";
}

}  // namespace kavro::vacation

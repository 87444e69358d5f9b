// The terms of a service bonus that are agreed for each union relation: the keys of kind "RS".
#pragma once

#include <cstddef>
#include <optional>

#include "policies/policy.hpp"

namespace kavro::vacation {

struct UnionTerms {
    Day f_referencia{};    // first day of the bonus window
    Day f_top_pag{};       // last day of the days worked
    Day f_top_acm{};       // last day of the average
    double dias_pag = 0;   // days of salary that a full window pays
    int dias_minimos = 0;  // fewest days worked that earn the bonus
    int dias_chg_sal = 0;  // days for which a salary change counts as recent
    Text<1> tipo_sal{};    // "B": the basic salary; "M": the higher of basic and average; else the average
};

// Where LQ004 and LQ079 read the same keys differently.
struct UnionKeyFormat {
    std::size_t relation_width;  // characters kept of Rel_Sindical; a longer union code never matches
    double dias_pag_scale;       // what Dias_Pag is divided by
};

// These bonuses are paid only in a period that has the concept's conditioner set, so never without one.
bool is_bonus_period(const Policy& policy);

// The terms of the employee's relation. When it has none, that is recorded for the payroll user.
std::optional<UnionTerms> union_terms(const Routine& policy, UnionKeyFormat format);

// A fixed-term contract earns the bonus however few its days.
bool has_fixed_term(Context& ctx);

}  // namespace kavro::vacation

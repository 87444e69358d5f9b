// What the five contribution policies have in common.
//
// A contribution is owed on the base of the whole month. Each period works out the month's contribution so far and
// stores what the earlier periods have not deducted yet; when they have deducted too much, the difference is refunded.
#pragma once

#include <optional>
#include <string_view>

#include "policies/common/integral_salary.hpp"
#include "policies/common/wanted_affiliation.hpp"
#include "policies/policy.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::social_security {

// Whether the key ForzVConPer has RestVac decide when the conditioner fails. It does only around a vacation.
bool vacation_rule_is_forced(const Routine& policy);

// The rates of a range row or an affiliation, in percent.
struct Rates {
    double total = 0;
    double solidarity = 0;   // the part of a fund's rate that goes to its solidarity account
    double subsistence = 0;  // the part that goes to its subsistence account

    double on(double base) const { return total * base / 100; }
};

// A rate as it is stored, over the key Vlr_2. That is 100 unless set, so a stored 400 is 4 %.
double rate_in_percent(double stored, double vlr_2);

// The rates of the concept's range table for a value; none when no row holds it.
std::optional<Rates> table_rates(Context& ctx, double value, double vlr_2);

// An amount in legal minimum wages; the amount itself when the system has no minimum wage.
double in_minimum_wages(double amount, double minimum_wage);

// The part of an amount that contributes: all of it, or for an integral salary all but Vlr_1 percent.
double salary_share(const Context& ctx, double amount, double vlr_1);

// The amount of which that is left once Vlr_1 percent is taken off.
double grossed_up(double share, double vlr_1);

// What a monthly amount comes to in so many days, and the other way round.
double prorated(const TnmRow& tnm, double monthly, double days);
double projected(const TnmRow& tnm, double amount, double days);

// Whether earlier periods of the month have been paid.
inline bool has_earlier_periods(const Globals& glo) { return glo.f_i < glo.f_inicial; }

// Adds the month's contribution to the result, from which what the month has paid is already subtracted.
void add_contribution(Globals& glo, double amount);

// How the message about a refund is worded.
enum class RefundMessage { with_concept, aligned, plain };

// Turns a negative result into an earning of the concept Campo_2, which the concept row then keeps. Without that key
// it records a message instead, and gives false.
bool refund(const Routine& policy, RefundMessage wording);

}  // namespace kavro::social_security

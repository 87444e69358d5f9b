// Every code of the key TpBase, and its base method.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"

namespace kavro::formula {
namespace {

// Pairs a code with a pointer to member, so that base_of can pick the method from data and run it
// on the formula object it was called on.
struct Method {
    // Written in capitals, because base_of raises the key to upper case before it searches; a code
    // with a small letter would never be matched.
    std::string_view code;
    // The signature takes no arguments: a method finds its input in the keys, rows and registers
    // of the object, and an entry with another signature does not compile.
    Outcome (BaseMethods::*base)();
};

// Sorted by plain character order, which a new entry has to keep. A code comes before the longer
// ones that begin with it, as "AJ" before "AJB", and a digit comes before a letter, as "TIM2"
// before "TIMP".
constexpr Method methods[] = {
    {"A", &BaseMethods::value_from_hours_threshold},
    {"AF", &BaseMethods::payments_between_dates},
    {"AJ", &BaseMethods::paid_up_to_payments},
    {"AJB", &BaseMethods::shortfall_to_monthly_salary},
    {"AJH", &BaseMethods::salary_still_owed},
    {"AJM", &BaseMethods::shortfall_to_minimum_wage},
    {"AJS", &BaseMethods::shortfall_to_hourly_salary},
    {"AJUC", &BaseMethods::paid_against_earned},
    {"AMD", &BaseMethods::shortfall_to_month_minimum},
    {"APA", &BaseMethods::reported_above_salary},
    {"ASOC", &BaseMethods::membership_value},
    {"AUXC", &BaseMethods::guaranteed_hours},
    {"AUXI", &BaseMethods::membership_allowance},
    {"BDM", &BaseMethods::seniority_days_of_two_months},
    {"BM", &BaseMethods::month_with_vacation},
    {"BNS", &BaseMethods::non_salary_excess_with_vacation},
    {"BONO", &BaseMethods::taxable_bonus},
    {"CANT", &BaseMethods::advances_pending},
    {"CES", &BaseMethods::taxable_severance},
    {"COM", &BaseMethods::rest_hours},
    {"COML", &BaseMethods::compensatory_day},
    {"DA", &BaseMethods::reported_less_paid},
    {"DAN", &BaseMethods::advances_taken},
    {"DB", &BaseMethods::reported_up_to_minimum},
    {"DBO", &BaseMethods::reported_split_at_minimum},
    {"DED", &BaseMethods::capped_deductions},
    {"DIF", &BaseMethods::contribution_base_difference},
    {"DIFM", &BaseMethods::excess_over_uvt},
    {"DL", &BaseMethods::working_days},
    {"DPR", &BaseMethods::proportional_sunday},
    {"EMV", &BaseMethods::reported_times_variable},
    {"EXCE", &BaseMethods::exempt_share},
    {"FI", &BaseMethods::equality_factor},
    {"FLE", &BaseMethods::flexible_share_of_membership},
    {"FLEX", &BaseMethods::flexible_share_of_plan},
    {"FOME", &BaseMethods::fund_of_two_memberships},
    {"FOMF", &BaseMethods::matched_fund},
    {"FOMM", &BaseMethods::fund_by_seniority},
    {"FOMR", &BaseMethods::seniority_share_of_salary},
    {"HB", &BaseMethods::current_hours_at_salary},
    {"HS", &BaseMethods::paid_hours_at_salary},
    {"IBCM", &BaseMethods::value_times_days},
    {"INCE", &BaseMethods::hours_at_average_value},
    {"L", &BaseMethods::current_value},
    {"LA", &BaseMethods::current_plus_payments},
    {"MA", &BaseMethods::reported_or_last_month},
    {"MAN", &BaseMethods::increase_over_last_month},
    {"N", &BaseMethods::reported_value},
    {"NB", &BaseMethods::reported_hours_at_salary},
    {"NE", &BaseMethods::current_less_deductions},
    {"NET", &BaseMethods::net_pay},
    {"NH", &BaseMethods::reported_hours},
    {"NH1", &BaseMethods::reported_hours_at_salary_kept},
    {"NL", &BaseMethods::reported_less_current},
    {"NLC", &BaseMethods::hours_of_monthly_base},
    {"NS", &BaseMethods::non_salary_excess},
    {"NV", &BaseMethods::hours_at_fixed_value},
    {"NVF", &BaseMethods::union_hours_at_fixed_value},
    {"PD", &BaseMethods::reported_percentage},
    {"PH", &BaseMethods::proportional_hours},
    {"PP", &BaseMethods::reported_hours_of_month},
    {"PT", &BaseMethods::table_percentage_by_structure_days},
    {"RET", &BaseMethods::largest_withholding},
    {"RETA", &BaseMethods::higher_withholding},
    {"RETF", &BaseMethods::higher_withholding_by_regime},
    {"RETP", &BaseMethods::higher_withholding_by_procedure},
    {"RETR", &BaseMethods::retroactive_raise},
    {"SALP", &BaseMethods::hours_at_average_salary},
    {"SEG", &BaseMethods::shortfall_to_contribution},
    {"SPC", &BaseMethods::comparative_salary},
    {"SPT", &BaseMethods::table_rate_by_recent_pay},
    {"SV", &BaseMethods::table_revaluation},
    {"T", &BaseMethods::table_amount_by_days},
    {"TAG", &BaseMethods::seniority_share_of_reported},
    {"TH", &BaseMethods::table_rate_by_hours},
    {"THM", &BaseMethods::table_amount_by_last_month_hours},
    {"THN", &BaseMethods::table_hours_at_salary},
    {"TIC", &BaseMethods::salary_share_by_level},
    {"TIM2", &BaseMethods::chained_table_value},
    {"TIMP", &BaseMethods::table_value_by_variable},
    {"TS", &BaseMethods::table_rate_by_salary},
    {"VE", &BaseMethods::share_within_years},
    {"VF", &BaseMethods::shortfall_to_fixed_value},
    {"VFN", &BaseMethods::reported_units_less_paid},
    {"VT", &BaseMethods::table_amount_by_salary},
};
// A misplaced entry stops the build here; without this check the binary search could miss a listed
// code, and base_of would quietly run its fallback instead. Equal neighbours still count as
// sorted, so a repeated code compiles, and the search then finds the first of the two.
static_assert(std::ranges::is_sorted(methods, {}, &Method::code), "the methods are searched in order of code");

}  // namespace

// A blank or unlisted code is no error: it runs paid_in_period, which has no entry of its own in
// the table, and nothing is traced about the choice.
Outcome BaseMethods::base_of(const Text<4>& tpbase) {
    const Text<4> code = tpbase.upper();
    const Method* method = std::ranges::lower_bound(methods, code.view(), {}, &Method::code);
    // The search gives the first code that is not below the one asked for, so a hit has still to
    // be confirmed: "AK" lands on "AMD" and is turned away by the comparison. "ZZ" is above them
    // all and gives the end, which must be tested first because it cannot be dereferenced.
    if (method == std::end(methods) || method->code != code.view()) return paid_in_period();
    // The outcome is handed back untouched. When it is empty, liquidar skips both the minimum cap
    // and the operation.
    return (this->*method->base)();
}

}  // namespace kavro::formula

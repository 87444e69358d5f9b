// Private to LQ090, the general formula.
//
// A concept's key TpBase chooses a base method. Its base goes through the minimum cap, is combined with a percentage,
// and is recorded in the mode that the key VlrInformado names. See docs/policies/formula.md.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "policies/formula/keys.hpp"
#include "policies/policy.hpp"
#include "shared/tables/declarations.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq090);

namespace kavro::formula {

using vosk::Total;

// What a base method hands to the operation.
struct Base {
    double value = 0;  // only a value above 0 is paid
    double hours = 0;  // added to the result's hours when the value is paid
};

// Nothing when the method does not apply. What was reported or informed for the concept is recorded all the same.
using Outcome = std::optional<Base>;
inline constexpr std::nullopt_t no_result = std::nullopt;

// A movement of the period as MLQ holds it.
struct StoredMovement {
    Text<4> concepto;     // its concept
    double horas = 0;     // hours
    double valor = 0;     // value
    double base = 0;      // amount on which it was computed
    double por_base = 0;  // rate on that base
};

// Another concept, named by a key, under which an amount is to be recorded.
struct Target {
    std::string_view key;  // the key that names it
    Text<4> code;          // blank when the key is not set
    Text<1> type;
};

// One concept's formula: its common keys, and what the base methods and the recording modes work with.
//
// A method may switch the concept row to another code. Keys read after that are the new code's; those held here stay.
class Formula : public Policy {
public:
    using Policy::Policy;

    Text<1> respetarnvn = keys.text<1>("RespetarNVN");    // what reported and informed novelties do
    Text<4> vlrinformado = keys.text<4>("VlrInformado");  // recording mode
    bool procneg = keys.text<4>("ProcNeg").is("S");       // negative results are recorded too

    Text<4> agrup_cpt_ac = keys.grouping("Agrup_Cpt_AC");  // the base grouping
    Text<4> agrup_cpt_bh = keys.grouping("Agrup_Cpt_BH");  // the grouping of hours
    Text<4> tptope = keys.text<4>("TpTope");               // "M": TopeMin is a minimum to top up to, not a threshold

    double structure_days = 0;  // days that the employee spent in the units that the concept is for
    double hrsvac = 0;          // vacation hours that a method counted; the minimum cap takes them as paid

    // Whether the result in the registers is one to record.
    bool has_result() const { return procneg ? glo.w_vlr_liq != 0 : glo.w_vlr_liq > 0; }

    // Totals of a grouping (totals.cpp).
    double current(std::string_view grouping, Total mode = Total::values) const;          // liquidated so far
    double reported(std::string_view grouping, Total mode = Total::values) const;         // in the period's novelties
    double paid(std::string_view grouping, Span span, Total mode = Total::values) const;  // in closed periods
    double to_date(std::string_view grouping, Span span, Total mode = Total::values) const;  // current and paid
    double month_to_date(std::string_view grouping, Total mode = Total::values) const;

    // The employee's movements of the period in the order stored, pending ones included.
    std::vector<StoredMovement> stored_movements() const;

    Span period() const { return {glo.f_inicial, glo.f_final}; }
    Span month() const { return {glo.f_i, glo.f_f}; }
    Span previous_month() const;
    int year() const { return whole(glo.ano.number()); }
    Day date_key(Key key) const { return Day{keys.whole(key)}; }

    // The calendar by which the concept counts days: its key TipCld, else the payroll's.
    Text<4> tipcld() const;
    // Whether the key FinMes keeps the concept for a later period, the one that closes the month.
    bool waits_for_month_end() const { return keys.text<4>("FinMes") == "S" && glo.f_f != glo.f_final; }
    // MANEJOFEBRERO: the days that a period ending February lacks on the 30-day calendar.
    int manejofebrero() const;

    double salary_of(double hours) const { return denoised(glo.w_salh_act * hours); }
    // The salary of a month and the hours of a period, by the payroll type (totals.cpp).
    double monthly_salary() const;
    double period_hours() const;
    // What is left of an integral salary without its percentage of benefits. Other employees keep the whole amount.
    double without_benefits(double amount, double percent) const;

    // Look-ups (look_ups.cpp).
    Text<10> tablaimp() const { return keys.text<10>("TABLAIMP"); }  // class of the concept's range table
    // The row that holds an amount; null for a blank class too. The label names the amount in the trace of a miss.
    const TimRow* range_row(std::string_view table_class, double amount, std::string_view label) const;
    // The name counts as far as EMV can hold it. Null for a blank one too.
    const EmvRow* employee_variable(const Text<20>& name) const;
    // Makes the employee's membership the current ASE row, which a restriction may read. False, and empty, for none;
    // with a blank code nothing is looked up, and the row stays.
    bool find_membership(std::string_view concept_code, std::string_view association) const;
    // Puts the key Asociacion in the concept row, where the restriction and recording mode "DA" find it.
    void take_association() const { tbc.asociacion = keys.text<4>("Asociacion"); }
    // Whether the keys name a membership: that association, and the concept CptAsociacion.
    bool names_membership() const { return !tbc.asociacion.blank() && !membership_concept().blank(); }
    bool is_member() const { return find_membership(membership_concept(), tbc.asociacion); }
    Text<4> membership_concept() const { return keys.text<4>("CptAsociacion"); }
    double uvt() const { return vosk::leeresso_p(ctx, glo.ano, "UVT"); }

    // Recording under other concepts (postings.cpp).
    Target target(Key code) const;
    Target target(Key code, Key type) const;  // a blank type is the concept row's
    Target refund_target(Key code) const;     // with the opposite type
    // Moves the rest of the concept to the target. False, with nothing changed, when its key is not set.
    bool switch_to(const Target& other) const;
    // Stores an amount at once, without hours or restriction, and drops what the result registers held.
    void post_to(const Target& other, double amount) const;
    // Says, whatever the trace switch, that an amount was lost for want of its concept.
    void report_missing(const Target& other, double amount) const;
    // Turns the concept into its refund CptDev, and a negative balance into the amount to give back. Without that key
    // the balance stays negative, and so unpaid.
    double as_refund(double balance) const;
};

// The base methods, by file under bases/. Their codes are in method_table.cpp.
class BaseMethods : public Formula {
public:
    using Formula::Formula;

    // Runs the method of a TpBase code.
    Outcome base_of(const Text<4>& tpbase);

    // grouping_totals.cpp
    Outcome paid_in_period();
    Outcome current_value();
    Outcome reported_value();
    Outcome reported_hours();
    Outcome working_days();
    Outcome value_from_hours_threshold();
    Outcome reported_hours_at_salary();
    Outcome reported_hours_at_salary_kept();
    Outcome paid_hours_at_salary();
    Outcome current_hours_at_salary();
    Outcome reported_less_current();

    // reported_novelties.cpp
    Outcome reported_percentage();
    Outcome reported_units_less_paid();
    Outcome reported_less_paid();
    Outcome reported_hours_of_month();

    // valued_hours.cpp
    Outcome guaranteed_hours();
    Outcome hours_at_fixed_value();
    Outcome union_hours_at_fixed_value();
    Outcome table_hours_at_salary();

    // salary_adjustments.cpp
    Outcome compensatory_day();
    Outcome hours_at_average_value();
    Outcome shortfall_to_monthly_salary();
    Outcome shortfall_to_hourly_salary();

    // proportional_hours.cpp
    Outcome proportional_hours();
    Outcome proportional_sunday();
    Outcome hours_of_monthly_base();

    // range_tables.cpp
    Outcome table_amount_by_days();
    Outcome table_percentage_by_structure_days();
    Outcome table_rate_by_hours();
    Outcome table_amount_by_last_month_hours();
    Outcome table_rate_by_salary();
    Outcome table_amount_by_salary();
    Outcome table_rate_by_recent_pay();
    Outcome table_revaluation();

    // worker_variables.cpp
    Outcome share_within_years();
    Outcome reported_times_variable();
    Outcome table_value_by_variable();
    Outcome chained_table_value();

    // single_grouping.cpp
    Outcome salary_share_by_level();
    Outcome flexible_share_of_plan();
    Outcome flexible_share_of_membership();
    Outcome value_times_days();
    Outcome excess_over_uvt();

    // seniority_tables.cpp
    Outcome seniority_share_of_reported();
    Outcome seniority_days_of_two_months();
    Outcome seniority_share_of_salary();

    // earlier_payments.cpp
    Outcome paid_up_to_payments();
    Outcome current_plus_payments();
    Outcome reported_or_last_month();
    Outcome payments_between_dates();
    Outcome increase_over_last_month();
    Outcome salary_still_owed();
    Outcome reported_above_salary();
    Outcome shortfall_to_fixed_value();

    // month_caps.cpp
    Outcome capped_deductions();
    Outcome taxable_bonus();
    Outcome exempt_share();

    // net_pay.cpp
    Outcome net_pay();
    Outcome shortfall_to_contribution();
    Outcome current_less_deductions();
    Outcome equality_factor();

    // advance_settlement.cpp
    Outcome advances_taken();
    Outcome advances_pending();
    Outcome paid_against_earned();

    // retroactive_raise.cpp
    Outcome retroactive_raise();

    // minimum_pay.cpp
    Outcome reported_up_to_minimum();
    Outcome reported_split_at_minimum();
    Outcome shortfall_to_month_minimum();

    // rest_hours.cpp
    Outcome rest_hours();

    // vacation_month_base.cpp
    Outcome month_with_vacation();

    // average_salary.cpp
    Outcome hours_at_average_salary();
    Outcome taxable_severance();

    // minimum_wage.cpp
    Outcome shortfall_to_minimum_wage();
    Outcome comparative_salary();

    // non_salary_excess.cpp
    Outcome non_salary_excess();
    Outcome non_salary_excess_with_vacation();
    Outcome contribution_base_difference();

    // withholding_totals.cpp
    Outcome largest_withholding();
    Outcome higher_withholding();
    Outcome higher_withholding_by_procedure();
    Outcome higher_withholding_by_regime();

    // association_funds.cpp
    Outcome fund_of_two_memberships();
    Outcome matched_fund();
    Outcome fund_by_seniority();
    Outcome membership_value();
    Outcome membership_allowance();
};

// PROYECTO: the days of the period in which the employee was in one of the units that the keys name.
double proyecto(const Formula& formula);

// TOPEMIN: the base after the key TopeMin, which is a threshold or a minimum to top up to.
double topemin(const Formula& formula, double base);

// REVPOROFI: the percentage that replaces the concept's for a team leader, not yet divided; 0 for anybody else.
double revporofi(const Formula& formula);

// The storing step: the restriction, then the recording mode.
void record(const Formula& formula);

// AGRUPACION: recording mode "A", which values reported hours at the rates already liquidated.
void agrupacion(const Formula& formula);

}  // namespace kavro::formula

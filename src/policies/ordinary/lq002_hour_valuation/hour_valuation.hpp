// LQ002: values a concept's novelty hours (overtime, night and Sunday surcharges) as hours x hourly base x factors.
//
// The base is the hourly salary or one of the averages. Each row is paid on its own, unless the key LiqIndv asks for
// groups; only groups know absences, labour rates, caps, reliquidation and flexible pay. A row that brings a value is
// paid that value.
#pragma once

#include <optional>
#include <vector>

#include "policies/common/novelty_absences.hpp"
#include "policies/common/novelty_rows.hpp"
#include "policies/ordinary/keys.hpp"
#include "policies/ordinary/ordinary.hpp"
#include "policies/policy.hpp"
#include "shared/tables/declarations.hpp"

KAVRO_KEYS_READ_HERE(lq002);

namespace kavro::ordinary::hour_valuation {

// What an hour is worth before any factor, and what else the method that found it has left.
struct HourlyBase {
    double current = 0;
    double previous = 0;  // before a salary change
    Span window{};        // the paid history that was averaged, which a reliquidation reviews

    // Method "BH" pays an amount of its own in place of the rows.
    std::optional<NoveltyAmount> in_place_of_rows{};
    bool paid_once = false;  // that amount is a grouping's total, so only the first group takes it
};

// Applies the method that the key Promedio names to the hourly salaries. (hourly_bases.cpp)
HourlyBase promedios(const Routine& policy, HourlyBase salaries, double working_day_factor);

// A flexible salary pays only a percentage of the full one; the rest comes as benefits. Both amounts are monthly.
struct FlexibleSalary {
    double agreed = 0;
    double full = 0;
};
FlexibleSalary versalarioflexible(const Routine& policy);

// The rows of the employee's benefit plan. (flexible_pay.cpp)
std::vector<EmpcRow> benefit_plan(Context& ctx);

class HourValuation final : public Policy {
public:
    using Policy::Policy;

    void run(NoveltyRows rows);

private:
    // Hours of a group that are valued at one base.
    struct HoursAtBase {
        double worked = 0;
        double to_pay = 0;  // the same with the shift surcharge
    };

    // What the rows of one cost centre, loan and labour code add up to.
    struct Group {
        NoveltyAmount reported;  // rows that bring their value
        HoursAtBase unsplit;     // the others, when no salary change splits them
        HoursAtBase before_change;
        HoursAtBase after_change;
        double labour_value = 0;
    };

    // A result that waits for the reliquidation.
    struct Queued {
        NoveltyRow row;  // the current novelty when it was computed
        NoveltyAmount amount;
    };

    // flow.cpp
    void apply_working_day();
    bool is_due() const;
    void choose_factors();
    double factores() const;  // the additional factor
    void choose_base();
    void find_salary_change();
    bool is_valued(const NoveltyRow& row) const;
    void tell_if_unpriced(double hours) const;
    Day date_of(const NoveltyRow& row) const;
    double shift_surcharge(const NoveltyRow& row) const;

    // by_row.cpp
    void liquida_ind(NoveltyRows rows);  // a movement for each row
    double value_hours(const NoveltyRow& row) const;

    // by_group.cpp
    void liquida_nvn(NoveltyRows rows);                                   // a movement for each group
    void valoriza(Group& group, const NoveltyRow& row);                   // adds a row to its group
    HoursAtBase& tipo_cambio(Group& group, const NoveltyRow& row) const;  // its side of a salary change
    double calculabor(const NoveltyRow& row) const;                       // its value at the labour rate
    void liq_ccosto(const Group& group);                                  // values, caps and stores a group
    NoveltyAmount value_group(const Group& group) const;
    std::optional<double> buscarsalofi() const;  // the hourly salary of the trade

    // absences.cpp
    NoveltyAmount buscarausprd(const NoveltyRow& row);  // the row less the time off
    double restartiempo(const Text<8>& tipaus) const;   // the hours off in the period
    double pierdedias(double hours_off) const;          // the hours of the lost Sundays

    // caps.cpp
    void tope();                      // applies the limit that the concept names
    void controlesalminimos() const;  // a ceiling in minimum wages
    void topehrsnpag() const;         // no more hours than were built up
    void siguetopehoras();            // the hours above a cap go to another concept
    void pay_by_salary_range();

    // finishing.cpp
    void store();         // the restriction, then the queue or the finish
    void finish();        // the minimum-wage split, the proration and the writer
    void proporcional();  // prorates by the days in the period

    // reliquidation.cpp
    bool reliquidates() const;
    void rev_reliqu();  // stores what the queued groups are owed
    double reliquidated_total(NoveltyAmount queued) const;

    // flexible_pay.cpp
    void flexible();                                              // posts a group's flexible benefits
    double calculacupototal(const FlexibleSalary& salary) const;  // their monthly quota
    double post_flexible(const Text<4>& code, double value);

    // These keys are the concept's own, and hold for what it posts under other concepts too.
    MinimumWageSplit minimum_wage_split_{keys, MinimumWageSplit::Rounding::none};
    Text<4> proporcional_ = keys.text<4>("Proporcional");    // "S": prorate by the days in the period
    Text<5> propdtrv_ = keys.text<5>("PropDTRV");            // "S": the same, in a period split by structure
    Text<4> nopaghrs_ = keys.text<4>("NoPagHrs");            // "S": store no hours
    Text<20> revf_novedad_ = keys.text<20>("RevF_novedad");  // "S": rows are dated on the day they happened
    Text<1> fcambio_ = keys.text<1>("Fcambio");              // how a salary change splits the rows
    Text<1> tipcld_ = keys.text<1>("TipCld");                // calendar; "C" has months of 30 days
    bool searches_absences_ = keys.text<1>("Pm1Ps2") == "R";

    HourlyBase base_;
    Day change_day_;                      // of the salary; none when it does not split the rows
    double payment_factor_ = 0;           // 1.25 for daytime overtime
    double additional_factor_ = 1;        // turns a quantity in other units into hours
    bool whole_period_searched_ = false;  // the absence search has covered the whole period, Sundays included
    bool queues_results_ = false;
    std::vector<Queued> qrel_;  // the reliquidation queue
};

}  // namespace kavro::ordinary::hour_valuation

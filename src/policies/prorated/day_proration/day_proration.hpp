// What associations (LQ012) and benefits (LQ010) share: an amount set for a whole period is paid for the days on which
// the employee was available, that is the ordinary days less absences, incapacities and vacations.
#pragma once

#include "policies/prorated/family_rules.hpp"

namespace kavro::prorated {

// Where the two policies count differently. An association has all but the last of these, and a benefit only that.
struct ProrationRules {
    bool ordinary_days_by_type = false;  // TpOrdinario knows "DH", "DHM" and "C"
    bool pairs_with_vacation = false;    // TipoDiasRest knows "AV" and "IV"
    bool searches_from_entry = false;    // the search follows the entry date (CtrolIng)
    bool spares_incapacities = false;    // the first days of incapacity may be paid (topeInc)
    bool conditioner_restricts = false;  // a failed conditioner goes through the vacation restriction
    bool traces_rows_held = false;       // the trace tells how many absences and incapacities the employee has
};

// What the day search has found.
struct DaysNotPaid {
    double absences = 0;   // days, with their fraction
    int incapacities = 0;  // days
    int vacations = 0;     // days
    int before_entry = 0;  // days of the window before the entry date

    // A fraction of a day's absence is not subtracted.
    int total() const { return whole(absences + incapacities + vacations + before_entry); }
};

class DayProration : public Policy {
protected:
    DayProration(Context& context, ProrationRules rules) : Policy{context}, rules_{rules} {}
    ~DayProration() = default;

    // day_search.cpp

    // Searches the window. Absences and incapacities add to what an earlier search found; vacations start afresh.
    void buscarausvacinc();
    // Adds the window's absences on the days of one type.
    void search_absences(std::string_view type);
    // Counts the period's ordinary days, by TpOrdinario. An unknown code leaves the count as it was.
    void hallarord();

    // conditioner.cpp

    // May widen the window of a concept that has a conditioner, its own or its row's.
    void condicionador();
    // The month review (Revisames "M"): false unless the month has both an earlier payment and days to subtract.
    bool revisames();
    // Whether a concept whose conditioner has failed is liquidated all the same.
    virtual bool restricciovac() = 0;

    // amounts.cpp

    // One period's share of a monthly amount.
    double fijomes(double monthly) const;
    // Splits the result at the concept's average of the run's first cycle: what is above it goes to another concept.
    void verpromedioarit(const Text<4>& cpt_grabado);
    // The hourly salary, a flexible one raised to 100 %. The warning is traced when its percentage is missing.
    double versalflexible(std::string_view warning) const;
    // Combines the computed result with a reported value, which is an amount or a percentage of it (TpReportado).
    void combine_with_reported(double reported);

    Span window;               // the days searched
    DaysNotPaid not_paid;      // what the searches found there
    int ordinary_days = 0;     // the days that a whole amount pays
    int row_conditioner = 0;   // conditioner of the employee's association or benefit row; 0 for none
    Text<4> review;            // Revisames: "M" looks at the month, "MA" at the month before
    Text<4> agrup_pago;        // grouping of what the concept paid earlier in the month
    double paid_in_month = 0;  // its total, once looked up
    bool refund_due = false;   // the month review found days to subtract

private:
    void start_search_at_entry();
    void search_incapacities(std::string_view type);
    int days_of_listed_types() const;
    int days_off_not_yet_subtracted() const;

    ProrationRules rules_;
};

}  // namespace kavro::prorated

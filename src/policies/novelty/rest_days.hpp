// What the policies that pay days by their type have in common: the rest pays and the day-by-day pay.
#pragma once

#include <string_view>

#include "policies/common/novelty_absences.hpp"
#include "policies/policy.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty {

// The days of the ordinary type (VSY.CLASE_DIA) in a span.
int normales(const Routine& policy, Span span);

// Visits the day types that a key lists, one letter each. A letter given twice is visited twice.
template <class Visit>
void for_each_day_type(std::string_view letters, Visit visit) {
    for (; !letters.empty(); letters = after(letters, 1)) {
        const std::string_view letter = left(letters, 1);
        if (!is_blank(letter)) visit(letter);
    }
}

class DayTypePolicy : public Policy {
public:
    explicit DayTypePolicy(Context& context);

protected:
    // Whether the current vacation, or segment, leaves no day of the period to pay.
    bool covers_period() const;

    // Starts the result from the concept's novelties, and notes what they come to.
    void take_novelties();

    // How novelties and computation go together: the key's code, or "C" when ModRep so treats a later departure.
    Text<1> handling(Key key) const;

    // Whether that code, if it is "N", "R" or "C", wants the days computed.
    bool computes_days(const Text<1>& code) const;

    // Hours reported without a value are paid at the rate, less those of the grouping AgrRestarRep.
    void verreportado();

    // Starts the rate as the hourly salary, and reads the base hours. False when they are too few for an average.
    bool start_rate();

    // Makes the rate a grouping's value over the base hours, and gives that value.
    enum class Floor { none, hourly_salary };
    double take_average(std::string_view grouping, Floor floor);

    // The same for the grouping Agrup_Cpt_BA. Without base hours the rate stays.
    void take_average_if_any(Floor floor);

    // The days of a type between the period's end and a later departure, which are paid ahead with the key DiasVac.
    int sumarnopag(std::string_view day_type) const;

    // Whether an absence forfeits a Sunday. However many do, a period loses one.
    bool loses_a_sunday() const;

    double hours_of(std::string_view grouping) const { return vosk::o_baselq(ctx, grouping, vosk::Total::hours); }

    // Makes these the result's hours, at the rate.
    void revalue(double hours);

    // Keeps the share `worked / due` of the result's hours, at the rate.
    void keep_share(double worked, double due) { revalue(divide(worked, due) * glo.w_hrs_liq); }

    // Two ways of taking hours off the result, never below 0: revaluing the rest, or taking off a grouping's value too.
    void subtract_and_revalue(double hours);
    void subtract_with_value(double hours, std::string_view grouping);

    // Records hours that were taken off, without value, under the concept CptNoPag.
    void store_unpaid(double hours) const;

    // Stores a result above 0, whose hours the later concepts find in glo.horas_dfs.
    void store_as_rest();

    Span period() const { return {glo.f_inicial, f_fint_}; }

    Day f_fint_;  // the period's last day, as these policies see it
    bool reported_ = false;
    double reported_value_ = 0;  // informed amounts included
    double reported_hours_ = 0;
    double hrsdia_ = 0;      // the employee's hours a day
    double base_hours_ = 0;  // what an average divides by
    double rate_ = 0;        // value of an hour
    bool revalued_ = false;  // the result no longer holds the value that the novelties gave it
};

}  // namespace kavro::novelty

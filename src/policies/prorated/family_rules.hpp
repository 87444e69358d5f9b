// Small rules that the transport allowances, the associations and the benefits have in common.
#pragma once

#include <cmath>
#include <string_view>

#include "policies/policy.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::prorated {

// Whether the employee's first liquidation is still to come.
bool never_liquidated(const EmpRow& emp);

// The period, or the employee's part of it, and its calendar month.
inline Span period_of(const Globals& glo) { return {glo.f_inicial, glo.f_final}; }
inline Span month_of(const Globals& glo) { return {glo.f_i, glo.f_f}; }

inline Day no_later_than_30th(Day day) { return day.day() == 31 ? day - 1 : day; }

// A day's month without its 31st.
inline Span month_to_30th(Day day) { return {day.first_of_month(), no_later_than_30th(day.last_of_month())}; }

// A number of days that comes from a setting may have a fraction, which reaches one day further back.
inline Day days_before(Day day, double days) { return Day{whole(day.number() - days)}; }

// The day types of the key TiposdeDias, or else the ordinary one. They are counted one by one, so that a letter written
// twice counts twice.
class DayTypes {
public:
    explicit DayTypes(const Routine& owner);

    template <class Step>
    void for_each(Step step) const {
        for (std::string_view rest = letters_; !rest.empty(); rest = after(rest, 1)) {
            if (const std::string_view letter = left(rest, 1); !is_blank(letter)) step(letter);
        }
    }

    std::string_view letters() const { return letters_; }

private:
    Text<12> letters_;
};

// Whether the employee leaves on vacation in the period and is not back by the end of the month.
bool leaves_beyond_month(const Globals& glo);

// A concept that is paid only in some periods looks further back for absences when its key BusIncPrdAnt is "S": over
// the whole month (TipodeDiasInc "M"), or from the start of the last period that has a state.
Span widened_search(const Routine& owner, Span window);

// Whether the employee has a row in a worker grouping with this datum.
bool has_datum(Context& ctx, std::string_view grouping, std::string_view datum);

// What the concept's worker grouping says about the employee. With Pm1Ps1 "I" it lists those who are paid; otherwise
// those who are not. Pm1Ps2 "D" asks for the concept's datum too.
enum class Membership { entitled, not_included, excluded };
Membership membership(const Routine& owner);

// Makes the employee's row for a concept and an association the current ASE row; false, and an empty row, without one.
bool find_association(Context& ctx, const Text<4>& concept_code, const Text<4>& association);

// A value already liquidated in the grouping Agrup_NPag cancels the result, which goes to CptNPag when there is one.
// The concept row then keeps that code.
void inhibit_payment(const Routine& owner);

}  // namespace kavro::prorated

// A month is paid as 30 days, so the hours of a worked 31st are taken out of a base, and a vacation over the end of
// February may count the days that the month lacks.
#pragma once

#include <string_view>

#include "shared/routine.hpp"

namespace kavro {

// Counts vacation days from the vacation table itself, whatever the period's vacation state. One object adds February's
// missing days once at most.
class VacationDayCount : Routine {
public:
    // `tipcld` is the concept's calendar: with "C" a 31st is never a vacation day.
    VacationDayCount(const Routine& owner, std::string_view tipcld) : Routine{owner}, skips_31st_{tipcld == "C"} {}

    // The employee's vacation days of a day type (blank: any) in a span, with February's missing days.
    int vac_esp(Span span, std::string_view day_type = {});

    // The days that February lacks, when the key RestaDiasVacFeb asks for them and this vacation reaches its last day.
    // Only the first vacation asked about can have them.
    int manejofebrerovac(Day leaves, Day returns);

private:
    bool skips_31st_;
    bool february_considered_ = false;
};

// The hours of the period's 31st when it was worked: a day's hours times the working-day factor. 0 when the period has
// no 31st, or an absence, an incapacity or a vacation took it.
double hours_of_worked_31st(const Routine& owner, double factor, std::string_view tipcld);

// The hours that the day-31 control takes out of a base: those, when the key CtrolDia31 is "S".
double ctroldia31(const Routine& owner, double factor, std::string_view tipcld);

}  // namespace kavro

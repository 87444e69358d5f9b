// The keys that describe an average salary to vosk::o_promsal. A policy starts from an empty block and fills what it
// needs: a blank grouping adds nothing, and a date or a number of days left empty takes its default.
#pragma once

#include "runtime/day.hpp"
#include "runtime/text.hpp"

namespace kavro {

struct AverageKeys {
    // What is asked for.
    Text<1> tipo_sal{};  // "B", "H": the basic salary; "M": the greater of basic and average; else the average
    Text<1> clasesal{};  // unit of the answer: "D" a day, "H" an hour, else a month
    Day fechasalario{};  // the basic salary is the one in force on this day
    int diaschgsal = 0;  // a salary change this few days before the end turns the basic into the average

    // The window and what is averaged in it.
    Text<4> agrup_cpt_ba{};  // grouping averaged over the days
    Text<4> agrup_cpt_bh{};  // grouping whose hours, when it has any, divide in place of the days
    Day f_fin{};             // last day
    int diaslrprm = 0;       // length in days
    Text<1> tipcld{};        // "C": the 30-day calendar
    int diasmenos = 0;       // days taken off the end
    Text<1> tipdmenos{};     // "I": f_fin already has them taken off
    double diasause = 0;     // absence days, which do not divide

    // Variable pay, averaged over a window of its own.
    Text<4> agrup_cpt_bsv{};  // its grouping
    Day fechabsv{};           // last day
    int diasbsv = 0;          // length in days
    double factor_bsv = 0;    // multiplies its average; 0 counts as 1

    // An extra grouping, averaged over a window of its own.
    Text<4> ext_agrup{};  // the grouping
    Day extf_fin{};       // last day
    int ext_dias = 0;     // length in days
    double ext_div = 0;   // divides in place of the window's days

    // Monthly additions.
    double por_exceso = 0;  // share of the basic salary, as a fraction
    double vlr_exceso = 0;  // fixed amount
    double vlrsub = 0;      // subsidy
    int var_topsub = 0;     // number of the system variable above which a basic salary gets no subsidy

    // Configured for some concepts, but with no effect on the average.
    Text<4> cptpag{};         // concept being liquidated
    int debug = 0;            // trace level
    Text<4> tipo_prom{};      // type of average
    Text<1> tipproy{};        // type of projection
    int diaspry = 0;          // days projected
    Text<4> agrup_cpt_pry{};  // grouping projected
    Text<1> ext_aplic{};      // switch of the extra grouping
    Text<1> ext_fte{};        // source of the extra grouping
    Day fechaibsv{};          // first day of the variable pay
    Text<4> tipporexc{};      // kind of excess percentage
};

}  // namespace kavro

// Totals of a grouping: the sum, over its CAD rows, of each concept's amount x PORCENT / 100, added when SIGNO is "+"
// and subtracted otherwise. Deductions count as positive amounts. A blank or unknown grouping gives 0.
#pragma once

#include <span>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// What a total adds up (mode 0 is values, mode 1 hours).
enum class Total { values, hours };

// Over the movements of the period so far, pending ones left out. For the employee and period being liquidated these
// are this pass's, whatever glo.qmlq holds; for any other they are read from MLQ.
double o_baselq(Context& ctx, std::string_view grouping, std::string_view employee, Total mode);
double o_baselq(Context& ctx, std::string_view grouping, Total mode = Total::values);

// Over the loaded novelty rows that are reported (operation blank, "7" or "8").
double o_basenv(Context& ctx, std::string_view grouping, Total mode = Total::values);

// The reported hours to subtract from basic pay: o_basenv in hours.
double o_restba(Context& ctx, std::string_view grouping);

// Over the paid history (ACU) dated in the span, of any payroll. The current period is never in it.
double o_salpro(Context& ctx, std::string_view grouping, std::string_view employee, Day from, Day to, Total mode);
double o_salpro(Context& ctx, std::string_view grouping, Day from, Day to, Total mode = Total::values);

// The same as o_salpro; callers use it for the span of one pay period.
double o_salprolq(Context& ctx, std::string_view grouping, std::string_view employee, Day from, Day to, Total mode);
double o_salprolq(Context& ctx, std::string_view grouping, Day from, Day to, Total mode = Total::values);

// Over the employee's MLQ rows of the other periods of the payroll that overlap the span; only those of the loan,
// unless it is blank.
double o_basemlqf(Context& ctx, std::string_view grouping, Day from, Day to, Total mode, std::string_view loan);

// Reads the employee's paid history now. No total needs it: each reads the history on first use.
void o_cargaracu(Context& ctx);

// The columns of an ACU row that the totals read.
struct PaidAmount {
    Text<4> concepto;  // concept
    Day f_p;           // payment date
    double horas = 0;  // hours
    double valor = 0;  // value
};

// An employee's paid history in order of payment date: all of it, or the part dated in a span. Valid until the
// history is asked for again, here or by a total, which may read more of it.
std::span<const PaidAmount> paid_history(Context& ctx, std::string_view employee);
std::span<const PaidAmount> paid_history(Context& ctx, Day from, Day to);

// The CAD rows of a grouping (its code in any case), in order of concept; empty for a blank or unknown one.
std::span<const CadRow> grouping_members(Context& ctx, std::string_view grouping);

// Whether the grouping lists the concept, whatever its sign and percentage.
bool in_grouping(Context& ctx, std::string_view grouping, std::string_view concept_code);

// The place of a concept in the run's queue of concepts (glo.tab_c), from 1; 0 for a code that the queue lacks. A
// movement of the pass keeps it, so that the totals find its share by place rather than by its code.
std::size_t place_in_queue(Context& ctx, std::string_view concept_code);

// What one unit of the concept adds to the grouping's total: 1 for "+" 100 %, -0.5 for "-" 50 %, 0 for a stranger.
double grouping_weight(Context& ctx, std::string_view grouping, std::string_view concept_code);

}  // namespace kavro::vosk

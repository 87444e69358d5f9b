// Vacation restrictions: whether, and for how much, a concept is paid to an employee who is on vacation.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro::restriction {

// RCALL: applies the concept's restriction to its result. It may change the result registers, and it empties glo.string
// when nothing is to be stored.
void rcall(Context& ctx);

// Runs the procedure of one restriction code on the current vacation, outside any restriction call.
void run_procedure(Context& ctx, std::string_view code);

// VLR_NETO: values glo.w_hrs at the concept's rate for the period, into glo.w_vlr and, in whole units, glo.w_vlr_pro.
// Without hours it changes neither.
void vlr_neto(Context& ctx);

// PROPORC: the value of all the vacation days is added when the return is after the period. That of a vacation longer
// than a period replaces the concept's, unless the departure is after the period too.
void proporc(Context& ctx);

// TOTAL: adds the value of the vacation days that fall after the period.
void total(Context& ctx);

}  // namespace kavro::restriction

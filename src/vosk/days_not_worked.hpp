// Absences, incapacities and vacations, counted over a span.
//
// An absence takes consecutive days from its start, each up to the employee's hours a day, until its hours are used up.
// An incapacity takes its first day to its last, and a vacation the departure to the day before the return.
// `types` are day-type letters (see o_tomtip); blank means any type.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro::vosk {

// Absence HOURS on days of those types.
double o_rstaus(Context& ctx, std::string_view employee, Day from, Day to, std::string_view types);
double o_rstaus(Context& ctx, Day from, Day to, std::string_view types);

// The employee's absence hours on days of those types, with the caller's hours a day.
double lqrstaus(Context& ctx, Day from, Day to, std::string_view types, double hours_a_day);

// Incapacity DAYS of those types.
int o_rstinc(Context& ctx, std::string_view employee, Day from, Day to, std::string_view types);
int o_rstinc(Context& ctx, Day from, Day to, std::string_view types);

// DAYS of those types in the vacation now in glo.f_sal_r and f_reg_r; 0 when glo.w_vac is none.
int o_rstvac(Context& ctx, Day from, Day to, std::string_view types);

// The employee's absence days: of the absence types whose concept is in the grouping or, with a blank grouping, of
// those that forfeit the Sunday.
double o_ausebas(Context& ctx, std::string_view grouping, Day from, Day to);

// Whether an absence that forfeits the Sunday takes that day.
bool o_sindom(Context& ctx, std::string_view employee, Day day);
bool o_sindom(Context& ctx, Day day);

// The employee's whole absence days in glo.f_inicial..f_final.
int o_bscaus(Context& ctx);

// The employee's absence days: of the absence types whose concept is in the grouping or, with a blank grouping, of
// those that reduce service time. `kinds` is the key TipAu, and always goes first: blank or "N" gives 0.
double o_revape(Context& ctx, std::string_view kinds, Day from, Day to, std::string_view grouping);

// Net days worked: days of those types ("T" or blank: all) less absences, incapacities and vacations. Days before the
// seniority date count only when the letters hold "P".
double o_diaslbnet(Context& ctx, Day from, Day to, std::string_view types);

// The employee's absence days x the service's daily contribution base of the month before the span; 0 without one.
double o_ausenibc(Context& ctx, Day from, Day to, std::string_view service);

// Read the employee's absences or incapacities now. No count needs it: each reads them on first use.
void o_cargarape(Context& ctx);
void o_cargarine(Context& ctx);

}  // namespace kavro::vosk

// The salary history, working-day factors, currencies and contribution bases.
#pragma once

#include <span>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// Makes the salary row in force on glo.f_final the current HSL row. False, with an empty row, when there is none.
bool o_cnshsl(Context& ctx);

// The employee's salary row in force on a day (the higher CNSHSL on a tie); null when there is none.
const HslRow* salary_row_on(Context& ctx, Day day);
// The same among some salary rows of one employee, in the table's order.
const HslRow* salary_row_on(std::span<const HslRow> rows, Day day);

// Finds the latest salary change after `from` and up to `to` (a hire is none), and sets glo.w_f_cambio and w_salh_ant.
// Without one they are no date and w_salh_act.
void o_chgsal(Context& ctx, Day from, Day to);

// The factor of a working-day type (JOR), or of the employee's; 1 without a row.
double o_factor(Context& ctx, std::string_view working_day_type);
double o_factor(Context& ctx);

// The working-day factor on a day: the share of a full period that the salary row then in force works, else o_factor.
double o_factor_hsl(Context& ctx, std::string_view working_day_type, Day day);

// The factor of a salary template (HSL.CNSEMD); 1 without a row.
double o_fcthsl(Context& ctx, std::string_view cnsemd);

// The hourly amount of a salary template (HSL.CNSEMD); 0 without a row.
double o_salempm(Context& ctx, std::string_view cnsemd);

// An amount in another currency at the latest rate on or before glo.f_final, rounded by the code. A missing rate leaves
// the amount as it is and records a message.
double o_multiplemnd(Context& ctx, double amount, std::string_view from_currency, std::string_view to_currency,
                     std::string_view rounding_code);

// Converts glo.salario from the salary row's currency to the payroll's, and sets glo.tasa.
// True means TROUBLE: the rate is missing, the salary is unchanged and a message was recorded.
bool polsalariomnd(Context& ctx);

// The unit of a contribution base (kinds "D" and "H").
enum class BasePer { day, hour };

// The contribution base reported (AMA) for the day's month, per day or hour; 0 without a row. It leaves that row's fund
// value in glo.qgcig.
double o_ibcama(Context& ctx, std::string_view document, std::string_view entity, std::string_view branch,
                std::string_view service, Day day, BasePer unit);

// The employee's daily base for a service in the day's month, with whichever entity; 0 without a row.
double daily_contribution_base(Context& ctx, std::string_view service, Day day);

// The summed contribution rates, as a fraction, of the employee's affiliations in force of a service type (blank: all).
double o_pctjess(Context& ctx, std::string_view service_type);

}  // namespace kavro::vosk

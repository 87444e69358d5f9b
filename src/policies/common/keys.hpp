// The concept keys that the frame of every policy and the routines that several families share read.
#pragma once

#include "restriction/keys.hpp"
#include "shared/parameters.hpp"

namespace kavro::keys_read_by {

// The social-security rate that a benefit carries.
inline constexpr auto affiliation_percentage = key_names("PorcSS", "TpPorc");

// The control of the 31st and of a vacation over the end of February.
inline constexpr auto day31_control = key_names("CtrolDia31", "RestaDiasVacFeb");

// The salary table of the jobs.
inline constexpr auto job_salary = key_names("Rel_SINDICAL");

// Limits counted in minimum wages.
inline constexpr auto minimum_wage_cap = key_names("DivNSalTope", "NSalTope", "SalariosTope");

// Time that a novelty reports but the employee did not work.
inline constexpr auto novelty_absences = key_names("CptDiaRdom");

// Corrections to a base reported as novelties of other concepts.
inline constexpr auto novelty_adjustment = key_names("AgrNvnAj");

// The frame of every policy: its switches, its period conditioner and its restriction.
inline constexpr auto policy = joined_keys(rcall, key_names("ManejConPer", "Npag", "RestVac"));

// Paying a share of a result, by a table of salary ranges or by the days in the period.
inline constexpr auto proportional_pay = key_names("AjustMin", "PagaDiasFeb", "TablaPorc");

// The weekly Sunday control.
inline constexpr auto sunday_control = key_names("DiashabSem", "diasLabDom", "DiasSem", "HorasCtl", "TipDiaDom");

// The social-security affiliation that a concept asks for.
inline constexpr auto wanted_affiliation = key_names("EssEpr", "EssSrv", "TpPlt");

}  // namespace kavro::keys_read_by

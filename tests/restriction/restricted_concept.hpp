#pragma once

#include "support/payroll.hpp"

namespace kavro::test {

// Concept 1500 is worth 1,200,000 in June 2024, 40,000 a day, under a restriction.
inline Payroll restricted(std::string_view code, const Fields& keys = {}) {
    return monthly_payroll()
        .period("2024", "06")
        .concept_("1500", "LQ018", {{"VALOR", 1'200'000}, {"POL_RESTRIC", code}})
        .key("Turno", "T1")
        .keys(keys);
}

// The same as an instalment of loan P1, of which 10,000,000 are owed.
inline Payroll restricted_loan(std::string_view code, const Fields& keys, const Fields& msp) {
    return monthly_payroll()
        .period("2024", "06")
        .deduction("1500", "LQ002", {{"POL_RESTRIC", code}})
        .keys(keys)
        .novelty("1500", 0, 1'200'000, {{"N_PRESTAMO", "P1"}})
        .row("MSP", {{"N_PRESTAMO", "P1"}, {"CLASE_PRE", "C"}, {"MONTO_T", 12'000'000}, {"ACUM_PAG", 2'000'000}})
        .set("MSP", msp)
        .row("CMP", {{"CLASE_PRE", "C"}, {"FACTOR_I", 12}});
}

inline const Fields already_paid{{"ESTADO", "2"}};
inline const Fields paid_ahead_in_april{
    {"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}, {"INDPER", "1"}};

}  // namespace kavro::test

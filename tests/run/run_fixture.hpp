// What the tests of the run share.
#pragma once

#include "runtime/sql/database.hpp"
#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"

namespace kavro::test {

using Codes = std::vector<std::string>;

// Pays 100 under concept "1100" each time an employee is liquidated. The system policy is one that does not exist, so
// a concept handed to it shows in the trace and pays nothing.
inline Payroll flat_payroll() { return monthly_payroll().set("VSY", {{"POL_03", "SYSTM"}}).fixed("1100", 100); }

// One column of a concept's movements, in the order stored.
template <class Column>
Codes column(const Result& result, Column MlqRow::*field, std::string_view concept_code = "1100") {
    Codes found;
    for (const MlqRow& row : result.rows(concept_code)) found.push_back(joined(row.*field));
    return found;
}

inline Codes paid(const Result& result) { return column(result, &MlqRow::empleado); }

// What the last run's report says of a selection that took nobody.
inline Codes told_nobody_selected(Payroll& payroll) {
    Codes told;
    for (const UndoneLine& line : payroll.context().report.lines()) {
        if (line.kind == Undone::nobody_selected) told.push_back(line.text);
    }
    return told;
}

// Fields of a row of April 2024, and more.
inline Fields in_april(Fields more = {}) {
    more.insert(more.begin(), {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}});
    return more;
}

inline auto rerun_of(std::string employee) {
    return [employee](Globals& glo) {
        glo.tipprc = "R";
        glo.e_d = employee;
    };
}

inline void as_web_host(Globals& glo) { glo.proceso_web = "kelbix.EXE"; }

inline Payroll& with_parameters(Payroll& payroll, const Fields& parameters) {
    for (const Field& parameter : parameters) payroll.parameter(parameter);
    return payroll;
}

// Retires the current employee. A settlement in that state is added unless it is blank.
inline Payroll& retire(Payroll& payroll, std::string_view day, std::string_view settlement_state) {
    payroll.set("EMP", {{"ESTADO", "R"}, {"F_RETIRO", day}});
    if (settlement_state.empty()) return payroll;
    return payroll.row("LQE", {{"F_RETIRO", day}, {"ESTADO", settlement_state}, {"PER_PRO_ACUM", "20240401"}});
}

// The employees, and the concept where there is one, of the report's lines of that kind: "E1" or "E1 1200".
inline Codes told(const Result& result, Undone kind) {
    Codes found;
    for (const UndoneLine& line : result.undone) {
        if (line.kind == kind)
            found.push_back(joined(line.employee, line.concept_code.empty() ? "" : " ", line.concept_code));
    }
    return found;
}

inline Codes texts(Payroll& payroll, std::string_view sql) {
    Codes found;
    for (const auto& [text] : payroll.db().query<std::string>(sql)) found.push_back(text);
    return found;
}

}  // namespace kavro::test

// The rows that the run positions, each a whole row of its table. A routine reaches them through its Context, which
// holds them apart so that a routine includes only the tables whose columns it reads.
#pragma once

#include "shared/queues.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/tables/withholding.hpp"

namespace kavro {

// The rows that the run positions. One that was not found is empty; any other look-up returns a row of its own.
struct CurrentRows {
    EmpRow emp{};      // the employee, with the dates and structure of the segment or agreement being liquidated
    TnmRow tnm{};      // payroll type
    CnmRow cnm{};      // payroll class
    CprRow cpr{};      // calendar period
    NomRow nom{};      // the payroll: a type and a class
    VsyRow vsy{};      // system values
    PrfRow prf{};      // withholding profile
    HslRow hsl{};      // the employee's salary row
    AseRow ase{};      // the employee's association row, as last looked up
    EmpvRow empv{};    // agreement row
    EmpzRow empz{};    // further agreement row
    LqeRow lqe{};      // final settlement of a retired employee
    ConceptRow tbc{};  // the concept being liquidated: a copy of its row of glo.tab_c
    NoveltyRow tbn{};  // the current novelty: a copy of a row of glo.tab_n, empty when a concept starts
};

}  // namespace kavro

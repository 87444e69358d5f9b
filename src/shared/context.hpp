#pragma once

#include <memory>
#include <string_view>

#include "runtime/host.hpp"
#include "shared/cache.hpp"
#include "shared/parameters.hpp"
#include "shared/trace.hpp"
#include "shared/variables.hpp"

namespace kavro {

class Database;
struct CurrentRows;

// All that the routines of one engine share. There is no other state, so engines can work side by side.
//
// The current rows are held apart and reached by reference, so that a routine names a row without its table's columns:
// whoever reads emp.f_ingreso includes shared/tables/employees.hpp, and a change to another table leaves it alone.
struct Context : LibraryState {
    Context(Database& database, Host& program);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    Database& db;
    Host& host;
    Globals glo;
    Progress progress;  // what the host is shown
    Trace trace;

    const std::unique_ptr<CurrentRows> current_rows;  // see shared/current_rows.hpp
    EmpRow& emp;
    TnmRow& tnm;
    CnmRow& cnm;
    CprRow& cpr;
    NomRow& nom;
    VsyRow& vsy;
    PrfRow& prf;
    HslRow& hsl;
    AseRow& ase;
    EmpvRow& empv;
    EmpzRow& empz;
    LqeRow& lqe;
    ConceptRow& tbc;
    NoveltyRow& tbn;

    RunReport report{tbc, emp};  // emptied when a run starts
    Parameters parameters;
    Cache per_run;       // emptied when a period is prepared and when a run starts
    Cache per_employee;  // emptied then too, and by reset_for_employee
};

// The code of the employee being liquidated, as EMP holds it: for whoever names him without reading EMP's columns.
std::string_view current_employee(const Context& ctx);

// While it lives, whatever is done to the current rows is undone when it ends, without its user reading their columns.
class CurrentRowsKept {
public:
    [[nodiscard]] explicit CurrentRowsKept(Context& ctx);
    CurrentRowsKept(const CurrentRowsKept&) = delete;
    CurrentRowsKept& operator=(const CurrentRowsKept&) = delete;
    ~CurrentRowsKept();

private:
    CurrentRows& rows_;
    const std::unique_ptr<CurrentRows> saved_;
};

}  // namespace kavro

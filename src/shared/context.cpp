/*
 * Binds the row references of the shared state to one heap-allocated set of current rows, and lets
 * a guard copy that whole set and put it back.
 */
#include "shared/context.hpp"

#include "runtime/sql/database.hpp"
#include "shared/current_rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/vacation.hpp"

namespace kavro {

// The references bind into current_rows, which is declared before them and so is built first;
// declared later, it would be read before it exists.
Context::Context(Database& database, Host& program)
    : db{database},
      host{program},
      current_rows{std::make_unique<CurrentRows>()},
      emp{current_rows->emp},
      tnm{current_rows->tnm},
      cnm{current_rows->cnm},
      cpr{current_rows->cpr},
      nom{current_rows->nom},
      vsy{current_rows->vsy},
      prf{current_rows->prf},
      hsl{current_rows->hsl},
      ase{current_rows->ase},
      empv{current_rows->empv},
      empz{current_rows->empz},
      lqe{current_rows->lqe},
      tbc{current_rows->tbc},
      tbn{current_rows->tbn} {
    trace.report_to(report);
}

Context::~Context() = default;

std::string_view current_employee(const Context& ctx) { return ctx.emp.empleado.stored(); }

CurrentRowsKept::CurrentRowsKept(Context& ctx)
    : rows_{*ctx.current_rows}, saved_{std::make_unique<CurrentRows>(*ctx.current_rows)} {}

// Moves the copy into the same object, so the context's references stay valid.
CurrentRowsKept::~CurrentRowsKept() { rows_ = std::move(*saved_); }

}  // namespace kavro

// Tables that are read once and then answered from memory. Rows come in the order of the table's first index.
#pragma once

#include <algorithm>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

namespace kavro {

namespace cached {

template <class Row>
struct WholeTable {
    explicit WholeTable(Context& ctx) : rows{ctx.db.select<Row>(Row::table().order_by())} {}

    std::vector<Row> rows;
};

// Asked once a run, so that a table which the company does not use costs no statement for each employee.
template <class Row>
struct TableInUse {
    explicit TableInUse(Context& ctx)
        : in_use{ctx.db.has_rows(Row::table())}, by_employee{Row::table().where_first_indexed()} {}

    bool in_use;
    std::string by_employee;
};

template <class Row>
struct EmployeeRows {
    std::list<std::pair<Text<20>, std::vector<Row>>> by_employee;  // the employee, and his aliases
};

}  // namespace cached

// A configuration table, read once a run.
template <class Row>
const std::vector<Row>& all_rows(Context& ctx) {
    return ctx.per_run.get<cached::WholeTable<Row>>(ctx).rows;
}

// Whether a table had any row when the run first asked. Not for a table that the run writes, unless it calls
// forget_rows.
template <class Row>
bool in_use(Context& ctx) {
    return ctx.per_run.get<cached::TableInUse<Row>>(ctx).in_use;
}

// An employee's rows of a table whose first index starts with the employee, read once for each employee.
template <class Row>
const std::vector<Row>& rows_of(Context& ctx, std::string_view employee) {
    static const std::vector<Row> none;
    const auto& table = ctx.per_run.get<cached::TableInUse<Row>>(ctx);
    if (!table.in_use) return none;

    auto& read = ctx.per_employee.get<cached::EmployeeRows<Row>>(ctx).by_employee;
    for (const auto& [code, rows] : read) {
        if (code == employee) return rows;
    }
    return read.emplace_back(employee, ctx.db.select<Row>(table.by_employee, employee)).second;
}

// Those of the employee being liquidated.
template <class Row>
const std::vector<Row>& rows_of(Context& ctx) {
    return rows_of<Row>(ctx, ctx.emp.empleado.stored());
}

// After writing to a table that is read through rows_of. References to its rows no longer hold.
template <class Row>
void forget_rows(Context& ctx) {
    ctx.per_run.get<cached::TableInUse<Row>>(ctx).in_use = true;
    ctx.per_employee.forget<cached::EmployeeRows<Row>>();
}

// The first row that passes a test, or null.
template <class Rows, class Test>
auto* find_row(Rows& rows, Test test) {
    const auto found = std::ranges::find_if(rows, test);
    return found == std::ranges::end(rows) ? nullptr : &*found;
}

}  // namespace kavro

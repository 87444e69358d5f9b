// Tables that are read once and then answered from memory. Rows come in the order of the table's first index.
#pragma once

#include <algorithm>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/blocks.hpp"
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

// Rows that belong to an employee. OGR keeps the employee's code under another name.
template <class Row>
concept HasEmployee = std::same_as<Row, OgrRow> || requires(Row row) {
    row.empleado;
};

template <HasEmployee Row>
const auto& owner_of(const Row& row) {
    if constexpr (std::same_as<Row, OgrRow>) {
        return row.oficio;
    } else {
        return row.empleado;
    }
}

// The column that the table's first index starts with, when it holds the employee; else none.
template <HasEmployee Row>
std::string_view owner_column() {
    const auto& indexes = Row::table().indexes();
    if (indexes.empty()) return {};
    const std::string_view columns = indexes.front().columns;
    const std::string_view first = columns.substr(0, columns.find(','));
    return first == "EMPLEADO" || std::same_as<Row, OgrRow> ? first : std::string_view{};
}

// The employee's rows out of the block of the queue that holds him.
template <class Row>
std::optional<std::vector<Row>> rows_from_block(Context& ctx, std::string_view employee) {
    if constexpr (!HasEmployee<Row>) {
        return std::nullopt;
    } else {
        static const std::string_view column = owner_column<Row>();
        if (column.empty()) return std::nullopt;
        using Parts = std::unordered_map<std::string, std::vector<Row>>;
        const auto read = [&](std::span<const std::string> codes, Parts& parts, RowBudget& budget) {
            SqlValues values;
            const std::string clauses =
                joined("WHERE ", column, " IN ", list_of(codes, values), Row::table().order_by());
            bool all_owned = true;
            ctx.db.each<Row>(clauses, values, [&](Row& row) {
                if (!all_owned || !budget.keeps()) return;
                const auto owner = parts.find(std::string{owner_of(row).view()});
                if (owner == parts.end()) {
                    all_owned = false;
                } else {
                    owner->second.push_back(std::move(row));
                }
            });
            return all_owned;
        };
        return from_block<Row, std::vector<Row>>(ctx, employee, read);
    }
}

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
    if (auto block = cached::rows_from_block<Row>(ctx, employee))
        return read.emplace_back(employee, std::move(*block)).second;
    return read.emplace_back(employee, ctx.db.select<Row>(table.by_employee, employee)).second;
}

// Those of the employee being liquidated.
template <class Row>
const std::vector<Row>& rows_of(Context& ctx) {
    return rows_of<Row>(ctx, ctx.emp.empleado.stored());
}

// After writing to a table that is read through rows_of. References to its rows no longer hold, and what was read
// ahead for the employees still to come is read again.
template <class Row>
void forget_rows(Context& ctx) {
    ctx.per_run.get<cached::TableInUse<Row>>(ctx).in_use = true;
    ctx.per_employee.forget<cached::EmployeeRows<Row>>();
    forget_block<Row, std::vector<Row>>(ctx);
}

// The first row that passes a test, or null.
template <class Rows, class Test>
auto* find_row(Rows& rows, Test test) {
    const auto found = std::ranges::find_if(rows, test);
    return found == std::ranges::end(rows) ? nullptr : &*found;
}

}  // namespace kavro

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

// The employees that the cycle is liquidating, in the order of its queue, and how many to read a table for at once.
struct QueueInBlocks {
    int number = 0;                                      // tells one queue from the next
    std::vector<std::string> employees;                  // as the database gave them, bound as rows_of binds them
    std::unordered_map<std::string, std::size_t> place;  // by the code without blanks
    std::size_t block = 1;
};

// A table's rows of a block of the queue, read at once. Each employee's are handed out once; asked again, they are
// read again, as they would be without blocks.
template <class Row>
struct BlockRows {
    int queue = -1;
    std::size_t from = 0;  // the block's places in the queue
    std::size_t to = 0;
    std::unordered_map<std::string, std::vector<Row>> by_employee;
};

// The queue's employees, from one at that place on, that the next block of a table reads.
inline std::span<const std::string> block_from(const QueueInBlocks& queue, std::size_t place) {
    const std::size_t count = std::min(queue.block, queue.employees.size() - place);
    return std::span{queue.employees}.subspan(place, count);
}

template <class Row>
concept HasEmployee = requires(Row row) {
    row.empleado;
};

// Reads the block's rows and gives each employee his own, in the table's order. None when the database's idea of
// equal codes is not ours: then each employee reads his own.
template <HasEmployee Row>
bool read_block(Context& ctx, BlockRows<Row>& block, std::span<const std::string> employees) {
    std::string clauses = "WHERE EMPLEADO IN (";
    SqlValues codes;
    for (const std::string& code : employees) {
        clauses += codes.empty() ? "?" : ", ?";
        codes.emplace_back(code);
    }
    clauses += ")" + Row::table().order_by();

    for (const std::string& code : employees) block.by_employee[std::string{trimmed(code)}];
    std::size_t handed = 0;
    std::vector<Row> rows = ctx.db.select<Row>(clauses, codes);
    for (Row& row : rows) {
        const auto owner = block.by_employee.find(std::string{row.empleado.view()});
        if (owner == block.by_employee.end()) break;
        owner->second.push_back(std::move(row));
        ++handed;
    }
    if (handed == rows.size()) return true;
    block.by_employee.clear();
    return false;
}

// Whether the table's rows can be read for several employees at once: its first index starts with the employee.
template <HasEmployee Row>
bool is_read_in_blocks() {
    const auto& indexes = Row::table().indexes();
    if (indexes.empty()) return false;
    const std::string_view columns = indexes.front().columns;
    return columns.substr(0, columns.find(',')) == "EMPLEADO";
}

// The employee's rows out of the block that holds him, reading that block first if need be. None when he is not in
// the queue, or his rows were handed out already.
template <class Row>
std::optional<std::vector<Row>> rows_from_block(Context& ctx, std::string_view employee) {
    if constexpr (!HasEmployee<Row>)
        return std::nullopt;
    else {
        static const bool in_blocks = is_read_in_blocks<Row>();
        if (!in_blocks) return std::nullopt;
        const auto& queue = ctx.per_run.get<QueueInBlocks>(ctx);
        if (queue.block <= 1) return std::nullopt;
        const std::string code{trimmed(employee)};
        const auto place = queue.place.find(code);
        if (place == queue.place.end()) return std::nullopt;

        auto& block = ctx.per_run.get<BlockRows<Row>>(ctx);
        const bool in_block = block.queue == queue.number && block.from <= place->second && place->second < block.to;
        if (!in_block) {
            block = {queue.number, place->second, place->second, {}};
            const auto employees = block_from(queue, place->second);
            if (!read_block(ctx, block, employees)) return std::nullopt;
            block.to = place->second + employees.size();
        }
        const auto found = block.by_employee.find(code);
        if (found == block.by_employee.end()) return std::nullopt;
        std::optional<std::vector<Row>> rows{std::move(found->second)};
        block.by_employee.erase(found);
        return rows;
    }
}

}  // namespace cached

// The cycle is about to liquidate these employees in this order: tables read through rows_of are read for `block` of
// them at a time. An employee outside the queue, or one asked for again, is read on his own.
template <class Codes>
void expect_queue(Context& ctx, const Codes& employees, std::size_t block) {
    auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    queue.number++;
    queue.employees.clear();
    queue.place.clear();
    queue.block = block;
    for (const auto& code : employees) {
        const std::string_view employee = code;
        if (queue.place.emplace(std::string{trimmed(employee)}, queue.employees.size()).second) {
            queue.employees.emplace_back(employee);
        }
    }
}

// The queue is done with: what was read ahead for it is no longer handed out.
inline void end_queue(Context& ctx) { expect_queue(ctx, std::vector<std::string>{}, 1); }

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
    ctx.per_run.forget<cached::BlockRows<Row>>();
}

// The first row that passes a test, or null.
template <class Rows, class Test>
auto* find_row(Rows& rows, Test test) {
    const auto found = std::ranges::find_if(rows, test);
    return found == std::ranges::end(rows) ? nullptr : &*found;
}

}  // namespace kavro

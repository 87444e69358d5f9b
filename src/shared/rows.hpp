// Tables that are read once and then answered from memory. Rows come in the order of the table's first index.
#pragma once

#include <algorithm>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/sql/database.hpp"
#include "shared/blocks.hpp"
#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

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
        using Parts = PartsByEmployee<std::vector<Row>>;
        const auto read = [&](std::span<const std::string> codes, Parts& parts, RowBudget& budget) {
            SqlValues values;
            const std::string clauses =
                joined("WHERE ", column, " IN ", list_of(codes, values), Row::table().order_by());
            BlockRows owned{parts, budget};
            ctx.db.each<Row>(clauses, values, [&](Row& row) {
                if (auto* rows = owned.part_of(owner_of(row).stored())) rows->push_back(std::move(row));
            });
            return owned.all_owned();
        };
        return from_block<Row, std::vector<Row>>(ctx, employee, read);
    }
}

// The rows that the novelties of a block of the queue name by a key of their own.
template <class Row>
struct NamedInBlock {
    int queue = -1;
    std::size_t from = 0;  // the block's places in the queue
    std::size_t to = 0;
    std::unordered_set<std::string> named;        // the keys that they name
    std::unordered_map<std::string, Row> by_key;  // the rows that hold them, by the key as the table holds it
};

// The keys that these employees' novelties of the period name in N_PRESTAMO, a blank one among them.
inline std::unordered_set<std::string> named_by_novelties(Context& ctx, std::span<const std::string> employees) {
    SqlValues values;
    const std::string statement = "SELECT DISTINCT N_PRESTAMO FROM NVN WHERE EMPLEADO IN " + list_of(employees, values)
                                + " AND TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ? AND PERIODO = ?";
    const Globals& glo = ctx.glo;
    values.insert(values.end(), {glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd});
    std::unordered_set<std::string> named;
    ctx.db.for_each_row(statement, values, [&](ResultRow& row) { named.emplace(row.text(0)); });
    return named;
}

template <class Row, class Naming>
void read_named(Context& ctx, std::span<const std::string> employees, NamedInBlock<Row>& block) {
    std::vector<typename Naming::Key> keys;
    for (const std::string& text : named_by_novelties(ctx, employees)) {
        const auto key = Naming::key(text);
        if (block.named.insert(Naming::text_of(key)).second) keys.push_back(key);
    }
    // A few hundred keys to a statement: a database takes only so many values.
    constexpr std::size_t keys_a_statement = 500;
    for (std::size_t first = 0; first < keys.size(); first += keys_a_statement) {
        SqlValues values;
        const auto some =
            std::span<const typename Naming::Key>{keys}.subspan(first, std::min(keys_a_statement, keys.size() - first));
        ctx.db.each<Row>(joined("WHERE ", Naming::column, " IN ", list_of(some, values)), values, [&](Row& row) {
            block.by_key.try_emplace(Naming::text_of(Naming::key_of(row)), std::move(row));
        });
    }
}

}  // namespace cached

// What the block of the queue knows of a row that a novelty names by its key.
template <class Row>
struct NamedRow {
    bool known = false;        // false: look it up alone
    const Row* row = nullptr;  // when known, none if no row holds the key
};

// The row that holds a key named in N_PRESTAMO by a novelty of the employee's block, looked up for the whole block
// the first time that one of its employees asks. Unknown outside his turn and period, and for a key that none of the
// block's novelties name. `Naming` tells the table's key column, how a novelty's text names a key, and a row's key.
template <class Row, class Naming>
NamedRow<Row> named_in_block(Context& ctx, std::string_view employee, const typename Naming::Key& key) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    if (queue.block <= 1 || !is_turn_of(ctx, employee) || !in_queue_period(ctx)) return {};

    auto& block = ctx.per_run.get<cached::NamedInBlock<Row>>(ctx);
    if (block.queue != queue.number || queue.turn < block.from || queue.turn >= block.to) {
        const std::size_t count = std::min(queue.block, queue.employees->size() - queue.turn);
        block = {queue.number, queue.turn, queue.turn + count, {}, {}};
        cached::read_named<Row, Naming>(ctx, queue.employees->codes(queue.turn, count), block);
    }
    const std::string text = Naming::text_of(key);
    if (!block.named.contains(text)) return {};
    if (const auto found = block.by_key.find(text); found != block.by_key.end()) return {true, &found->second};
    // A database that compares texts without case or trailing blanks would find this one: let it.
    const bool alike =
        std::ranges::any_of(block.by_key, [&](const auto& held) { return equal_ignoring_case(held.first, text); });
    return {!alike, nullptr};
}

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
    return rows_of<Row>(ctx, current_employee(ctx));
}

// After writing to a table that is read through rows_of. References to its rows no longer hold, and what was read
// ahead for the employees still to come is read again.
template <class Row>
void forget_rows(Context& ctx) {
    ctx.per_run.get<cached::TableInUse<Row>>(ctx).in_use = true;
    ctx.per_employee.forget<cached::EmployeeRows<Row>>();
    forget_block<Row, std::vector<Row>>(ctx);
    ctx.per_run.forget<cached::NamedInBlock<Row>>();
}

// The first row that passes a test, or null.
template <class Rows, class Test>
auto* find_row(Rows& rows, Test test) {
    const auto found = std::ranges::find_if(rows, test);
    return found == std::ranges::end(rows) ? nullptr : &*found;
}

}  // namespace kavro

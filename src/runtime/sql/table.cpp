#include "runtime/sql/table.hpp"

#include <algorithm>

#include "runtime/number.hpp"

namespace kavro {
namespace {

void append_to_list(std::string& list, std::string_view item) {
    if (!list.empty()) list += ", ";
    list += item;
}

}  // namespace

void ResultRow::read(int column, int& field) {
    // Consecutive keys use the whole range of an int, which `whole` does not.
    field = static_cast<int>(std::clamp(truncated(number(column)), -2147483647.0, 2147483647.0));
}

Table::Table(std::string_view name, std::initializer_list<Index> indexes, std::initializer_list<Column> columns)
    : name_{name}, indexes_{indexes}, columns_{columns} {
    std::string names;
    for (const Column& column : columns_) {
        if (!column.is_unused()) append_to_list(names, column.name());
    }
    select_all_ = "SELECT " + names + " FROM " + std::string{name_};

    std::string order{indexes_.empty() ? "" : indexes_.front().columns};
    const bool settled = !indexes_.empty() && indexes_.front().unique;
    if (serial() != nullptr && !settled) append_to_list(order, serial()->name());
    if (!order.empty()) order_by_ = " ORDER BY " + order;
}

std::string Table::where_first_indexed() const {
    if (indexes_.empty()) return {};
    const std::string_view columns = indexes_.front().columns;
    return "WHERE " + std::string{columns.substr(0, columns.find(','))} + " = ?" + order_by_;
}

const Column* Table::serial() const {
    const auto found = std::ranges::find(columns_, ColumnKind::serial, &Column::kind);
    return found == columns_.end() ? nullptr : &*found;
}

const Column* Table::column(std::string_view name) const {
    const auto named = [&](const Column& column) { return equal_ignoring_case(column.field, name); };
    const auto found = std::ranges::find_if(columns_, named);
    return found == columns_.end() ? nullptr : &*found;
}

void Table::read(ResultRow& result, void* row) const {
    int index = 0;
    for (const Column& column : columns_) {
        if (!column.is_unused()) column.read(result, index++, static_cast<char*>(row) + column.offset);
    }
}

}  // namespace kavro

#include "runtime/sql/table.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/number.hpp"
#include "runtime/pictures.hpp"

namespace kavro {
namespace {

void append_to_list(std::string& list, std::string_view item) {
    if (!list.empty()) list += ", ";
    list += item;
}

bool is_named_in(std::string_view list, std::string_view name) {
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string_view item = list.substr(start, comma - start);
        while (item.starts_with(' ')) item.remove_prefix(1);
        if (equal_ignoring_case(trimmed(item), name)) return true;
        start = comma + 1;
    }
    return false;
}

// One engine reads in a process, on one thread at a time.
struct TextsCut {
    std::vector<std::string> columns;  // "EMP.APELLIDO", once each
    std::vector<std::string> lines;
};

TextsCut& texts_cut() {
    static TextsCut cut;
    return cut;
}

std::string shown_value(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value.value)) return std::string{trimmed(*text)};
    if (const auto* whole = std::get_if<long>(&value.value)) return joined(*whole);
    if (const auto* real = std::get_if<double>(&value.value)) return joined(*real);
    return iso_text(std::get<DateTime>(value.value));
}

bool holds_code(const Column& column, const std::vector<Index>& indexes) {
    if (column.kind != ColumnKind::text || column.is_unused()) return false;
    // Besides the keys, these name an employee, a concept, a loan, savings account or garnishment order, or the policy
    // that liquidates a concept: cut, any of them could be another's.
    constexpr std::string_view everywhere[] = {"empleado",   "concepto",   "cpto_asoc",
                                               "n_prestamo", "pol_period", "pol_restric"};
    if (std::ranges::find(everywhere, column.field) != std::end(everywhere)) return true;
    const auto names = [&](const Index& index) { return index.of_codes && is_named_in(index.columns, column.field); };
    return std::ranges::any_of(indexes, names);
}

}  // namespace

std::string_view ResultRow::code(int column, std::size_t width) {
    if (holds_bytes(column)) refuse(column, "a code written as text");
    const std::string_view stored = text(column);
    if (stored.find('\0') != std::string_view::npos) refuse(column, "a code without NUL characters");
    if (stored.size() > width && count_characters(trimmed(stored)) > width)
        refuse(column, joined("a code of at most ", width, " characters"));
    return stored;
}

// Consecutive keys use the whole range of an int, which `whole` does not. A wider number, which a widened column may
// hold, is refused as a code is: brought into the range it would be another key, priority or count.
void ResultRow::read(int column, int& field) {
    constexpr long widest = 2147483647;
    const double whole = truncated(number(column));
    if (std::abs(whole) > static_cast<double>(widest))
        refuse(column, joined("a whole number from -", widest, " to ", widest));
    field = static_cast<int>(whole);
}

Table::Table(std::string_view name, std::initializer_list<Index> indexes, std::initializer_list<Column> columns)
    : name_{name}, indexes_{indexes}, columns_{columns} {
    std::string names;
    for (Column& column : columns_) {
        column.is_code = holds_code(column, indexes_);
        if (column.is_code) column.read = column.read_code;
        if (column.is_unused()) continue;
        append_to_list(names, column.name());
        reads_.push_back({column.read, column.offset, static_cast<std::size_t>(&column - columns_.data())});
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
    for (const Read& column : reads_) {
        result.characters_cut = 0;
        column.read(result, index++, static_cast<char*>(row) + column.offset);
        if (result.characters_cut > 0) [[unlikely]]
            tell_cut(columns_[column.column], result.characters_cut, row);
    }
}

// Once for each column, of the first row read: the row is named by its first column, which is read before the others.
void Table::tell_cut(const Column& column, std::size_t characters, const void* row) const {
    TextsCut& cut = texts_cut();
    const std::string named = joined(name_, '.', column.name());
    if (std::ranges::find(cut.columns, named) != cut.columns.end()) return;
    const Column& first = *std::ranges::find_if(columns_, [](const Column& used) { return !used.is_unused(); });
    cut.lines.push_back(joined(named, " holds a text of ", characters, " characters, cut to ", column.width,
                               ", in the row with ", first.name(), " '", shown_value(first.value_in(row)), "'"));
    cut.columns.push_back(named);
}

std::vector<std::string> take_texts_cut() {
    TextsCut& cut = texts_cut();
    cut.columns.clear();
    return std::exchange(cut.lines, {});
}

}  // namespace kavro

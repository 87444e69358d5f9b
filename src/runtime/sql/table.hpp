// A table is declared once. Its row type, its DDL, and how a row is bound and read all come from that declaration:
//
//     KAVRO_TABLE(JorRow, "JOR", (unique_key("JORNADA")),
//         (jornada, Text<1>)
//         (factor,  double))
//
// A column is a `Text<N>`, `int`, `double`, `Day`, `DateTime` or `Serial`; its name is the field's, in upper case.
// `Unused<Text<60>>` declares one that belongs to other programs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/sql/value.hpp"

namespace kavro {

// Declares the consecutive key that the database assigns. The field is an `int`.
struct Serial {};

// Declares a column that the engine neither reads nor writes. It is created, but costs nothing when a row is fetched,
// and its field holds no value that a rule could mistake for the column's.
template <class Declared>
struct Unused {
    using Type = Declared;
};

enum class ColumnKind { text, whole, real, date, date_time, serial };

template <class Declared>
using FieldType = std::conditional_t<std::is_same_v<Declared, Serial>, int, Declared>;

// What a field holds when its row's insert leaves the column out: the blank (no characters at all), 0, or no day.
template <std::size_t N>
bool is_left_out(const Text<N>& text) {
    return text.stored().empty();
}
inline bool is_left_out(int number) { return number == 0; }
inline bool is_left_out(double number) { return number == 0; }
inline bool is_left_out(Day day) { return !day; }
inline bool is_left_out(DateTime moment) { return !moment.date; }

struct Column {
    std::string_view field;  // its name in the row type
    ColumnKind kind;
    std::size_t width;   // characters of a text
    std::size_t offset;  // of the field in its row
    void (*read)(ResultRow& result, int column, void* field);
    SqlValue (*value)(const void* field);
    void (*read_code)(ResultRow& result, int column, void* field) = nullptr;  // of a text, refusing what it would cut
    bool is_code = false;                                                     // see `Table`
    // Whether the field holds what the column takes when an insert leaves it out, asked before its value is made.
    bool (*holds_default)(const void* field) = nullptr;

    std::string name() const { return upper(field); }
    bool is_unused() const { return read == nullptr; }
    SqlValue value_in(const void* row) const { return value(static_cast<const char*>(row) + offset); }
    bool holds_default_in(const void* row) const { return holds_default(static_cast<const char*>(row) + offset); }

    template <class Declared>
    requires std::is_same_v<Declared, Unused<typename Declared::Type>>
    static constexpr Column of(std::string_view field, std::size_t offset) {
        Column column = of<typename Declared::Type>(field, offset);
        column.read = nullptr;
        column.value = nullptr;
        column.read_code = nullptr;
        return column;
    }

    template <class Declared>
    static constexpr Column of(std::string_view field, std::size_t offset) {
        using Field = FieldType<Declared>;
        Column column{field,
                      kind_of<Declared>(),
                      0,
                      offset,
                      [](ResultRow& result, int index, void* to) { result.read(index, *static_cast<Field*>(to)); },
                      [](const void* from) { return SqlValue{*static_cast<const Field*>(from)}; }};
        column.holds_default = [](const void* from) { return is_left_out(*static_cast<const Field*>(from)); };
        if constexpr (kind_of<Declared>() == ColumnKind::text) {
            column.width = Declared::width;
            column.read_code = [](ResultRow& result, int index, void* to) {
                result.read_code(index, *static_cast<Field*>(to));
            };
        }
        return column;
    }

private:
    template <class Declared>
    static constexpr ColumnKind kind_of() {
        if (std::is_same_v<Declared, Serial>) return ColumnKind::serial;
        if (std::is_same_v<Declared, int>) return ColumnKind::whole;
        if (std::is_same_v<Declared, double>) return ColumnKind::real;
        if (std::is_same_v<Declared, Day>) return ColumnKind::date;
        if (std::is_same_v<Declared, DateTime>) return ColumnKind::date_time;
        return ColumnKind::text;
    }
};

struct Index {
    std::string_view columns;  // "EMPLEADO, ANO"
    bool unique = false;
    bool of_codes = true;
};

constexpr Index unique_key(std::string_view columns) { return {columns, true}; }
constexpr Index index_on(std::string_view columns) { return {columns, false}; }

// An index of the names and qualifiers of settings (system parameters, per-concept keys), which are cut to their
// width, as keys are, and are no codes.
constexpr Index index_on_settings(std::string_view columns) { return {columns, false, false}; }

// A table's codes are the texts that its keys and indexes name (but for an index on settings), and wherever they
// stand the employee, the concept, the associated concept, the loan number and the concept's policies.
// Reading a row refuses a code that is wider than its column or holds a NUL; every other text is cut to its width, and
// told (`take_texts_cut`).
class Table {
public:
    Table(std::string_view name, std::initializer_list<Index> indexes, std::initializer_list<Column> columns);

    std::string_view name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<Index>& indexes() const { return indexes_; }
    const Column* serial() const;

    // The column of that name, in any case, or null. A field name from configuration is checked here.
    const Column* column(std::string_view name) const;

    // "SELECT the columns in use FROM the table"; `read` fills a row from such a result.
    const std::string& select_all() const { return select_all_; }
    void read(ResultRow& result, void* row) const;

    // " ORDER BY" the first index and then the consecutive key: the table's natural order.
    const std::string& order_by() const { return order_by_; }

    // "WHERE" the first column of that index "= ?", in that order.
    std::string where_first_indexed() const;

private:
    void tell_cut(const Column& column, std::size_t characters, const void* row) const;

    // A column in use, as a row is read: its reading, where its field lies and which of the columns it is.
    struct Read {
        void (*read)(ResultRow& result, int column, void* field);
        std::size_t offset;
        std::size_t column;
    };

    std::string_view name_;
    std::vector<Index> indexes_;
    std::vector<Column> columns_;
    std::vector<Read> reads_;  // in the order of the select
    std::string select_all_;
    std::string order_by_;
};

// The columns whose texts the reading of a table's rows cut to their field's width since they were last taken, a line
// for each, naming the first row: the column of a widened schema, which holds more than the engine keeps. Such a text
// changes no pay, so the run tells it rather than fail.
std::vector<std::string> take_texts_cut();

}  // namespace kavro

// The columns are a sequence of pairs, which two macros that name each other walk to its end.
#define KAVRO_UNWRAP(...) __VA_ARGS__
#define KAVRO_FINISH(...) KAVRO_FINISH_EXPANDED(__VA_ARGS__)
#define KAVRO_FINISH_EXPANDED(...) __VA_ARGS__##_END

#define KAVRO_FIELD(field, Declared) ::kavro::FieldType<Declared> field{};
#define KAVRO_FIELD_A(...) KAVRO_FIELD(__VA_ARGS__) KAVRO_FIELD_B
#define KAVRO_FIELD_B(...) KAVRO_FIELD(__VA_ARGS__) KAVRO_FIELD_A
#define KAVRO_FIELD_A_END
#define KAVRO_FIELD_B_END

#define KAVRO_COLUMN(field, Declared) ::kavro::Column::of<Declared>(#field, offsetof(Row, field)),
#define KAVRO_COLUMN_A(...) KAVRO_COLUMN(__VA_ARGS__) KAVRO_COLUMN_B
#define KAVRO_COLUMN_B(...) KAVRO_COLUMN(__VA_ARGS__) KAVRO_COLUMN_A
#define KAVRO_COLUMN_A_END
#define KAVRO_COLUMN_B_END

// Descriptions are compiled once, in the one file that defines KAVRO_DESCRIBE_TABLES; every other sees just the rows.
#ifdef KAVRO_DESCRIBE_TABLES
#define KAVRO_DESCRIPTION(RowType, name, indexes, columns)                                                       \
    const ::kavro::Table& RowType::table() {                                                                     \
        using Row = RowType;                                                                                     \
        static const ::kavro::Table table{name, {KAVRO_UNWRAP indexes}, {KAVRO_FINISH(KAVRO_COLUMN_A columns)}}; \
        return table;                                                                                            \
    }
#else
#define KAVRO_DESCRIPTION(RowType, name, indexes, columns)
#endif

#define KAVRO_TABLE(RowType, name, indexes, columns) \
    struct RowType {                                 \
        KAVRO_FINISH(KAVRO_FIELD_A columns)          \
        static const ::kavro::Table& table();        \
    };                                               \
    KAVRO_DESCRIPTION(RowType, name, indexes, columns)

// Values on their way into a statement and out of its result.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/day.hpp"
#include "runtime/text.hpp"

namespace kavro {

// A value bound to a `?`. It borrows its text, which must live until the statement has run.
// The day "none" is stored as NULL; see `Database` for how it compares.
struct SqlValue {
    SqlValue(std::string_view text) : value{text} {}
    SqlValue(const char* text) : value{std::string_view{text}} {}
    SqlValue(const std::string& text) : value{std::string_view{text}} {}
    template <std::size_t N>
    SqlValue(const Text<N>& text) : value{text.stored()} {}
    template <std::integral Whole>
    SqlValue(Whole number) : value{static_cast<long>(number)} {}
    SqlValue(double number) : value{number} {}
    SqlValue(Day day) : value{DateTime{day}} {}
    SqlValue(DateTime moment) : value{moment} {}

    std::variant<std::string_view, long, double, DateTime> value;
};

// Declares, in a query, a column that holds a code: query<Code<4>, double>("SELECT CONCEPTO, VALOR ...") reads it as
// a `Text<4>`, and refuses a value that it would cut, as a table's codes are refused.
template <std::size_t N>
struct Code {
    using Field = Text<N>;
};

template <class Declared>
struct ReadAs {
    using Field = Declared;
};
template <std::size_t N>
struct ReadAs<Code<N>> {
    using Field = Text<N>;
};
template <class Declared>
using FieldOf = typename ReadAs<Declared>::Field;

// The current row of a result. Other programs write these tables too, so NULL reads as blank, 0 or "none".
// Read its columns in ascending order: some ODBC drivers allow no other.
class ResultRow {
public:
    virtual std::string_view text(int column) = 0;  // valid until the next call
    virtual double number(int column) = 0;
    virtual DateTime date_time(int column) = 0;  // fails on a date that does not parse

    // The text of a column that holds a code, which fails rather than be cut to its width: a code cut short, or read
    // only up to a NUL, is another employee's or another concept's. So does a code stored as bytes, which reads as
    // text but equals no text that the run binds, so that the rows that name it would be passed over in silence.
    std::string_view code(int column, std::size_t width);

    // A text wider than its field is cut to it, and how many characters it held is kept for the table's reading to
    // tell (`Table::read`).
    template <std::size_t N>
    void read(int column, Text<N>& field) {
        const std::string_view stored = text(column);
        field.assign(stored);
        if (stored.size() <= N) return;
        const std::size_t characters = count_characters(trimmed(stored));
        if (characters > N) characters_cut = characters;
    }
    void read(int column, std::string& field) { field = text(column); }
    void read(int column, double& field) { field = number(column); }
    void read(int column, int& field);
    void read(int column, Day& field) { field = date_time(column).date; }
    void read(int column, DateTime& field) { field = date_time(column); }

    // A column that holds a code: read_code(0, paid.concepto).
    template <std::size_t N>
    void read_code(int column, Text<N>& field) {
        field.assign(code(column, N));
    }

    // A column that a query declares as a `Code`, or as its field.
    template <std::size_t N>
    void read(int column, Text<N>& field, std::type_identity<Code<N>>) {
        read_code(column, field);
    }
    template <class Field>
    void read(int column, Field& field, std::type_identity<Field>) {
        read(column, field);
    }

    // Of the last text that `read` cut to its field; 0 when none was. Whoever reads a whole row sets it back.
    std::size_t characters_cut = 0;

protected:
    ~ResultRow() = default;

    // Whether the column's value is bytes rather than text. Asked before the column is read.
    virtual bool holds_bytes(int column) = 0;

    // Fails, naming the table, the column and the row: "EMP.F_INGRESO holds '31/01/2024', which is not a date ...".
    [[noreturn]] virtual void refuse(int column, std::string_view expected) = 0;
};

}  // namespace kavro

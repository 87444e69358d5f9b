/*
 * Builds pieces of SQL conditions as text with `?` marks, each piece carrying its values in the
 * order of its marks. Joining two pieces appends text and values alike, so the n-th mark keeps the
 * n-th value. For a trace, the values are written back into the text.
 */
#include "run/conditions.hpp"

#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

struct Literal {
    std::string operator()(std::string_view text) const { return vosk::fnsqlfmt(text); }
    std::string operator()(long number) const { return std::to_string(number); }
    std::string operator()(double number) const { return vosk::fnsqlfmt(number); }
    std::string operator()(DateTime moment) const { return vosk::fnsqlfmt(moment.date); }
};

}  // namespace

std::string Sql::shown() const {
    std::string line;
    auto next = values.begin();
    bool quoted = false;
    for (const char sign : text) {
        // A doubled quote inside a literal flips this twice, so the literal stays open; a `?`
        // within it is copied and uses up no value.
        if (sign == '\'') quoted = !quoted;
        // Marks left over once the values run out stay as `?`.
        if (sign == '?' && !quoted && next != values.end()) {
            line += std::visit(Literal{}, (next++)->value);
        } else {
            line += sign;
        }
    }
    return line;
}

Sql operator+(Sql first, const Sql& rest) {
    first.text += rest.text;
    first.values.insert(first.values.end(), rest.values.begin(), rest.values.end());
    return first;
}

Sql of_period(std::string_view table, const PeriodKey& period) {
    return Sql{joined(table, ".TIPO_NOM = ? AND ", table, ".CLASE_NOM = ? AND ", table, ".ANO = ? AND ", table,
                      ".MES = ? AND ", table, ".PERIODO = ?"),
               {period.tipo_nom, period.clase_nom, period.ano, period.mes, period.prd}};
}

Sql of_employee(std::string_view table, const Text<20>& employee) {
    return Sql{joined(table, ".EMPLEADO = ?"), {employee}};
}

// Needs at least one code, since the first mark is written regardless; by_statements never hands
// over an empty part. Three codes give IN (?, ?, ?).
Sql of_employees(std::string_view table, std::span<const std::string> employees) {
    std::string marks = "?";
    for (std::size_t more = 1; more < employees.size(); ++more) marks += ", ?";
    return Sql{joined(table, ".EMPLEADO IN (", marks, ')'), {employees.begin(), employees.end()}};
}

Sql not_passed_to_accounting() {
    return "IS_BLANK(MLQ.COMPANIA) AND IS_BLANK(MLQ.CNSFINANCIERO) AND IS_BLANK(MLQ.DESTINOFINANCIERO)"
           " AND IS_BLANK(MLQ.DOCUMENTO) AND IS_BLANK(MLQ.ANOCTBLE) AND IS_BLANK(MLQ.MESCTBLE)"
           " AND MLQ.FECHACTABLE IS NULL";
}

}  // namespace kavro::run

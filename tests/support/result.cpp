/*
 * Reads amounts and hours out of a finished run's Result and builds the gmock matchers that tests
 * apply to it. One filter by concept, rows(), feeds values(), value() and hours(), and the pay
 * matchers compare what these return. Matchers of pay and trace pass through is_done_and, while
 * Fails tests the ending itself. The stream operator gives gmock the text to print when a match
 * fails.
 */
#include <cmath>
#include <numeric>

#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// The bound is strict, so 100.004 matches 100 and 100.006 does not. NaN matches nothing, as a
// comparison with it is false.
bool near(double actual, double expected) { return std::abs(actual - expected) < 0.005; }

// The description ignores gmock's negation flag, so Not() prints the same words as the plain
// matcher.
MATCHER_P2(Satisfies, description, test, description) { return test(arg); }

::testing::Matcher<const Result&> is_done_and(const std::string& description, std::function<bool(const Result&)> test) {
    // Without the test of the ending, a run that failed before storing a movement would satisfy
    // PaysNothing.
    return Satisfies(description,
                     [=](const Result& result) { return result.ending == run::Ending::done && test(result); });
}

}  // namespace

Result Result::of(std::string_view employee) const {
    Result his = *this;
    // The ending, messages, trace, boxes and undone lines stay those of the whole run, so Traces
    // on this copy can still match a line about another employee.
    std::erase_if(his.movements, [&](const MlqRow& row) { return row.empleado != employee; });
    return his;
}

// Employees and periods are mixed here, in stored order; call of() first to read one employee's.
std::vector<MlqRow> Result::rows(std::string_view concept_code) const {
    std::vector<MlqRow> found = movements;
    std::erase_if(found, [&](const MlqRow& row) { return row.concepto != concept_code; });
    return found;
}

std::vector<double> Result::values(std::string_view concept_code) const {
    std::vector<double> found;
    for (const MlqRow& row : rows(concept_code)) found.push_back(row.valor);
    return found;
}

double Result::value(std::string_view concept_code) const {
    const std::vector<double> each = values(concept_code);
    // The start is 0.0 because accumulate adds in the type of its start: an int 0 would cut the
    // cents off at every step.
    return std::accumulate(each.begin(), each.end(), 0.0);
}

double Result::hours(std::string_view concept_code) const {
    double total = 0;
    for (const MlqRow& row : rows(concept_code)) total += row.horas;
    return total;
}

std::ostream& operator<<(std::ostream& out, const Result& result) {
    if (result.ending == run::Ending::failed) out << "a run that failed: " << result.error;
    if (result.ending == run::Ending::declined) out << "a run that was declined";
    for (const MlqRow& row : result.movements) {
        out << joined("\n    ", row.empleado, ' ', row.concepto, " type ", row.tipo_c, ": ", row.valor, ", ", row.horas,
                      " hours");
    }
    for (const std::string& box : result.boxes) out << "\n    box: " << box;
    for (const std::string& message : result.messages) out << "\n    message: " << message;
    for (const std::string& line : result.trace) out << "\n    trace: " << line;
    return out;
}

::testing::Matcher<const Result&> Pays(std::string_view concept_code, double value, std::optional<Hours> hours) {
    // The lambda keeps a string of its own, as the matcher may run after the text behind the view
    // is gone.
    const std::string code{concept_code};
    return is_done_and(joined("pays ", value, " under ", code, hours ? joined(" for ", hours->count, " hours") : ""),
                       [=](const Result& result) {
                           return near(result.value(code), value) && (!hours || near(result.hours(code), hours->count));
                       });
}

::testing::Matcher<const Result&> PaysNothing(std::string_view concept_code) {
    const std::string code{concept_code};
    return is_done_and("stores nothing under " + code, [=](const Result& result) { return result.rows(code).empty(); });
}

::testing::Matcher<const Result&> Traces(std::string_view part_of_a_line) {
    const std::string part{part_of_a_line};
    return is_done_and("traces " + part, [=](const Result& result) {
        return std::ranges::any_of(result.trace, [&](const std::string& line) { return contains(line, part); });
    });
}

::testing::Matcher<const Result&> Fails(std::string_view part_of_the_error) {
    const std::string part{part_of_the_error};
    return Satisfies("fails with " + part, [=](const Result& result) {
        return result.ending == run::Ending::failed && result.error.find(part) != std::string::npos;
    });
}

}  // namespace kavro::test

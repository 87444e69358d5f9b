// Builds a small payroll in a database of its own, and runs it through the real driver.
//
//     auto payroll = monthly_payroll().salary(3'000'000).raise("2024-04-16", 3'600'000).concept_("1001", "LQ001");
//     EXPECT_THAT(payroll.run(), Pays("1001", 3'300'000, hours(240)));
//
// It starts as payroll type 01, class 01, on the 30-day calendar with days of 8 hours, and the legal values of 2024.
// Its calendar runs from 2022 to 2025; Sundays are of day type "D" and other days "H". The period is April 2024.
// It has one employee, "E1": hired on 2020-01-01, cost centre "CC1", shift "T1", 2,400,000 a month (10,000 an hour).
// The basic concept is "1001", and the system policy LQ003. Dates are ISO texts.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/run.hpp"
#include "shared/context.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {

Day date(std::string_view iso);

// A column and its value; the value of a key.
struct Field {
    std::string name;
    std::string text;

    template <class Value>
    Field(std::string_view column, const Value& value) : name{column}, text{joined(value)} {}
    Field(std::string_view column, Day day) : name{column}, text{day ? iso_text(day) : ""} {}
};
using Fields = std::vector<Field>;

struct Result {
    run::Ending ending = run::Ending::done;
    std::string error;
    std::vector<MlqRow> movements;      // of every period, in the order stored
    std::vector<std::string> messages;  // MGL
    std::vector<std::string> trace;     // RRU, this run's
    std::vector<std::string> boxes;     // questions, notices and stop boxes, as shown
    std::vector<UndoneLine> undone;     // what the run's report tells after "Done"

    Result of(std::string_view employee) const;  // with that employee's movements alone
    std::vector<MlqRow> rows(std::string_view concept_code) const;
    std::vector<double> values(std::string_view concept_code) const;  // of each movement
    double value(std::string_view concept_code) const;                // summed
    double hours(std::string_view concept_code) const;
};
std::ostream& operator<<(std::ostream& out, const Result& result);

// Every setter returns the payroll. Copies share one database. Fields add to, or replace, a row's usual columns.
class Payroll {
public:
    explicit Payroll(int periods_a_month);

    // Any row. EMPLEADO, TIPO_NOM and CLASE_NOM are filled where the table has them and the fields do not.
    Payroll& row(std::string_view table, const Fields& fields);
    // Changes rows: the current employee's in a table that has EMPLEADO, the period's in CPR, else all.
    Payroll& set(std::string_view table, const Fields& fields);
    Payroll& sql(std::string_view script);

    // The run.
    Payroll& period(std::string_view year, std::string_view month, std::string_view number = "01");
    Payroll& kind(std::string_view tipnmn);
    Payroll& select(std::string_view field, std::string_view from, std::string_view to);
    Payroll& host_sets(std::function<void(Globals&)> change);  // any host variable, once the period is prepared
    Payroll& answer(bool ok);                                  // to every question; OK at first
    Payroll& today(std::string_view day);                      // the host's clock; 2024-04-30 at first
    Payroll& parameter(const Field& setting);                  // a system parameter
    Payroll& parameter(std::string_view key, std::string_view value) { return parameter({key, value}); }
    Payroll& holiday(std::string_view day);  // of day type "F"

    // Concepts are liquidated in the order added. They have FACTOR 0; the fields are columns of CPT.
    Payroll& concept_(std::string_view code, std::string_view policy, const Fields& cpt = {});
    Payroll& deduction(std::string_view code, std::string_view policy, const Fields& cpt = {});
    // An earning of this value for everyone, to feed a later base. With hours, it is a novelty of the current employee.
    Payroll& fixed(std::string_view code, double value, double hours = 0);
    // Keys of the concept last added, or of the one named; setting a key again replaces it.
    Payroll& keys(const Fields& settings);
    Payroll& keys(std::string_view concept_code, const Fields& settings);
    Payroll& keys_by(std::string_view kind, std::string_view qualifier, const Fields& settings);
    template <class Value>
    Payroll& key(std::string_view name, const Value& value) {
        return keys({{name, value}});
    }
    // Each concept counts in full; "-2001" is subtracted.
    Payroll& grouping(std::string_view code, std::initializer_list<std::string_view> concepts);

    // Adds an employee like the first, and makes him the one that the setters below are about.
    Payroll& employee(std::string_view code, const Fields& emp = {});
    Payroll& salary(double of_a_period);
    Payroll& raise(std::string_view day, double salary);
    Payroll& hired(std::string_view day);  // hire, seniority and first salary; IND_P_LIQ stays "1", already paid once
    // Liquidated in structure segments of cost centre: CC0 until that day, CC1 from it.
    Payroll& moves_cost_centre(std::string_view first_day_in_cc1);
    // A novelty of the period, dated on its last day.
    Payroll& novelty(std::string_view concept_code, double hours, double value, const Fields& nvn = {});
    Payroll& informed(std::string_view concept_code, double hours, double value);
    // An absence of type "01", which subtracts time and basic pay and forfeits the Sunday.
    Payroll& absence(std::string_view from, double hours, const Fields& ape = {});
    Payroll& incapacity(std::string_view from, std::string_view to, const Fields& ine = {});
    // `back` is the first day back. It is still to be paid (ESTADO "1"), and DIAS_VAC is its calendar days.
    Payroll& vacation(std::string_view leaves, std::string_view back, const Fields& vac = {});
    // A movement of a closed period (ACU).
    Payroll& paid(std::string_view concept_code, std::string_view day, double value, double hours = 0,
                  const Fields& acu = {});

    Result run();

    // The engine with the period prepared and the current employee's row in place, for calling VOSK directly.
    Context& context();
    Database& db();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// What the last run's report told of one kind, in order: "employee: text", or the text of a cause of nobody's.
inline std::vector<std::string> told(Payroll& payroll, Undone kind) {
    std::vector<std::string> lines;
    for (const UndoneLine& line : payroll.context().report.lines()) {
        if (line.kind == kind) lines.push_back(line.employee.empty() ? line.text : line.employee + ": " + line.text);
    }
    return lines;
}

inline Payroll monthly_payroll() { return Payroll{1}; }
// Periods "01" and "02" of 15 days; the salary of one is 1,200,000.
inline Payroll fortnightly_payroll() { return Payroll{2}; }

// Matchers of a Result. Each but Fails also requires that the run ended as done. Amounts match to half a cent.
struct Hours {
    double count;
};
inline Hours hours(double count) { return {count}; }

// The concept's movements add up to this. A value of 0 without hours also matches no movement at all.
::testing::Matcher<const Result&> Pays(std::string_view concept_code, double value, std::optional<Hours> hours = {});
::testing::Matcher<const Result&> PaysNothing(std::string_view concept_code);  // no movement
::testing::Matcher<const Result&> Traces(std::string_view part_of_a_line);
::testing::Matcher<const Result&> Fails(std::string_view part_of_the_error);

}  // namespace kavro::test

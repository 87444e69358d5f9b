/*
 * Checks how RunReport folds repeated notes into lines and counts the employees behind them. The
 * Reported fixture owns the concept and employee rows that the report reads, and its note() fills
 * both before passing a note on. Line() matches a finished line field by field, and the tests
 * compare lines(), in the order of the first notes, and count().
 */
#include "shared/run_report.hpp"
#include "shared/tables/employees.hpp"

#include <gmock/gmock.h>

namespace kavro {
namespace {

using namespace ::testing;

// The report is built on the two rows, so they are declared before it. It takes the employee and
// concept from them when a note comes in.
struct Reported {
    ConceptRow tbc;
    EmpRow emp;
    RunReport report{tbc, emp};

    void note(std::string_view employee, std::string_view concept_code, Undone kind, std::string_view text) {
        emp.empleado = employee;
        tbc.concepto = concept_code;
        report.note(kind, text);
    }
};

// "Has kind, concept, first employee, text, employees touched."
auto Line(Undone kind, std::string_view concept_code, std::string_view employee, std::string_view text,
          long employees) {
    return AllOf(Field(&UndoneLine::kind, kind), Field(&UndoneLine::concept_code, concept_code),
                 Field(&UndoneLine::employee, employee), Field(&UndoneLine::text, text),
                 Field(&UndoneLine::employees, employees));
}

TEST(RunReport, TellsEachCauseOnceWithTheEmployeesItTouched) {
    Reported run;
    // 001 comes three times but counts once: five notes make one line with 3 employees, 001 as the
    // first.
    for (const char* employee : {"001", "001", "002", "003", "001"})  // the second cycle takes up 001 again
        run.note(employee, "1299", Undone::code_not_found, "Politica LQ999 No encontrada");
    run.note("001", "1300", Undone::code_not_found, "Politica LQ998 No encontrada");
    // The blank at the end is gone from the expected line, while the one in front stays.
    run.note("002", "1299", Undone::missing_setting, " No liquidado por Tabla de Antiguedad ");
    // Here the employee is part of the cause: 004 and 005 get a line each, and the second 005 adds
    // nothing.
    for (const char* employee : {"004", "005", "005"}) run.note(employee, "", Undone::without_salary, "sin salario");

    EXPECT_THAT(run.report.lines(),
                ElementsAre(Line(Undone::code_not_found, "1299", "001", "Politica LQ999 No encontrada", 3),
                            Line(Undone::code_not_found, "1300", "001", "Politica LQ998 No encontrada", 1),
                            Line(Undone::missing_setting, "1299", "002", " No liquidado por Tabla de Antiguedad", 1),
                            Line(Undone::without_salary, "", "004", "sin salario", 1),
                            Line(Undone::without_salary, "", "005", "sin salario", 1)));
    EXPECT_EQ(run.report.count(Undone::code_not_found), 2);
    EXPECT_EQ(run.report.count(Undone::without_salary), 2);
}

TEST(RunReport, AMissingTableIsToldOnceForTheConceptsOwnLineAboutIt) {
    Reported run;
    for (const char* employee : {"001", "002"}) {
        run.emp.empleado = employee;
        run.tbc.concepto = "1110";
        run.report.note_missing_table("NOPE");
        // This text ends in the employee's code and so differs for 001 and 002, yet the missing
        // table's line stands for both. Concept 1111 has no such line and keeps its own text.
        run.report.note(Undone::missing_setting, joined("No liquidado por Valor de Tabla NOPE salario ", employee));
    }
    run.note("002", "1111", Undone::missing_setting, "No liquidado por falta de Matricula");
    EXPECT_THAT(run.report.lines(),
                ElementsAre(Line(Undone::missing_setting, "1110", "001", "TIM has no row of table class NOPE", 2),
                            Line(Undone::missing_setting, "1111", "002", "No liquidado por falta de Matricula", 1)));
}

TEST(RunReport, CountsTheCausesBeyondTheLinesThatItKeeps) {
    Reported run;
    // 30 concepts make 30 causes: count() tells them all, lines() stops at 20.
    for (int concept_code = 1000; concept_code < 1030; ++concept_code) {
        for (const char* employee : {"001", "002"})
            run.note(employee, std::to_string(concept_code), Undone::missing_setting, "No liquidado por X");
    }
    EXPECT_EQ(run.report.count(Undone::missing_setting), 30);
    EXPECT_THAT(run.report.lines(), SizeIs(20));
    EXPECT_THAT(run.report.lines(), Each(Field(&UndoneLine::employees, 2)));
}

}  // namespace
}  // namespace kavro

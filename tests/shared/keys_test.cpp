#include <cstdlib>

#include "shared/routine.hpp"
#include "support/payroll.hpp"

namespace {
long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

TEST(Keys, IgnoreCaseButNotBlanksAndNeverFallBack) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").keys({{"VLR_1", 12.5}, {"RevCNV ", "S"}});
    payroll.keys_by("AG", "anything", {{"Agrup", "BASICO"}}).keys_by("RS", "U1", {{"Dias", 7}});
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    EXPECT_EQ(routine.keys.number("Vlr_1"), 12.5);
    EXPECT_EQ(routine.keys.grouping("Agrup"), "BASI");
    EXPECT_EQ(routine.keys.raw("RevCNV "), "S");
    EXPECT_EQ(routine.keys.raw("RevCNV"), "");
    EXPECT_EQ(routine.keys.by("RS", "U1").whole("Dias"), 7);
    EXPECT_EQ(routine.keys.by("RS", "U2").whole("Dias") + routine.keys.whole("Dias"), 0);
    EXPECT_EQ(routine.keys.by("RS", "U1").number("Vlr_1") + routine.keys.of("1501").number("Vlr_1"), 0);
}

TEST(Keys, AndASilentTraceAllocateNothing) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").key("A_Rather_Long_Name", "and a long value too");
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    const long before = allocations;
    const Text<20> value = routine.keys.text<20>("A_Rather_Long_Name");
    routine.trace(" A line that would not fit in a short string ", value, 1.5, routine.glo.f_final);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(value, "and a long value too");
}

TEST(Trace, KeepsALongTraceInOrderAndCutsItsLines) {
    auto payroll = monthly_payroll();
    Trace trace;
    for (int line = 0; line < 1000; ++line) trace.write({line, std::string(2000, 'x')});
    trace.flush(payroll.db());

    // More than it keeps in memory, so the first lines come back from its spool file.
    const auto lines = payroll.db().query<int, std::string>("SELECT LINEA, NOMBRE FROM RRU ORDER BY LINEA");
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.front(), std::tuple(1, "0" + std::string(1499, 'x')));
    EXPECT_EQ(lines.back(), std::tuple(1000, "999" + std::string(1497, 'x')));
}

// Each run's lines are numbered in order, with the employee and the concept that they tell of.
TEST(Trace, NumbersEachRunAndMarksItsEmployeeAndConcept) {
    auto payroll = monthly_payroll();
    payroll.db().execute("INSERT INTO RRU (NOMBRE) VALUES ('written by another program')");
    EmpRow employee;
    Trace trace;
    trace.follow(employee);
    trace.write({"before anyone"});
    employee.empleado = "E1";
    trace.about_concept("1100");
    trace.write({std::string_view{"with a zero\0byte", 17}});
    trace.about_concept("");
    trace.write({"between concepts"});
    trace.flush(payroll.db());
    trace.write({"the next run"});
    trace.flush(payroll.db());

    using Line = std::tuple<int, int, std::string, std::string, std::string>;
    const auto lines = payroll.db().query<int, int, std::string, std::string, std::string>(
        "SELECT CORRIDA, LINEA, EMPLEADO, CONCEPTO, NOMBRE FROM RRU ORDER BY CORRIDA, LINEA");
    EXPECT_THAT(lines,
                ElementsAre(Line{0, 0, "", "", "written by another program"}, Line{1, 1, "", "", "before anyone"},
                            Line{1, 2, "E1", "1100", std::string{"with a zero\0byte", 17}},
                            Line{1, 3, "E1", "", "between concepts"}, Line{2, 1, "E1", "", "the next run"}));
}

// A database whose trace table an earlier version created gets the columns, and the lines of other programs stay.
TEST(Trace, GivesAnEarlierTraceTableItsColumns) {
    auto payroll = monthly_payroll();
    Database& db = payroll.db();
    db.execute_script(
        "DROP TABLE RRU; CREATE TABLE RRU (NOMBRE VARCHAR(1500) NOT NULL DEFAULT '');"
        "INSERT INTO RRU (NOMBRE) VALUES ('an earlier line')");
    Trace trace;
    trace.write({"a line of this run"});
    trace.flush(db);
    const auto lines = db.query<int, int, std::string>("SELECT CORRIDA, LINEA, NOMBRE FROM RRU ORDER BY CORRIDA");
    EXPECT_THAT(lines, ElementsAre(std::tuple(0, 0, "an earlier line"), std::tuple(1, 1, "a line of this run")));
    EXPECT_FALSE(db.add_missing_columns(RruRow::table()));
}

}  // namespace
}  // namespace kavro::test

#include <cstdlib>

#include "runtime/sql/database.hpp"
#include "shared/routine.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/logs.hpp"
#include "support/payroll.hpp"

namespace kavro::keys_read_by {
// What these tests read; "RevCNV " with its blank is another name than "RevCNV".
inline constexpr auto keys_test = key_names("Dias", "RevCNV", "RevCNV ", "Vlr_1", "Vlr_2", "Vlr_3");
}  // namespace kavro::keys_read_by

KAVRO_KEYS_READ_HERE(keys_test);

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
using ::testing::FieldsAre;
using ::testing::StartsWith;

TEST(Keys, IgnoreCaseButNotBlanksAndNeverFallBack) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").keys({{"VLR_1", 12.5}, {"RevCNV ", "S"}});
    payroll.keys_by("AG", "anything", {{"Agrup", "BASICO"}}).keys_by("RS", "U1", {{"Dias", 7}});
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    EXPECT_EQ(routine.keys.number("Vlr_1"), 12.5);
    EXPECT_EQ(routine.keys.grouping(Key::named("Agrup")), "BASI");
    EXPECT_EQ(routine.keys.raw("RevCNV "), "S");
    EXPECT_EQ(routine.keys.raw("RevCNV"), "");
    EXPECT_EQ(routine.keys.by("RS", "U1").whole("Dias"), 7);
    EXPECT_EQ(routine.keys.by("RS", "U2").whole("Dias") + routine.keys.whole("Dias"), 0);
    EXPECT_EQ(routine.keys.by("RS", "U1").number("Vlr_1") + routine.keys.of("1501").number("Vlr_1"), 0);
}

// Each concept's keys are resolved once a run: reads that go from one concept to another, to one without keys and
// back, to the blank code, or to another qualifier, each find their own.
TEST(Keys, EachConceptFindsItsOwnWhateverWasReadBefore) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").concept_("1501", "LQ018");
    payroll.keys("1500", {{"Vlr_1", 10}}).keys("1501", {{"Vlr_1", 20}, {"Dias", 3}});
    payroll.keys_by("RL", "R1", {{"Vlr_1", 30}});  // of 1501, added last
    const Keys keys{payroll.context()};

    const std::pair<const char*, double> reads[] = {{"1500", 10}, {"1501", 20}, {"1502", 0},  {"1500", 10},
                                                    {"", 0},      {"1501", 20}, {"1501", 20}, {"1500 ", 10}};
    for (const auto& [code, expected] : reads) EXPECT_EQ(keys.of(code).number("Vlr_1"), expected) << code;
    EXPECT_EQ(keys.of("1501").whole("Dias") + keys.of("1500").whole("Dias"), 3);
    EXPECT_EQ(keys.of("1501").by("RL", "R1").number("Vlr_1"), 30);
    EXPECT_EQ(keys.of("1500").by("RL", "R1").number("Vlr_1") + keys.of("1501").by("RL", "R2").number("Vlr_1"), 0);
    EXPECT_EQ(keys.of("1500").by("no", "R1").number("Vlr_1") + keys.of("1500").by("aG", "").number("Vlr_1"), 20);
}

// A read under the concept row's code follows the row as the rules change it in place: to a shorter code that leaves
// the longer one's bytes behind, to the same code with a trailing blank ("15 "; "1500 " is cut to the width and keeps
// none), to none and back.
TEST(Keys, FollowTheConceptRowAsItChanges) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").concept_("15", "LQ018");
    payroll.keys("1500", {{"Vlr_1", 10}}).keys("15", {{"Vlr_1", 20}});
    Routine routine{payroll.context()};

    const std::pair<const char*, double> reads[] = {{"1500", 10}, {"15", 20},  {"15 ", 20}, {"1500 ", 10}, {"", 0},
                                                    {"150", 0},   {"15 ", 20}, {"15", 20},  {"1500", 10}};
    for (const auto& [code, expected] : reads) {
        routine.tbc.concepto = code;
        EXPECT_EQ(routine.keys.number("Vlr_1"), expected) << code;
        EXPECT_EQ(routine.keys.of("15").number("Vlr_1"), 20) << code;
    }
}

// A concept that sets many keys still finds each of them and none of the names it leaves unset; a code of wide
// characters, too long to be taken as a number, is found by its text, and one of fewer bytes still by its number.
TEST(Keys, ManyKeysAndWideCodesFindTheirOwn) {
    const auto name_of = [](int at) { return "K" + std::to_string(at); };
    Fields many;
    for (int at = 0; at < 60; ++at) many.emplace_back(name_of(at), at + 1);
    auto payroll = monthly_payroll().concept_("1500", "LQ018").concept_("ÑÑÑÑ", "LQ018");
    payroll.keys("1500", many).keys("ÑÑÑÑ", {{"Vlr_1", 40}});
    const Keys keys{payroll.context()};

    for (int at = 0; at < 60; ++at) {
        const std::string name = name_of(at);
        EXPECT_EQ(keys.of("1500").number(Key::named(name)), at + 1) << name;
        EXPECT_EQ(keys.of("1500").raw(Key::named(name + "x")), "") << name;
    }
    for (int at = 60; at < 1000; ++at) EXPECT_EQ(keys.of("1500").raw(Key::named(name_of(at))), "") << at;
    EXPECT_EQ(keys.of("ÑÑÑÑ").number("Vlr_1"), 40);
    EXPECT_EQ(keys.of("1500").number(Key::named("K0")) + keys.of("1500").number("Vlr_1"), 1);
    EXPECT_EQ(keys.of("ÑÑÑ").number("Vlr_1") + keys.of("ÑÑÑÑ").number("Dias"), 0);
}

// The keys are read again for each run: a change between runs shows in the next, and a read that fails leaves no
// setting of the run before behind it.
TEST(Keys, AreReadAgainForEachRunAndNoneOutliveAFailedRead) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018");
    payroll.keys("1500", {{"Vlr_1", 10}});
    Context& ctx = payroll.context();
    const Keys keys{ctx};
    EXPECT_EQ(keys.of("1500").number("Vlr_1"), 10);

    payroll.sql("UPDATE CVR SET DATO = '20' WHERE CONCEPTO = '1500'");
    ctx.parameters.load(ctx.db);
    EXPECT_EQ(keys.of("1500").number("Vlr_1"), 20);

    payroll.sql("DROP TABLE CVR");
    EXPECT_ANY_THROW(ctx.parameters.load(ctx.db));
    EXPECT_EQ(keys.of("1500").raw("Vlr_1"), "");
}

// A number that cannot be read counts as 0, as the rules have it, and the run's report tells it: once for each key and
// value, with the number of employees for whom it was read.
TEST(Keys, ANumberThatCannotBeReadIsToldOnceForEachKey) {
    auto payroll = monthly_payroll().parameter("Liq:Mystery", "abc").concept_("1500", "LQ018");
    payroll.keys({{"Vlr_1", "12,5"}, {"Vlr_2", "12.5"}, {"Vlr_3", " "}, {"Dias", "abc"}});
    Context& ctx = payroll.context();
    Routine routine{ctx};
    routine.tbc.concepto = "1500";
    const auto read_keys_of = [&](std::string_view employee) {
        ctx.emp.empleado = employee;
        return routine.keys.number("VLR_1") + routine.keys.number("Vlr_2") + routine.keys.whole("Vlr_3")
             + routine.keys.number("Vlr_1");
    };

    ctx.emp.empleado = "";  // as when the run reads its parameters
    EXPECT_EQ(leervsv_number(ctx, SystemKey::named("Liq:Mystery"), 7), 0);
    EXPECT_EQ(read_keys_of("E1"), 12.5);
    EXPECT_EQ(read_keys_of("E2"), 12.5);
    EXPECT_EQ(routine.keys.whole("Dias"), 0);

    std::vector<std::tuple<std::string, std::string>> told;
    for (const UndoneLine& line : ctx.report.lines()) {
        if (line.kind == Undone::unreadable_value) told.emplace_back(line.concept_code, line.text);
    }
    EXPECT_THAT(told, ElementsAre(std::tuple("",
                                             "key Liq:Mystery holds \"abc\", which is not a number: read as 0 for "
                                             "the whole run"),
                                  std::tuple("1500",
                                             "key VLR_1 holds \"12,5\", which is not a number: read as 0 for 2 "
                                             "employees"),
                                  std::tuple("1500",
                                             "key Dias holds \"abc\", which is not a number: read as 0 for 1 "
                                             "employee")));
    EXPECT_EQ(ctx.report.count(Undone::unreadable_value), 3);
}

TEST(Keys, AndASilentTraceAllocateNothing) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").key("A_Rather_Long_Name", "and a long value too");
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    const long before = allocations;
    const Text<20> value = routine.keys.text<20>(Key::named("A_Rather_Long_Name"));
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
    Trace trace;
    trace.write({"before anyone"});
    trace.employee() = "E1";
    trace.about_concept("1100");
    trace.write({std::string_view{"with a zero\0byte", 16}});  // cut there, as a server refuses the byte
    trace.about_concept("");
    trace.write({"between concepts"});
    trace.flush(payroll.db());
    trace.employee().clear();
    trace.write({"the next run"});
    trace.flush(payroll.db());

    const auto lines = payroll.db().query<int, int, std::string, std::string, std::string>(
        "SELECT CORRIDA, LINEA, EMPLEADO, CONCEPTO, NOMBRE FROM RRU ORDER BY CORRIDA, LINEA");
    EXPECT_THAT(lines,
                ElementsAre(FieldsAre(0, 0, "", "", "written by another program"),
                            FieldsAre(1, 1, "", "", "before anyone"), FieldsAre(1, 2, "E1", "1100", "with a zero"),
                            FieldsAre(1, 3, "E1", "", "between concepts"), FieldsAre(2, 1, "", "", "the next run")));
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

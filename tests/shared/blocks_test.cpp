#include "restriction/loan_movements.hpp"
#include "runtime/sql/database.hpp"
#include "shared/routine.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/salaries.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;

const EmployeeQueue queue{"E1", "E2", "E3"};
constexpr std::size_t any_rows = 1'000;  // more than a block of these ever holds

// E1 got a raise, E2 has his hiring salary alone, E3 two raises; E3's history is stored out of date order.
Payroll three_employees() {
    auto payroll = monthly_payroll().grouping("BASE", {"1001"});
    payroll.raise("2024-04-16", 3'000'000).paid("1001", "2024-03-31", 2'400'000);
    payroll.employee("E2");
    payroll.employee("E3").raise("2024-02-01", 2'500'000).raise("2024-04-01", 2'600'000);
    payroll.paid("1001", "2024-03-31", 2'500'000).paid("1001", "2024-02-29", 2'500'000);
    return payroll;
}

std::vector<double> salaries(Context& ctx, std::string_view employee) {
    std::vector<double> found;
    for (const HslRow& row : rows_of<HslRow>(ctx, employee)) found.push_back(row.salario);
    return found;
}

// The queue holds its codes end to end: each comes back as it was stored, a blank one and trailing blanks too.
TEST(ReadingAhead, TheQueueGivesBackEachCodeAsStored) {
    const EmployeeQueue stored{"E1", "", "E10 ", "Ñ2", "E1 "};
    EXPECT_THAT(std::vector<std::string>(stored.begin(), stored.end()), ElementsAre("E1", "", "E10 ", "Ñ2", "E1 "));
    EXPECT_THAT(stored.codes(1, 3), ElementsAre("", "E10 ", "Ñ2"));
    EXPECT_TRUE(cached::has_repeats(stored));  // "E1" and "E1 "
    EXPECT_FALSE(cached::has_repeats(EmployeeQueue{"E1", "E10", "e1"}));
}

// A large queue is held in pieces: a code at either side of where one ends comes back whole, however long the codes
// around it, and a queue sorts and hands out its codes across them as it does within one.
TEST(ReadingAhead, ALargeQueueGivesBackEachCodeAcrossItsPieces) {
    std::vector<std::string> codes;
    EmployeeQueue queue;
    for (int place = 0; place < 10'000; ++place) {
        const int code = place % 9'000;  // the last thousand repeat earlier codes
        codes.push_back(code % 7 == 0 ? "" : std::string(static_cast<std::size_t>(1 + code % 20), 'A' + code % 26));
        codes.back() += std::to_string(code);
        queue.push_back(codes.back());
    }
    ASSERT_EQ(queue.size(), codes.size());
    EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.end()), codes);
    EXPECT_EQ(queue.codes(4'090, 12), std::vector<std::string>(codes.begin() + 4'090, codes.begin() + 4'102));
    EXPECT_TRUE(cached::has_repeats(queue));

    const std::vector<std::uint32_t> places = queue.places_sorted_by([](std::string_view code) { return code; });
    ASSERT_EQ(places.size(), codes.size());
    EXPECT_TRUE(std::ranges::is_sorted(places, {}, [&](std::uint32_t place) { return codes[place]; }));

    // A copy holds the same codes, and a queue moved from is left empty rather than counting codes that it no longer
    // holds.
    const EmployeeQueue copy = queue;
    EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()), codes);
    const EmployeeQueue moved = std::move(queue);
    EXPECT_EQ(moved.size(), codes.size());
    EXPECT_EQ(moved[9'999], codes[9'999]);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.size(), 0U);
    EXPECT_EQ(queue.begin(), queue.end());
}

TEST(ReadingAhead, EachTurnIsHandedItsOwnRowsInTheirOrder) {
    // The block sizes, and the statements that read the salaries of all three: one for each block.
    for (const auto& [block, reads] : {std::pair{1, 3}, {2, 2}, {3, 1}, {100, 1}}) {
        SCOPED_TRACE(block);
        auto payroll = three_employees();
        Context& ctx = payroll.context();
        in_use<HslRow>(ctx);
        const long before = ctx.db.statements_run();

        QueueTurns turns{ctx, queue, static_cast<std::size_t>(block), any_rows};
        std::vector<std::vector<double>> paid;
        for (std::size_t place = 0; place < queue.size(); ++place) {
            turns.begin(place);
            reset_for_employee(ctx);
            paid.push_back(salaries(ctx, queue[place]));
        }
        EXPECT_EQ(ctx.db.statements_run() - before, reads);
        EXPECT_THAT(paid, ElementsAre(ElementsAre(2'400'000, 3'000'000), ElementsAre(2'400'000),
                                      ElementsAre(2'400'000, 2'500'000, 2'600'000)));
    }
}

// A block's rows most often come by employee, but need not: each goes to the employee that it names, his code as the
// row holds it, trailing blanks aside; a code that differs in case is another employee's. After a row of none of the
// block's employees nothing more is kept, nor past the block's rows.
TEST(ReadingAhead, EachOfABlocksRowsGoesToItsOwnEmployee) {
    const auto handed = [](std::size_t budget_rows, std::initializer_list<std::string_view> owners) {
        PartsByEmployee<std::vector<int>> parts;
        parts["E1"], parts["E2"];
        RowBudget budget{budget_rows};
        BlockRows rows{parts, budget};
        int number = 0;
        for (const std::string_view owner : owners) {
            ++number;
            if (auto* part = rows.part_of(owner)) part->push_back(number);
        }
        return std::tuple{parts["E1"], parts["E2"], rows.all_owned()};
    };
    EXPECT_EQ(handed(any_rows, {"E1", "E1 ", "E2", "E1", "E2"}),
              std::tuple(std::vector{1, 2, 4}, std::vector{3, 5}, true));
    EXPECT_EQ(handed(any_rows, {"E2", "E9", "E1", "E2"}), std::tuple(std::vector<int>{}, std::vector{1}, false));
    EXPECT_EQ(handed(any_rows, {"E1", "e1", "E1"}), std::tuple(std::vector{1}, std::vector<int>{}, false));
    EXPECT_EQ(handed(2, {"E1", "E2", "E2"}), std::tuple(std::vector{1}, std::vector{2}, true));
}

// Six employees with nine salary rows, the first three six of them. A block that would hold more rows than it may
// is let go, and each of its employees reads his own; the blocks after it hold fewer employees.
TEST(ReadingAhead, ABlockStopsAtItsRows) {
    const EmployeeQueue six{"E1", "E2", "E3", "E4", "E5", "E6"};
    // The rows that a block may hold, and the statements that read all the salaries in blocks of three.
    for (const auto& [rows, reads] : {std::pair{9, 2}, {6, 2}, {5, 1 + 3 + 1 + 1}, {1, 1 + 3 + 3}}) {
        SCOPED_TRACE(rows);
        auto payroll = three_employees();
        for (const char* code : {"E4", "E5", "E6"}) payroll.employee(code);
        Context& ctx = payroll.context();
        in_use<HslRow>(ctx);
        const long before = ctx.db.statements_run();

        QueueTurns turns{ctx, six, 3, static_cast<std::size_t>(rows)};
        std::vector<std::size_t> paid;
        for (std::size_t place = 0; place < six.size(); ++place) {
            turns.begin(place);
            reset_for_employee(ctx);
            paid.push_back(salaries(ctx, six[place]).size());
        }
        EXPECT_EQ(ctx.db.statements_run() - before, reads);
        EXPECT_THAT(paid, ElementsAre(2, 1, 3, 1, 1, 1));
    }
}

// Once the blocks hold one employee, one with more rows than a block may hold reads them once, not twice.
TEST(ReadingAhead, AnEmployeeAloneInHisBlockReadsAllHisRowsAtOnce) {
    const EmployeeQueue six{"E1", "E2", "E4", "E3", "E5", "E6"};
    auto payroll = three_employees();
    for (const char* code : {"E4", "E5", "E6"}) payroll.employee(code);
    Context& ctx = payroll.context();
    in_use<HslRow>(ctx);
    const long before = ctx.db.statements_run();

    // E1, E2 and E4 have four rows: each reads his own, and the blocks after them hold one employee.
    QueueTurns turns{ctx, six, 3, 2};
    std::vector<std::size_t> paid;
    for (std::size_t place = 0; place < six.size(); ++place) {
        turns.begin(place);
        reset_for_employee(ctx);
        paid.push_back(salaries(ctx, six[place]).size());
    }
    EXPECT_EQ(ctx.db.statements_run() - before, 1 + 3 + 1 + 1 + 1);
    EXPECT_THAT(paid, ElementsAre(2, 1, 1, 3, 1, 1));
}

TEST(ReadingAhead, AWriteBetweenTurnsIsSeenAndAnotherTurnReadsAlone) {
    auto payroll = three_employees();
    Context& ctx = payroll.context();
    QueueTurns turns{ctx, queue, 3, any_rows};
    turns.begin(0);
    EXPECT_THAT(salaries(ctx, "E1"), ElementsAre(2'400'000, 3'000'000));
    // An alias of E1, and somebody outside the queue, in E1's turn.
    EXPECT_THAT(salaries(ctx, "E2"), ElementsAre(2'400'000));
    EXPECT_THAT(salaries(ctx, "X9"), IsEmpty());

    ctx.db.execute("UPDATE HSL SET SALARIO = 2700000 WHERE EMPLEADO = 'E3' AND F_AUMENTO = '2024-04-01'");
    forget_rows<HslRow>(ctx);
    for (const std::size_t place : {1, 2}) {
        turns.begin(place);
        reset_for_employee(ctx);
    }
    EXPECT_THAT(salaries(ctx, "E3"), ElementsAre(2'400'000, 2'500'000, 2'700'000));
    // His own turn again, as in a second segment: read anew.
    reset_for_employee(ctx);
    EXPECT_THAT(salaries(ctx, "E3"), ElementsAre(2'400'000, 2'500'000, 2'700'000));
}

TEST(ReadingAhead, EachTurnTotalsItsOwnPaidHistory) {
    auto payroll = three_employees();
    Context& ctx = payroll.context();
    QueueTurns turns{ctx, queue, 2, any_rows};
    std::vector<double> totals;
    for (std::size_t place = 0; place < queue.size(); ++place) {
        turns.begin(place);
        reset_for_employee(ctx);
        ctx.emp.empleado = queue[place];
        totals.push_back(vosk::o_salpro(ctx, "BASE", date("2024-03-01"), date("2024-03-31")));
        totals.push_back(vosk::o_salpro(ctx, "BASE", date("2024-01-01"), date("2024-03-31")));
    }
    // March alone, then the quarter: E3's February and March are 2,500,000 each.
    EXPECT_THAT(totals, ElementsAre(2'400'000, 2'400'000, 0, 0, 2'500'000, 5'000'000));
}

// A block reads its histories from the queue's month on, and the earlier rows once a total looks back to them: E2's
// December is read, and refused, only when a total of his looks back, or one of E1's in the same block does. A date
// that does not read as one is read with the month's rows wherever it sorts, and refused at once, as it may stand for
// a day of the month.
TEST(ReadingAhead, AHistoryIsReadFromTheMonthOnUntilATotalLooksBack) {
    if (test::TestDatabase::is_on_server()) GTEST_SKIP() << "a server's columns hold only numbers and dates";
    auto payroll = three_employees();
    payroll.paid("1001", "2024-04-15", 700, 0, {{"EMPLEADO", "E2"}})
        .paid("1001", "2023-12-31", 0, 0, {{"EMPLEADO", "E2"}});
    payroll.db().execute("UPDATE ACU SET VALOR = '1,300,000' WHERE EMPLEADO = 'E2' AND MES = '12'");
    Context& ctx = payroll.context();
    const auto total_of = [&](std::size_t place, const char* from) {
        reset_for_employee(ctx);
        ctx.emp.empleado = queue[place];
        return vosk::o_salpro(ctx, "BASE", date(from), date("2024-04-30"));
    };
    {
        QueueTurns turns{ctx, queue, 3, any_rows};
        turns.begin(0);
        EXPECT_EQ(total_of(0, "2024-04-01"), 0);
        turns.begin(1);
        EXPECT_EQ(total_of(1, "2024-04-01"), 700);
        // E3's earlier rows, stored out of date order, come in his turn.
        turns.begin(2);
        EXPECT_EQ(total_of(2, "2024-02-01"), 5'000'000);
    }
    const auto refused = ThrowsMessage<Failure>(HasSubstr("ACU.VALOR holds '1,300,000', which is not a number"));
    {
        // A total of his own that looks back, in his turn.
        QueueTurns turns{ctx, queue, 3, any_rows};
        turns.begin(1);
        EXPECT_EQ(total_of(1, "2024-04-01"), 700);
        EXPECT_THAT([&] { vosk::o_salpro(ctx, "BASE", date("2023-12-01"), date("2024-04-30")); }, refused);
    }
    {
        // His history read again, as in a second segment: alone, and whole.
        QueueTurns turns{ctx, queue, 3, any_rows};
        turns.begin(1);
        EXPECT_EQ(total_of(1, "2024-04-01"), 700);
        EXPECT_THAT([&] { total_of(1, "2024-04-01"); }, refused);
    }
    // E1's total that looks back reads the earlier rows of the block that starts at his turn.
    QueueTurns turns{ctx, queue, 3, any_rows};
    turns.begin(0);
    EXPECT_THAT([&] { total_of(0, "2023-12-01"); }, refused);

    for (const char* written : {"15/04/2024", "1711929600", "2024-02-30"}) {
        SCOPED_TRACE(written);
        auto otherwise = three_employees();
        otherwise.paid("1001", "2024-04-15", 700, 0, {{"EMPLEADO", "E2"}});
        otherwise.db().execute(joined("UPDATE ACU SET F_P = '", written, "' WHERE EMPLEADO = 'E2'"));
        Context& first = otherwise.context();
        QueueTurns its_turns{first, queue, 3, any_rows};
        its_turns.begin(0);
        first.emp.empleado = queue[0];
        EXPECT_THAT([&] { vosk::o_salpro(first, "BASE", date("2024-04-01"), date("2024-04-30")); },
                    ThrowsMessage<Failure>(HasSubstr(joined("ACU.F_P holds '", written, "', which is not a date"))));
    }
}

// The database tells "E1" from "E1 ", as the run does: each of the two employees is handed his own rows only.
TEST(ReadingAhead, CodesThatDifferInTrailingBlanksAreTwoEmployees) {
    auto payroll = three_employees();
    payroll.employee("E1 ").raise("2024-04-01", 5'000'000);
    Context& ctx = payroll.context();
    const EmployeeQueue both{"E1", "E1 ", "E2"};
    QueueTurns turns{ctx, both, 3, any_rows};
    std::vector<std::vector<double>> paid;
    for (std::size_t place = 0; place < both.size(); ++place) {
        turns.begin(place);
        reset_for_employee(ctx);
        paid.push_back(salaries(ctx, both[place]));
    }
    EXPECT_THAT(paid, ElementsAre(ElementsAre(2'400'000, 3'000'000), ElementsAre(2'400'000, 5'000'000),
                                  ElementsAre(2'400'000)));
}

// A queue is asked once whether two of its codes differ only in case or trailing blanks; the same code twice is one.
TEST(ReadingAhead, AQueueTellsCodesThatDifferOnlyInCaseOrBlanks) {
    EXPECT_FALSE(cached::has_look_alikes(EmployeeQueue{"E1", "E2", "E10", "E1"}));
    EXPECT_TRUE(cached::has_look_alikes(EmployeeQueue{"E1", "E2", "E1 "}));
    EXPECT_TRUE(cached::has_look_alikes(EmployeeQueue{"e2", "E1", "E2", "e2"}));
    EXPECT_TRUE(cached::has_look_alikes(EmployeeQueue{"PEÑA", "X", "peña"}));
    EXPECT_FALSE(cached::has_look_alikes(EmployeeQueue{}));
}

// E2 and E3 name E1's loan, a loan that nobody has, and one that is named by no novelty: the first two are looked up
// for the block at once, the last alone, as before.
TEST(ReadingAhead, LoansThatTheBlocksNoveltiesNameAreLookedUpOnce) {
    auto payroll = monthly_payroll().row("MSP", {{"N_PRESTAMO", "P1"}, {"MONTO_T", 900}});
    payroll.employee("E2").novelty("2201", 0, 10, {{"N_PRESTAMO", "P1"}});
    payroll.employee("E3").novelty("2201", 0, 10, {{"N_PRESTAMO", "P9"}});
    Context& ctx = payroll.context();
    in_use<MspRow>(ctx);
    QueueTurns turns{ctx, queue, 3, any_rows};
    const auto loan = [&](std::size_t place, std::string_view number) {
        turns.begin(place);
        reset_for_employee(ctx);
        ctx.emp.empleado = queue[place];
        ctx.glo.tbw.n_prestamo = number;
        return restriction::current_loan(ctx);
    };
    const std::optional<MspRow> own = loan(0, "P1");
    const long before = ctx.db.statements_run();
    const std::optional<MspRow> others = loan(1, "P1");
    const std::optional<MspRow> missing = loan(2, "P9");
    EXPECT_EQ(ctx.db.statements_run() - before, 2);  // the keys that the block's novelties name, and their rows
    ctx.glo.tbw.n_prestamo = "P7";                   // still E3's turn
    const std::optional<MspRow> unnamed = restriction::current_loan(ctx);
    EXPECT_EQ(ctx.db.statements_run() - before, 2 + 1);

    ASSERT_TRUE(own && others);
    EXPECT_EQ(own->monto_t, 900);
    EXPECT_EQ(others->empleado, "E1");
    EXPECT_FALSE(missing || unnamed);
}

// E1's second turn must find his first turn's movements, which only MLQ holds by then.
TEST(ReadingAhead, AQueueWhereSomebodyComesUpTwiceLeavesTheMovementsToMlq) {
    for (const auto& [codes, known] :
         {std::pair{EmployeeQueue{"E1", "E2", "E3"}, true}, {EmployeeQueue{"E1", "E2", "E1"}, false}}) {
        auto payroll = three_employees();
        Context& ctx = payroll.context();
        QueueTurns turns{ctx, codes, 3, any_rows};
        vosk::no_earlier_movements(ctx);
        for (std::size_t place = 0; place < codes.size(); ++place) {
            turns.begin(place);
            EXPECT_EQ(vosk::run_movements(ctx, codes[place]) != nullptr, known) << codes[2] << place;
            vosk::end_of_turn(ctx);
        }
    }
}

}  // namespace
}  // namespace kavro::test

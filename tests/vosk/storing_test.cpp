/*
 * Checks how a liquidated movement is rounded, written to MLQ and added to the run's registers.
 * The Writer fixture prepares an earning of 1230 rounded to hundreds and opens a pass; a test
 * changes the concept, novelty or registers and calls o_mvtliq, which takes its input from the
 * context. The last test follows a queue of employees turn by turn, to show when the run itself
 * knows an employee's movements and when MLQ must be asked.
 */
#include "runtime/sql/database.hpp"
#include "shared/blocks.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

TEST(Storing, RoundsByCode) {
    // Halves round away from zero. T has to allow for 1.005 being stored slightly below its value.
    // P and + first round to cents: P then cuts, so 10.994 gives 10 and 10.995 gives 11; + then
    // goes up, so 10.004 gives 10 and 10.005 gives 11, but leaves a negative value alone. An
    // unknown code changes nothing.
    const struct {
        const char* code;
        double value;
        double rounded;
    } cases[]{
        {"S", 10.5, 11},    {"n", -10.5, -11},  {"U", 10.49, 10},    {"D", 1235, 1240},    {"c", 1249.9, 1200},
        {"M", 1500, 2000},  {"T", 1.005, 1.01}, {"P", 10.994, 10},   {"P", 10.995, 11},    {"P", -10.6, -10},
        {"+", 10.004, 10},  {"+", 10.005, 11},  {"+", -10.6, -10.6}, {"", 10.555, 10.555}, {"X", 10.555, 10.555},
        {"m ", 1500, 2000}, {"DD", 1235, 1235}, {" D", 1235, 1235},  // a code is one letter, trailing blanks aside
    };
    for (const auto& [code, value, rounded] : cases) {
        EXPECT_DOUBLE_EQ(round_by_code(value, code), rounded) << code << ' ' << value;
    }
    // The caller decides what a blank code means: by default the value stays as it is, with
    // BlankCode::units it is rounded to units.
    EXPECT_EQ(round_by_code(10.555, "", BlankCode::units), 11);
}

class Writer : public testing::Test {
protected:
    Writer() {
        ctx.tbc = {.tipo = earning, .concepto = "1001", .tiempo = 3, .redondeo = "C"};
        glo.w_vlr_liq = 1230;
        begin_pass(ctx);
    }

    std::vector<MlqRow> stored() { return ctx.db.select<MlqRow>("ORDER BY CNSMLQ"); }

    // The order of these members matters: ctx refers into payroll and glo into ctx, so each must
    // be initialised after the one it comes from.
    Payroll payroll = monthly_payroll().set("EMP", {{"AREA", "A1"}, {"DPTO", "D1"}});
    Context& ctx = payroll.context();
    Globals& glo = ctx.glo;
};

TEST_F(Writer, CountsEachRoundedMovementOnceAndLeavesTheRegisters) {
    o_mvtliq(ctx);
    EXPECT_EQ(glo.w_vlr_liq, 1230);
    ctx.tbc.tipo = deduction;
    glo.w_vlr_liq = 260;
    o_mvtliq(ctx);

    EXPECT_EQ(stored().at(0).valor, 1200);
    EXPECT_EQ(stored().at(1).valor, 300);
    // The registers add the rounded values, 1200 - 300 = 900. What rounding took off is kept by
    // type: 1230 - 1200 = 30 for the earning and 260 - 300 = -40 for the deduction.
    EXPECT_EQ(glo.w_t_dev, 900);
    EXPECT_EQ(glo.qcued, 30);
    EXPECT_EQ(glo.qpoci, -40);
    EXPECT_EQ(glo.qmlq.size(), 2);
}

TEST_F(Writer, TheNoveltyOverridesOnlyWhatItHas) {
    o_mvtliq(ctx);
    // The novelty has no area, so the employee's A1 stays. Its cost centre CC7 gives way to
    // w_ccosto, which is set as well.
    ctx.tbn = {.ccosto = "CC7", .f_p_liq = date("2024-04-09"), .dpto = "D2", .porcentaje = 4};
    ctx.tbc.cantidad = 5;
    glo.w_ccosto = "CC9";
    o_mvtliq(ctx);

    const auto summary = [](const MlqRow& row) {
        return joined(row.area, " ", row.dpto, " ", row.f_liq, " ", row.cantidad, " ", row.porcentaje);
    };
    // Without a novelty the date is the period's last day and the quantity is the concept's
    // tiempo, 3; a cantidad, as in the second row, takes its place.
    EXPECT_EQ(summary(stored().at(0)), "A1 D1 30.04.2024 3 0");
    EXPECT_EQ(summary(stored().at(1)), "A1 D2 09.04.2024 5 4");
    EXPECT_EQ(stored().at(1).ccosto.view(), "CC9");
}

TEST_F(Writer, APendingMovementIsStoredButNotCounted) {
    glo.w_nvp_est = "1";
    o_mvtliq(ctx);
    EXPECT_EQ(stored().at(0).estado.view(), "1");
    EXPECT_EQ(glo.w_t_dev, 0);
    EXPECT_TRUE(glo.qmlq.empty());
}

TEST_F(Writer, StoresNeitherWhatIsNotFiniteNorABlankConcept) {
    glo.w_hrs_liq = std::numeric_limits<double>::infinity();
    // The failure names concept and employee, and it comes before anything is stored or counted.
    EXPECT_THAT([&] { o_mvtliq(ctx); }, testing::ThrowsMessage<Failure>(testing::ContainsRegex("1001.*E1")));
    glo.w_hrs_liq = 0;
    ctx.tbc.concepto = "";
    // A blank concept is passed over without a failure. The value is still 1230, so a counted
    // movement would have left 30 in qcued.
    o_mvtliq(ctx);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(glo.qcued, 0);
}

TEST_F(Writer, EachModuleHasItsOwnConsecutiveNumber) {
    EXPECT_EQ(ogencns(ctx, "TNNP"), 1);
    EXPECT_EQ(ogencns(ctx, "OTRO"), 1);
    EXPECT_EQ(ogencns(ctx, "TNNP"), 2);
}

// What the run stores for an employee in another's turn, as for an alias, only MLQ tells by his own turn; one whom
// nobody stored to in a queue that had no movements is known to have none.
TEST(RunMovements, APeriodStoredToInAnothersTurnIsLeftToMlq) {
    auto payroll = monthly_payroll().employee("E2").employee("E3");
    Context& ctx = payroll.context();
    const EmployeeQueue queue{"E1", "E2", "E3"};
    QueueTurns turns{ctx, queue, 3, 1'000};
    // This is what lets an empty list for E3 below be trusted as an answer, without a look at MLQ.
    no_earlier_movements(ctx);
    ctx.tbc = {.tipo = earning, .concepto = "1001"};
    ctx.glo.w_vlr_liq = 100;

    turns.begin(0);
    // Still in E1's turn, a movement is stored for E2, as happens with an alias.
    ctx.emp.empleado = "E2";
    o_mvtliq(ctx);
    ctx.emp.empleado = "E1";
    o_mvtliq(ctx);
    end_of_turn(ctx);

    turns.begin(1);
    ctx.emp.empleado = "E2";
    // Null means not known here, so the caller has to read MLQ. It differs from the empty list of
    // E3, which says that there are no movements.
    EXPECT_EQ(run_movements(ctx, "E2"), nullptr);
    end_of_turn(ctx);

    turns.begin(2);
    ctx.emp.empleado = "E3";
    const std::vector<StoredMovement>* none = run_movements(ctx, "E3");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace kavro::vosk

/*
 * Checks what concept 1500 pays under the restriction code RTGEN when an employee leaves on a
 * vacation, is away on one or comes back from one. A test builds a payroll, adds vacations and
 * keys that choose a rule, runs it and compares the value, and at times the hours, with a figure
 * worked out by hand. The plain cases go through general() and expect_cases(), while loans,
 * associations and pairs of vacations build their own payrolls. Some tests run one payroll several
 * times and change it in between, so the order of their expectations matters.
 */
#include "restricted_concept.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

// One run and its expected value. The dates are the day of departure and the day of the return,
// and the day of the return counts as worked: back on 11 July means ten days of July away.
struct Case {
    const char* leaves;
    const char* back;
    double value;
    // Needs at least one key, because the message of a failed case reads the first one.
    Fields keys;
};

// Table T adds half the value for up to 9 days, and all of it for up to 24.
Payroll general(const Fields& keys) {
    // Both limits belong to their row: 9 days give 600,000 more on 1,200,000, and 10 days give
    // 1,200,000 more. No row holds a count above 24, and some cases below depend on that gap.
    return restricted("RTGEN", keys)
        .row("TIM", {{"CLASE_TIMP", "T"}, {"LIMITE_INF", 1}, {"LIMITE_SUP", 9}, {"VAR_IMP_01", 50}})
        .row("TIM", {{"CLASE_TIMP", "T"}, {"LIMITE_INF", 10}, {"LIMITE_SUP", 24}, {"VAR_IMP_01", 100}});
}

// Runs every case on a payroll of its own, so nothing carries over from one to the next. All cases
// of a call share the fields of the vacation row and the changes made by arrange.
void expect_cases(
    std::initializer_list<Case> cases, const Fields& vac,
    const std::function<void(Payroll&)>& arrange = [](Payroll&) {}) {
    // The loop must take each case by reference: the number in the message is the distance of its
    // address from the start of the list, which a copy would not have.
    for (const Case& c : cases) {
        Payroll payroll = general(c.keys).vacation(c.leaves, c.back, vac);
        // Comes after the vacation is added and before the run, so that arrange can change any row
        // that the case has set up.
        arrange(payroll);
        EXPECT_THAT(payroll.run(), Pays("1500", c.value))
            << "case " << &c - cases.begin() << ": " << c.keys.front().text << ", back on " << c.back;
    }
}

TEST(GeneralRestriction, LeavingByDays) {
    // Under "D" the days away after June are added at 40,000 each. Back on 11 July is 10 days,
    // 400,000 more; back on 28 June is none. Back on 3 August is 31 + 2 = 33 days, 1,320,000 more,
    // or 32 days and 1,280,000 once Rt:QuitaDia31 drops the 31st. Under "V" with its two RT: keys,
    // 15 days of July bring a whole 1,200,000 more and 14 bring nothing.
    expect_cases({{"2024-06-20", "2024-07-11", 0, {{"Rt:Pm1", "N"}}},
                  {"2024-06-20", "2024-07-11", 1'200'000, {{"Rt:Pm1", "C"}}},
                  {"2024-06-20", "2024-07-11", 1'600'000, {{"Rt:Pm1", "D"}}},
                  {"2024-06-20", "2024-06-28", 1'200'000, {{"Rt:Pm1", "D"}}},
                  {"2024-06-20", "2024-07-11", 1'600'000, {{"Rt:Pm1", "d"}, {"Rt:TpFecha", "V"}}},  // 40 days alone
                  {"2024-06-20", "2024-08-03", 2'520'000, {{"Rt:Pm1", "D"}}},
                  {"2024-06-20", "2024-08-03", 2'480'000, {{"Rt:Pm1", "D"}, {"Rt:QuitaDia31", "T"}}},
                  {"2024-06-20", "2024-07-11", 400'000, {{"Rt:Pm1", "D"}, {"N_Con_Per", 1}, {"RestVac", "X"}}},
                  {"2024-06-20",
                   "2024-07-11",
                   1'200'000,
                   {{"Rt:Pm1", "D"}, {"Rt:TpFecha", "VC"}, {"N_Con_Per", 1}, {"RestVac", "X"}}},
                  {"2024-06-20", "2024-08-02", 3'600'000, {{"Rt:Pm1", "T"}}},
                  {"2024-06-20", "2024-07-16", 2'400'000, {{"Rt:Pm1", "V"}, {"RT:N_Dias", 1500}, {"RT:N_Veces", 200}}},
                  {"2024-06-20", "2024-07-15", 1'200'000, {{"Rt:Pm1", "V"}, {"RT:N_Dias", 1500}, {"RT:N_Veces", 200}}},
                  {"2024-06-20", "2024-07-21", 1'200'000, {{"Rt:Pm1", "DMS"}}}},  // no hours to value
                 {});
    // With 240 hours in the novelty an hour is worth 5,000. The 400,000 added are therefore 80
    // hours, and the hours must rise to 320 along with the value.
    EXPECT_THAT(general({{"Rt:Pm1", "DMS"}}).novelty("1500", 240, 1'200'000).vacation("2024-06-20", "2024-07-21").run(),
                Pays("1500", 1'600'000, hours(320)));
    // From 1 February to the 10th of March, with February completed to 30 days.
    EXPECT_THAT(
        general({{"Rt:Pm1", "D"}, {"Rt:TpFecha", "M"}}).period("2024", "02").vacation("2024-02-20", "2024-03-11").run(),
        Pays("1500", 1'600'000));
}

TEST(GeneralRestriction, AdvancesFromADepartureAfterTheMonth) {
    // The vacation row names June as its period although he leaves on 6 July. "MS" adds the 10
    // days from 6 to 15 July, 400,000. Rt:PagSlrNPen also takes in the 5 days of July before the
    // departure: 15 days, 600,000.
    expect_cases({{"2024-07-06", "2024-07-16", 1'600'000, {{"Rt:Pm1", "D"}, {"Rt:TpFecha", "MS"}}},
                  {"2024-07-06", "2024-07-16", 1'800'000, {{"Rt:Pm1", "D"}, {"Rt:PagSlrNPen", "S"}}}},
                 {{"ANOP", "2024"}, {"MESP", "06"}, {"PRDP", "01"}});
}

TEST(GeneralRestriction, AVacationPeriodLeavesTheAdvanceToLaterOnes) {
    // The same departure gives no advance in a period of type "V" when Liq:VerificaVac is "S".
    // Rt:Pagaprop "P" brings back the 10 days of July, 400,000.
    expect_cases({{"2024-06-20", "2024-07-11", 1'200'000, {{"Rt:Pm1", "D"}}},
                  {"2024-06-20", "2024-07-11", 1'600'000, {{"Rt:Pm1", "D"}, {"Rt:Pagaprop", "P"}}}},
                 {}, [](Payroll& payroll) {
                     payroll.set("CPR", {{"TIPOPERIODO", "V"}}).parameter("Liq:VerificaVac", "S");
                 });
}

// Ten days are advanced from a fortnight's 1,200,000.
TEST(GeneralRestriction, ValuesAMonthlyConceptByTheMonthsHours) {
    // The fortnight ends on 15 April and he is back on the 26th, which leaves 10 days. Spread over
    // 15 days the value is 80,000 a day, so 800,000 are added; spread over 30 it is 40,000 a day,
    // so 400,000. Rt:RevMSP turns the first result into the second.
    const std::pair<Fields, double> cases[] = {
        {{{"Rt:NetoMes", "V"}}, 2'000'000},
        {{{"Rt:NetoMes", "S"}}, 1'600'000},
        {{{"Rt:NetoMes", "V"}, {"Rt:RevMSP", "S"}}, 1'600'000},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = fortnightly_payroll().deduction("1500", "LQ002", {{"POL_RESTRIC", "RTGEN"}, {"MOD_PREST", "S"}});
        payroll.keys(keys).key("Rt:Pm1", "D").novelty("1500", 0, 1'200'000, {{"N_PRESTAMO", "P1"}});
        // N_PRESTAMO ties this loan row to the novelty above; both must carry the same "P1".
        payroll.row("MSP", {{"N_PRESTAMO", "P1"}, {"AMORTIZACION", 30}}).vacation("2024-04-10", "2024-04-26");
        EXPECT_THAT(payroll.run(), Pays("1500", value)) << keys.back().name;
    }
}

// Pays concept 1500 through an association's fixed value instead of the concept's own. The fields
// in ase are set after the row is added, so a test can add to the row or replace what it holds.
Payroll association(const Fields& keys, const Fields& ase) {
    return monthly_payroll()
        .period("2024", "06")
        .concept_("1500", "LQ012", {{"POL_RESTRIC", "RTGEN"}})
        .keys(keys)
        .key("Asociacion", "FE")
        .row("ASE", {{"CONCEPTO", "1500"}, {"ASOCIACION", "FE"}, {"VR_FIJO", 1'200'000}, {"FECHA_INI", "2024-01-01"}})
        .set("ASE", ase);
}

TEST(GeneralRestriction, AdvancesAnAssociationOnlyUpToItsEnd) {
    // The advance stops at the earlier of the association's end and the return. An end on 4 July
    // leaves 4 of the 10 days, 160,000; an end on 30 June leaves none, and June is still paid in
    // full.
    const std::pair<const char*, double> cases[] = {
        {"2024-12-31", 1'600'000}, {"2024-07-04", 1'360'000}, {"2024-06-30", 1'200'000}, {"", 0}};
    for (const auto& [end, value] : cases) {
        auto payroll = association({{"Rt:Pm1", "D"}, {"LiqFechas", "S"}}, {{"FECHA_FIN", end}});
        EXPECT_THAT(payroll.vacation("2024-06-20", "2024-07-11").run(), Pays("1500", value)) << end;
    }
}

// The association is worth 40,000 a day, and five days of July come before the departure.
TEST(GeneralRestriction, AdvancesAnAssociationsDaysUpToTheDeparture) {
    auto payroll = association({{"Rt:Pm1", "DHS"}, {"RestAusIncVac", "S"}, {"MnjDiaTNM", "S"}}, {{"COND_PER", 0}});
    payroll.vacation("2024-07-06", "2024-07-16", {{"ANOP", "2024"}, {"MESP", "06"}, {"PRDP", "01"}});
    // 1,200,000 for June plus 5 x 40,000 for 1 to 5 July.
    EXPECT_THAT(payroll.run(), Pays("1500", 1'400'000));
}

TEST(GeneralRestriction, PaysARetiredEmployeeOnlyInAPeriodOfSettlements) {
    // The novelty's 700 takes the place of the concept's 1,200,000, so the second run shows
    // whether it comes through whole, with no share for July added under "D".
    auto payroll = general({{"Rt:Pm1", "D"}}).novelty("1500", 0, 700).vacation("2024-06-20", "2024-07-11");
    payroll.parameter("liq:CtrolRet", "S").set("EMP", {{"ESTADO", "R"}, {"F_RETIRO", "2024-06-30"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1500"));
    // Runs the same payroll again with only the type of the period changed, so the retirement and
    // the parameter still apply.
    EXPECT_THAT(payroll.set("CPR", {{"TIPOPERIODO", "D"}}).run(), Pays("1500", 700));
}

TEST(GeneralRestriction, LeavingByPeriods) {
    const Field superiores{"Rt:MnjFraccion", "Superiores"};
    // Here the days after June are turned into periods. Under "P" with a fraction of 50, 15 days
    // add nothing and 16 add a full 1,200,000. "FRACCION" keeps the part: 31 days of July and 5 of
    // August are 36 x 40,000 = 1,440,000 more. Under "PC" the 31 days of July make one period, but
    // two when Rt:Cuenta31 counts the last day.
    expect_cases(
        {{"2024-06-20", "2024-07-16", 1'200'000, {{"Rt:Pm1", "P"}, {"Rt:Fraccion", 50}}},  // exactly half
         {"2024-06-20", "2024-07-17", 2'400'000, {{"Rt:Pm1", "P"}, {"Rt:Fraccion", 50}}},
         {"2024-06-20", "2024-08-06", 2'640'000, {{"Rt:Pm1", "P"}, {"Rt:MnjFraccion", "FRACCION"}}},
         {"2024-06-20", "2024-07-07", 1'440'000, {{"Rt:Pm1", "P"}, superiores, {"Rt:Fraccion", 20}}},
         {"2024-06-10", "2024-06-25", 0, {{"Rt:Pm1", "P"}, {"Rt:CtrolRegPrd", "S"}}},
         {"2024-06-10", "2024-06-25", 1'200'000, {{"Rt:Pm1", "PC"}, {"Rt:CtrolRegPrd", "S"}}},
         {"2024-06-20", "2024-07-06", 1'400'000, {{"Rt:Pm1", "PC"}, {"Rt:MnjFraccion", "Fraccion"}}},  // 40 hours
         {"2024-06-20", "2024-07-06", 1'400'000, {{"Rt:Pm1", "PC"}, superiores, {"Rt:Fraccion", 4000}}},
         {"2024-06-20", "2024-07-05", 1'200'000, {{"Rt:Pm1", "PC"}, superiores, {"Rt:Fraccion", 4000}}},
         {"2024-06-20", "2024-08-01", 2'400'000, {{"Rt:Pm1", "PC"}}},
         {"2024-06-20", "2024-08-01", 3'600'000, {{"Rt:Pm1", "PC"}, {"Rt:Cuenta31", "S"}}},
         {"2024-06-20", "2024-08-03", 2'400'000, {{"Rt:Pm1", "PCPR"}}},
         {"2024-06-20", "2024-08-04", 3'600'000, {{"Rt:Pm1", "PCPR"}}}},
        {});
    // The concept is due in June and August, not in July.
    expect_cases({{"2024-06-20", "2024-09-05", 2'400'000, {{"Rt:Pm1", "P"}, {"N_Con_Per", 1}}},
                  {"2024-06-20",
                   "2024-08-25",
                   2'400'000,
                   {{"Rt:Pm1", "P"},
                    {"N_Con_Per", 1},
                    {"Rt:MnjFraccion", "Dias"},
                    {"Rt:VerFracciones", "S"},
                    {"Rt:Fraccion", 800}}}},
                 {},
                 [](Payroll& payroll) { payroll.sql("UPDATE CPR SET CON_PER_01 = 'S' WHERE MES IN ('06', '08')"); });
    // A return inside a vacation period: 10 days before it.
    expect_cases(
        {{"2024-06-03", "2024-06-11", 1'600'000, {{"Rt:Pm1", "PC"}}},
         {"2024-06-03", "2024-06-11", 0, {{"Rt:Pm1", "PC"}, {"Rt:MnjFraccion", "Inferiores"}, {"Rt:Fraccion", 8000}}},
         {"2024-06-03", "2024-06-11", 400'000, {{"Rt:Pm1", "D"}}}},
        {}, [](Payroll& payroll) {
            // With the period itself of type "V", "D" pays just the 10 days from 1 to 10 June,
            // 400,000, while "PC" adds those 400,000 to the full value.
            payroll.set("CPR", {{"TIPOPERIODO", "V"}});
        });
}

TEST(GeneralRestriction, LeavingByTable) {
    // The way of counting picks the row. From 20 June to 10 July are 20 days, which fall in the
    // second row and double the value; "F" lands in the first row and adds half. Where no row
    // holds the count, the result is 0 and not the unrestricted value.
    expect_cases(
        {{"2024-06-20", "2024-07-10", 2'400'000, {{"Rt:Pm1", "TABLA"}, {"Rt:TablaIAvac", "T"}}},
         {"2024-06-20", "2024-07-10", 1'800'000, {{"Rt:Pm1", "Tabla"}, {"Rt:TablaIAvac", "T"}, {"Rt:TpFecha", "F"}}},
         {"2024-06-20", "2024-07-25", 0, {{"Rt:Pm1", "Tabla"}, {"Rt:TablaIAvac", "T"}, {"Rt:TpFecha", "MS"}}},
         {"2024-06-20",
          "2024-07-10",
          1'800'000,
          {{"Rt:Pm1", "Tabla"}, {"Rt:TablaCAvac", "T"}, {"Rt:TpFecha", "CP"}, {"N_Con_Per", 1}, {"RestVac", "X"}}}},
        {});
    // Its trace gives the verdict, outside any loop over several vacations.
    EXPECT_THAT(
        general({{"Rt:Pm1", "Tabla"}, {"Rt:TablaIAvac", "T"}, {"Debug", 1}}).vacation("2024-06-20", "2024-07-10").run(),
        Traces(" LOC:W_VAC 0 GLO:REGQVAC 0 VerNov# 1"));
}

TEST(GeneralRestriction, AdvancesALoansInterestOrCapital) {
    // Two instalments of 15 days at 24 % are a factor of 0.02.
    const std::pair<Fields, double> cases[] = {
        {{{"Rt:CalcInt", "S"}, {"Rt:Cptok", "1400"}}, 1'400'000},
        {{{"Rt:CalcInt", "I"}, {"Rt:Cptok", "1400"}, {"Rt:Amortiza", "D"}, {"Rt:Nosuma", "S"}}, 100'000},
        {{{"Rt:CalcInt", "S"}}, 1'200'000},
        {{{"Rt:CalcInt", "K"}}, 2'016'400},  // 1,000,000 less 2 % of 9,180,000
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = restricted_loan("RTGEN", keys, {{"I", 24}, {"PER_I", 15}, {"CUOTA", 500'000}})
                           .keys({{"Rt:Pm1", "Tabla"}, {"Rt:TablaIAvac", "T"}});
        // The 200 makes two instalments. At 24 % a year, 30 days of 360 give 0.02, which is
        // 200,000 on the 10,000,000 owed. For "K", two instalments of 500,000 less 183,600 of
        // interest leave 816,400, and with the 1,200,000 that makes 2,016,400.
        payroll.row("TIM", {{"CLASE_TIMP", "T"}, {"LIMITE_SUP", 99}, {"VAR_IMP_01", 200}})
            .vacation("2024-06-20", "2024-07-25");
        EXPECT_THAT(payroll.run(), Pays("1500", value));
    }
}

TEST(GeneralRestriction, OnAVacationAlreadyPaid) {
    // Rt:Pm3 rules the days from the return on: back on 21 June leaves 10 days, 400,000 under "P".
    // Under "F" with 50, 15 days worked are enough and 14 are not, so exactly half counts here,
    // unlike on leaving. Rt:SemCaja rules the days before the departure: leaving on 21 June gives
    // 20 days, 800,000, and leaving on the 11th gives 10.
    expect_cases(
        {{"2024-05-20", "2024-07-11", 1'200'000, {{"Rt:Pm2", "S"}}},
         {"2024-05-20", "2024-06-21", 400'000, {{"Rt:Pm3", "P"}}},
         {"2024-05-20", "2024-06-21", 1'200'000, {{"Rt:Pm3", "P"}, {"Rt:Pm5", "QX"}}},
         {"2024-05-20", "2024-06-21", 0, {{"Rt:Pm3", "N"}}},
         {"2024-06-05", "2024-06-21", 0, {{"Rt:Pm3", "E"}}},
         {"2024-05-20", "2024-06-16", 1'200'000, {{"Rt:Pm3", "F"}, {"Rt:Fraccion", 50}}},
         {"2024-05-20", "2024-06-17", 0, {{"Rt:Pm3", "F"}, {"Rt:Fraccion", 50}}},
         {"2024-05-20", "2024-06-21", 0, {{"Rt:Pm3", "PC"}, {"Rt:FraccionR", 1000}}},
         {"2024-05-20", "2024-06-21", 1'200'000, {{"Rt:Pm3", "PC"}, {"Rt:FraccionR", 1000}, {"Rt:FraccDias", "S"}}},
         {"2024-05-20", "2024-06-22", 1'800'000, {{"Rt:Pm3", "Tabla"}, {"Rt:TablaIRvac", "T"}}},
         {"2024-06-21", "2024-07-11", 800'000, {{"Rt:SemCaja", "T"}}},
         {"2024-06-11", "2024-07-11", 400'000, {{"Rt:SemCaja", "P"}}},
         {"2024-06-11", "2024-07-11", 1'200'000, {{"Rt:SemCaja", "F"}, {"Rt:MnjFraccion", "Enteras"}}},
         {"2024-06-11", "2024-07-11", 0, {{"Rt:SemCaja", "F"}, {"Rt:Fraccion", 50}}}},
        already_paid);
    // These vacations were paid in April's period, and Rt:Pm5 decides. "TA" finds 10 days in the
    // table's second row and doubles the value. "RA" takes off what the grouping G was paid
    // before: 1,200,000 - 300,000 = 900,000.
    expect_cases(
        {{"2024-05-20", "2024-06-21", 0, {{"Rt:Pm5", "PV"}}},
         {"2024-05-20", "2024-06-21", 400'000, {{"Rt:Pm5", "P"}}},
         {"2024-05-20", "2024-06-21", 2'400'000, {{"Rt:Pm5", "TA"}, {"Rt:TablaIRvac", "T"}}},
         {"2024-05-20", "2024-06-21", 900'000, {{"Rt:Pm5", "RA"}, {"Rt:AgrPagAnt", "G"}}}},
        paid_ahead_in_april, [](Payroll& payroll) {
            // A second period of June, which holds the earlier payment of concept 1499.
            const Fields other{{"ANO", "2024"}, {"MES", "06"}, {"PERIODO", "90"}};
            payroll.grouping("G", {"1499"})
                .row("MLQ", other)
                .set("MLQ", {{"CONCEPTO", "1499"}, {"VALOR", 300'000}})
                .row("CPR", other);
            // The WHERE keeps the new dates and type to period 90; the period being run must stay
            // as it was.
            payroll.sql(
                "UPDATE CPR SET F_INI = '2024-06-01', F_FIN = '2024-06-10', TIPOPERIODO = 'V' WHERE PERIODO = '90'");
        });
}

// Four days before the departure and ten from the return on.
TEST(GeneralRestriction, PaysThePendingDaysWithTheReturn) {
    auto payroll = general({{"Rt:Pm3", "P"}}).vacation("2024-06-05", "2024-06-21", already_paid);
    // 1 to 4 June and 21 to 30 June are 14 days at 40,000.
    EXPECT_THAT(payroll.set("CNM", {{"BAS_PEN_V", "S"}}).run(), Pays("1500", 560'000));
}

TEST(GeneralRestriction, CompletesFebruaryAndDropsThe31stOnReturn) {
    const auto run = [](const char* month, const char* back) {
        return general({{"Rt:Pm3", "P"}})
            .parameter("Rt:QuitaDia31R", "S")
            .period("2024", month)
            .vacation("2024-01-05", back, already_paid)
            .run();
    };
    // From 21 to 29 February are 9 days, and one more completes the month to 30: 10 x 40,000.
    EXPECT_THAT(run("02", "2024-02-21"), Pays("1500", 400'000));
    // From 21 to 31 March are 11 days, and without the 31st there are 10 again, so both months pay
    // the same.
    EXPECT_THAT(run("03", "2024-03-21"), Pays("1500", 400'000));
}

TEST(GeneralRestriction, DoesNotPayAReturnThatThePayingPeriodAdvanced) {
    auto payroll = general({{"Rt:Pm3", "Tabla"}, {"Rt:TablaIRvac", "T"}, {"Rt:TablaIAvac", "T"}});
    // Moves the paying period from April to May and leaves the other fields of the row as they
    // are.
    payroll.vacation("2024-05-20", "2024-06-11", paid_ahead_in_april).set("VAC", {{"MESP", "05"}});
    // 11 to 30 June are 20 days, which the table's second row doubles. The next run changes one
    // parameter alone, and the return is then not paid at all.
    EXPECT_THAT(payroll.run(), Pays("1500", 2'400'000));
    EXPECT_THAT(payroll.parameter("Liq:VerificaVac", "I").run(), PaysNothing("1500"));
}

TEST(GeneralRestriction, KeepsWhatItWithholdsPending) {
    auto payroll = general({{"Rt:LiqPend", "S"}})
                       .set("CPT", {{"DSCT_PEND", "S"}})
                       .vacation("2024-05-20", "2024-07-11", already_paid);
    const std::vector<MlqRow> rows = payroll.run().rows("1500");
    // Must stop the test when it fails, since the lines below read the first row.
    ASSERT_EQ(rows.size(), 1);
    // He is away all June, so the value is withheld; it is stored whole in a row with this state
    // instead of being dropped.
    EXPECT_EQ(rows[0].estado, "1");
    EXPECT_EQ(rows[0].valor, 1'200'000);
}

TEST(GeneralRestriction, TakesThePaymentTypeFromTheVacationBeingRestricted) {
    // Only the vacation of December, far from the period being run, has the payment type "S" at
    // first, and it must not affect June.
    auto payroll =
        general({}).vacation("2024-06-20", "2024-07-11").vacation("2024-12-02", "2024-12-20", {{"TIPO_PAG", "S"}});
    EXPECT_THAT(payroll.run(), Pays("1500", 1'200'000));
    EXPECT_THAT(payroll.set("VAC", {{"TIPO_PAG", "S"}}).run(), PaysNothing("1500"));
    // The payment type "S" is still set from the run before, so this shows that the key overrules
    // it.
    EXPECT_THAT(payroll.key("RT:MnjTipo_Pag", "S").run(), Pays("1500", 1'200'000));
}

TEST(GeneralRestriction, SettlesTheDaysBeforeAVacationThatNamesItsPeriod) {
    // Half time: 9 days of 4 hours less a day of incapacity, at 10,000 an hour.
    auto payroll = general({{"Rt:BusPrdVac", "S"}, {"Rt:RestNov", "IA"}, {"Rt:TiposdeDias", "HD"}})
                       .novelty("1500", 120, 1'200'000);
    // The factor of 0.5 makes a day of 4 hours, and the incapacity takes one of the nine days from
    // 1 to 9 June: 8 x 4 = 32 hours, 320,000.
    payroll.row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}})
        .set("EMP", {{"JORNADA", "M"}})
        .incapacity("2024-06-04", "2024-06-04");
    payroll.vacation("2024-06-10", "2024-06-25", {{"ANOP", "2024"}, {"MESP", "06"}, {"PRDP", "01"}});
    EXPECT_THAT(payroll.run(), Pays("1500", 320'000, hours(32)));
    EXPECT_THAT(payroll.set("VAC", {{"ESTADO", "3"}}).key("Rt:PrdMes", "S").run(), PaysNothing("1500"));
}

// The advance must be worked out on the full 1,200,000 even when the return has taken it all off.
// With Rt:Pm3 "N" the 10 days of July still bring 400,000; taken from what is left, they would
// bring nothing.
TEST(GeneralRestriction, AdvancesEachSegmentFromTheValueBeforeTheCall) {
    // After a first vacation, back on 6 June, he leaves again on 20 June, until 11 July: 10 days of July to advance.
    const std::pair<Fields, double> cases[] = {
        {{{"Rt:Pm1", "D"}}, 1'600'000},
        {{{"Rt:Pm1", "PC"}, {"Rt:MnjFraccion", "Fraccion"}}, 1'600'000},
        {{{"Rt:Pm1", "PC"}, {"Rt:MnjFraccion", "Fraccion"}, {"Rt:Pm3", "N"}},
         400'000},  // the return takes 1,200,000 off
        {{{"Rt:Pm1", "Tabla"}, {"Rt:TablaIAvac", "T"}}, 2'400'000},
        {{{"Rt:Pm1", "P"}, {"Rt:MnjFraccion", "Fraccion"}, {"Rt:Pm3", "N"}}, 400'000},
        {{{"Rt:Pm1", "N"}, {"Rt:Pm3", "Tabla"}, {"Rt:TablaIRvac", "T"}}, 0},  // no row holds the 25 days worked
        {{{"Rt:Pm1", "C"}}, 1'200'000},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll =
            general(keys).vacation("2024-05-20", "2024-06-06", already_paid).vacation("2024-06-20", "2024-07-11");
        EXPECT_THAT(payroll.run(), Pays("1500", value)) << keys.front().text;
    }
}

// A concept of 900,000, 30,000 a day. He is back on 5 June from a vacation, and leaves on 20 June until 11 July. Each
// vacation is restricted as if it were his only one, and the concept gets 900,000 plus what each of them changed.
TEST(GeneralRestriction, AddsUpWhatEachVacationChanges) {
    const struct {
        Fields keys;
        Fields departure;
        // The last figure follows from the other two: back_alone + leaving_alone - 900,000, but
        // not below 0. In the first case that is 780,000 + 570,000 - 900,000 = 450,000.
        double back_alone, leaving_alone, both;
    } cases[] = {
        // 26 and 19 days worked: 900,000 - 120,000 - 330,000, the 15 days worked between them
        {{{"Rt:Pm3", "P"}, {"Rt:SemCaja", "P"}}, already_paid, 780'000, 570'000, 450'000},
        // the return is not paid, and the 10 days of July are advanced: 900,000 - 900,000 + 300,000
        {{{"Rt:Pm3", "N"}, {"Rt:Pm1", "D"}}, {}, 0, 1'200'000, 300'000},
        // nor is a paid departure without Rt:SemCaja: 900,000 - 120,000 - 900,000 is below 0
        {{{"Rt:Pm3", "P"}}, already_paid, 780'000, 0, 0},
    };
    for (const auto& c : cases) {
        const auto run = [&](bool back, bool leaving) {
            // A new payroll for each call, so that the run with both vacations does not inherit
            // those of the runs before it.
            Payroll payroll = general(c.keys).set("CPT", {{"VALOR", 900'000}});
            if (back) payroll.vacation("2024-05-20", "2024-06-05", already_paid);
            if (leaving) payroll.vacation("2024-06-20", "2024-07-11", c.departure);
            return payroll.run();
        };
        // An expected 0 means that the concept is not paid, which takes a matcher of its own.
        const auto pays = [](double value) { return value > 0 ? Pays("1500", value) : PaysNothing("1500"); };
        SCOPED_TRACE(c.keys.front().text);
        EXPECT_THAT(run(true, false), pays(c.back_alone));
        EXPECT_THAT(run(false, true), pays(c.leaving_alone));
        EXPECT_THAT(run(true, true), pays(c.both));
    }
}

// The hours too: the return on 11 June keeps 20 days of the value and leaves the hours alone, and "DMS" adds the last
// ten days of July, 80 hours at 5,000.
TEST(GeneralRestriction, AddsUpTheHoursThatEachVacationChanges) {
    const auto run = [](const char* pm3) {
        return general({{"Rt:Pm1", "DMS"}, {"Rt:Pm3", pm3}})
            .novelty("1500", 240, 1'200'000)
            .vacation("2024-05-20", "2024-06-11", already_paid)
            .vacation("2024-06-20", "2024-07-21")
            .run();
    };
    EXPECT_THAT(run("P"), Pays("1500", 1'200'000, hours(320)));  // 1,200,000 - 400,000 + 400,000
    // The return takes off the whole value but none of the 240 hours, so the hours match those of
    // the run above while the value does not.
    EXPECT_THAT(run("N"), Pays("1500", 400'000, hours(320)));    // 1,200,000 - 1,200,000 + 400,000
}

}  // namespace
}  // namespace kavro::test

/*
 * Checks the hourly base a concept pays by running a small payroll for each method and set of keys
 * and comparing the amount stored for concept 1010. The tests start from one_hour and add keys,
 * history or employee records before run. One reported hour at factor 1 makes the amount equal to
 * the base; where a test reports more hours or takes them from a grouping, the amount is rate
 * times hours.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// One hour at factor 1, so the concept pays its base. The salary gives 10,000; the period has 480,000 of commissions
// (grouping COM) and 40 hours worth 200,000 (grouping HRS).
Payroll one_hour(std::string_view method, Payroll payroll = monthly_payroll()) {
    payroll.fixed("1002", 480'000).fixed("1003", 200'000, 40).grouping("COM", {"1002"}).grouping("HRS", {"1003"});
    payroll.concept_("1010", "LQ002", {{"FACTOR", 1}}).novelty("1010", 1, 0);
    // A key given later under the same name replaces the one set here, which is how a case swaps
    // the two groupings or blanks one of them.
    return payroll.keys({{"Promedio", method}, {"Agrup_Cpt_BA", "COM"}, {"Agrup_Cpt_BH", "HRS"}});
}

struct Case {
    const char* method;
    Fields keys;
    // Total expected for 1010. It equals the hourly rate only while a single hour is paid; the
    // last test puts 40 x 900 here.
    double base;
};

// P divides 480,000 by the 40 hours; Base 240 leaves 240 - 40 = 200 hours, hence 2,400, and Base
// 30, below the 40, gives the plain salary. HP adds 12,000 to the salary's 10,000, PB adds 480,000
// / 120 and BF 480,000 / 240. VlrFijo and FactorBH are in thousandths, so 1,500 multiplies by 1.5,
// but VlrMinimo is in hundredths: 3,600,000 / 240 = 15,000.
TEST(HourlyBase, ComesFromTheSalaryOrThePeriod) {
    const Case cases[] = {
        {"XX", {}, 10'000},
        {"P", {}, 12'000},
        {"p", {{"Base", 240}}, 2'400},
        {"P", {{"Base", 30}}, 10'000},
        {"HP", {}, 22'000},
        {"VF", {{"VlrFijo", 12'500}, {"MnjVlrFijo", "S"}}, 10'012.5},
        {"VF", {{"VlrFijo", 12'500}, {"MnjVlrFijo", "V"}}, 12.5},
        {"SF", {{"VlrFijo", 7'000'000}}, 7'000},
        {"F", {{"FactorBH", 1'500}}, 15'000},
        {"BF", {}, 12'000},
        {"PB", {{"Base", 120}}, 14'000},
        {"BF", {{"TpBase", "AG"}}, 22'000},
        {"BF", {{"TpBase", "AG"}, {"Agrup_Cpt_BH", ""}}, 10'000},
        {"VT", {}, 0},
        {"SE", {{"HrsMes", 200}}, 12'000},
        {"PS", {{"HrsMes", 200}, {"BaseOrigen", "L"}}, 18'000},
        {"PS", {{"HrsMes", 200}}, 12'000},
        {"MIN", {{"CtlMinimo", "VSY"}}, 10'000},
        {"MIN", {{"CtlMinimo", "VSY"}, {"SoloMinimo", "S"}}, 5'416.67},
        {"MIN", {{"CtlMinimo", "VAR"}, {"VlrMinimo", 360'000'000}}, 15'000},
        {"PP", {{"Agrup_Cpt_BA", "HRS"}, {"Agrup_Cpt_BH", "COM"}}, 7'000},
        {"BM", {{"FactorAdc", 125}}, 30'000},
    };
    for (const Case& c : cases) EXPECT_THAT(one_hour(c.method).keys(c.keys).run(), Pays("1010", c.base)) << c.method;
}

// Half time, on the same hourly salary. Of the commissions 240,000 more were paid earlier in the month.
TEST(HourlyBase, SpreadsAGroupingOverTheWorkingDay) {
    // Half time makes a month of 120 hours, so HP adds 480,000 / 120 = 4,000. ME spreads the
    // month's 720,000 over 240 hours, and over 120 with AplicaFact.
    const Case cases[] = {
        {"BF", {{"TpBase", "HP"}}, 14'000},
        {"BF", {{"TpBase", "ME"}}, 13'000},
        {"BF", {{"TpBase", "ME"}, {"AplicaFact", "S"}}, 16'000},
        {"PP", {{"Agrup_Cpt_BA", "HRS"}, {"Agrup_Cpt_BH", "COM"}, {"TopeAus", "S"}}, 9'000},
        {"PR", {{"TipProm", "MA"}, {"DiasAcu", 30}}, 13'000},  // March's 360,000 / 30 / 4
    };
    for (const Case& c : cases) {
        auto payroll = one_hour(c.method).keys(c.keys).row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}});
        payroll.set("EMP", {{"JORNADA", "M"}}).paid("1002", "2024-04-10", 240'000).paid("1002", "2024-03-31", 360'000);
        EXPECT_THAT(payroll.run(), Pays("1010", c.base)) << c.method << ' ' << c.base;
    }
}

// The 999,000 of March 2023 lies outside the twelve months, which leaves 1,440,000. BA adds
// 720,000 / 240 for March alone, or 600,000 / 240 for the mean of February and March. A lower-case
// "a" does not act as "A", so the salary's rate remains.
TEST(HourlyBase, ComesFromThePaidHistory) {
    const Field from{"FIniAcu", date("2024-03-01").number()};
    const Field to{"FFinAcu", date("2024-03-31").number()};
    const Case cases[] = {
        {"HP", {{"VlrPrdAnt", "A"}, from, to}, 13'000},  // 9,000 + 720,000 / 180
        {"HP", {{"VlrPrdAnt", "a"}, from, to}, 10'000},
        {"PR", {from, to}, 13'000},                                           // 30 days, although the window holds 31
        {"PR", {{"TipProm", "MA"}, {"TipCld", "C"}, {"SoloAcu", "S"}}, 500},  // 1,440,000 / 360 / 8
        {"RP", {from, to}, 15'000},
        {"BA", {}, 13'000},
        {"BA", {{"NroMeses", 2}}, 12'500},
    };
    for (const Case& c : cases) {
        auto payroll = one_hour(c.method).keys(c.keys);
        payroll.paid("1002", "2023-03-31", 999'000).paid("1002", "2024-01-31", 240'000);
        payroll.paid("1002", "2024-02-29", 480'000).paid("1002", "2024-03-31", 720'000);
        EXPECT_THAT(payroll.paid("1003", "2024-03-31", 1'620'000, 180).run(), Pays("1010", c.base)) << c.method;
    }
}

TEST(HourlyBase, CountsTheCurrentMonthAsOneInASecondFortnight) {
    auto payroll = one_hour("BA", fortnightly_payroll().period("2024", "04", "02")).key("NroMeses", 2);
    payroll.paid("1002", "2024-02-29", 999'000).paid("1002", "2024-03-15", 240'000).paid("1002", "2024-04-15", 240'000);
    // March and April hold 240,000 each, so the mean adds 240,000 / 240 = 1,000. February's
    // 999,000 would show if the window reached one month too far back.
    EXPECT_THAT(payroll.run(), Pays("1010", 11'000));
}

TEST(HourlyBase, ComesFromTheEmployeesRecords) {
    EXPECT_THAT(one_hour("SA").raise("2024-02-01", 3'600'000).run(), Pays("1010", 10'000));
    EXPECT_THAT(one_hour("SAP").raise("2024-02-01", 3'600'000).run(), Pays("1010", 15'000));
    // For SAP a raise dated on the period's first day does not count, while the February one gives
    // 3,600,000 / 240.
    EXPECT_THAT(one_hour("SAP").raise("2024-04-01", 3'600'000).run(), Pays("1010", 10'000));
    EXPECT_THAT(one_hour("VT").key("N_Var_Trab", 2).set("EMP", {{"VAR_TRA_02", 8'000}}).run(), Pays("1010", 8'000));

    auto by_template = one_hour("EMPM").row("EMD", {{"CNSEMD", "T1"}, {"FACTOR", 1}, {"VLR_HORA", 7'000}});
    EXPECT_THAT(by_template.set("HSL", {{"CNSEMD", "T1"}}).run(), Pays("1010", 10'000));
    // The payroll keeps the CNSEMD set for the run before, so the two runs differ only in
    // TPSALARIO.
    EXPECT_THAT(by_template.set("HSL", {{"TPSALARIO", "D"}}).run(), Pays("1010", 7'000));

    auto associated = one_hour("ASE").keys({{"Asociacion", "A1"}, {"CptoASE", "1300"}});
    associated.row("ASE", {{"CONCEPTO", "1300"}, {"ASOCIACION", "A1"}, {"VR_FIJO", 120'000}});
    EXPECT_THAT(associated.run(), Pays("1010", 10'500));
}

TEST(HourlyBase, RebuildsAFlexibleSalary) {
    const auto flexible = [](const char* method) {
        return one_hour(method).set("HSL", {{"TPSALARIO", "F"}, {"PORCDESAL", 80}, {"CNSEMPB", "P1"}});
    };
    // The salary is taken as 80 percent of the whole: 2,400,000 / 0.8 / 240 = 12,500. FS below
    // keeps 70 percent of that.
    EXPECT_THAT(flexible("CF").run(), Pays("1010", 12'500));

    auto integral = flexible("FS").key("FACT_PRES", "S").set("EMP", {{"REL_LABORAL", "SI"}});
    EXPECT_THAT(integral.set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}}).run(), Pays("1010", 8'750));

    auto with_plan = flexible("FLEX").key("AgrupFLEX", "BEN").grouping("BEN", {"1301"});
    with_plan.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1301"}, {"VALOR", 480'000}})
        .row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1302"}, {"VALOR", 100'000}});
    // Only 1301 belongs to BEN, so 480,000 / 240 is added and the 100,000 of 1302 is not.
    EXPECT_THAT(with_plan.run(), Pays("1010", 12'000));
}

TEST(HourlyBase, GivesEachMonthItsOwnCommissions) {
    auto payroll = one_hour("M").key("Fcambio", "M").novelty("1002", 0, 240'000).paid("1002", "2024-03-31", 720'000);
    payroll.novelty("1010", 2, 0, {{"F_P_LIQ", "2024-03-28"}});
    // April's hour adds 240,000 / 240 to the salary's rate, and March's two hours add 720,000 /
    // 240 each.
    EXPECT_THAT(payroll.run(), Pays("1010", 11'000 + 2 * 13'000));
}

TEST(HourlyBase, FloorsDecembersHoursAtLastYearsMinimum) {
    auto payroll = one_hour("M", monthly_payroll().period("2024", "01").salary(600'000));
    payroll.keys({{"Fcambio", "M"}, {"AjustMin", "S"}}).novelty("1010", 1, 0, {{"F_P_LIQ", "2023-12-28"}});
    payroll.sql("DELETE FROM ESSO WHERE ANO = '2023'");
    // With no 2023 row, the December hour falls back on the current minimum. Once the row exists,
    // the sum is 1,160,000 / 240 + 1,300,000 / 240 = 10,250.
    EXPECT_THAT(payroll.run(), Pays("1010", 2 * 1'300'000 / 240.0));
    payroll.row("ESSO", {{"ANO", "2023"}, {"CODIGO", "SALARIOS"}, {"VALOR", 1'160'000}});
    EXPECT_THAT(payroll.run(), Pays("1010", 10'250));
}

TEST(HourlyBase, PaysAGroupingsHoursOnceHoweverManyGroupsThereAre) {
    auto payroll = one_hour("BH").key("LiqIndv", "N").novelty("1010", 1, 0, {{"CCOSTO", "B"}});
    // CCOSTO B opens a second group, yet 40 x 10,000 is paid once.
    EXPECT_THAT(payroll.run(), Pays("1010", 400'000, hours(40)));
    // COM has no hours, so each of the two groups takes the rate alone: 2 x 10,000, without hours.
    EXPECT_THAT(payroll.key("Agrup_Cpt_BH", "COM").run(), Pays("1010", 20'000, hours(0)));
    EXPECT_THAT(payroll.keys({{"Agrup_Cpt_BH", ""}, {"TipBase", "VF"}, {"ValorFijo", 700}}).run(),
                Pays("1010", 1'400, hours(0)));
}

TEST(HourlyBase, PaysAGroupingsHoursAtTheRateAskedFor) {
    const Case cases[] = {
        {"BH", {{"TipBase", "AS"}, {"Asociacion", "A1"}}, 40 * 900},
        {"BH", {{"TipBase", "HM"}, {"HrsMes", 200}}, 40 * 12'000},
        {"BH", {{"TipBase", "SE"}, {"HrsMes", 200}}, 0},
        {"BH", {{"BaseOrigen", "N"}, {"Agrup_Cpt_BH", "NOV"}}, 3 * 10'000},
    };
    for (const Case& c : cases) {
        auto payroll = one_hour(c.method).key("LiqIndv", "N").keys(c.keys).grouping("NOV", {"1090"});
        payroll.novelty("1090", 3, 0).row("ASE", {{"CONCEPTO", "1010"}, {"ASOCIACION", "A1"}, {"VR_FIJO", 900}});
        // front() needs a non-empty list, so a case added here must carry at least one key.
        EXPECT_THAT(payroll.run(), Pays("1010", c.base)) << c.keys.front().text;
    }
}

}  // namespace
}  // namespace kavro::test

// The allowance of 2024 is 162,000 a month, 5,400 a day, for salaries below 2,600,000.

#include "cases.hpp"

namespace kavro::test {
namespace {

// VALOR is set for each payroll built here; the case that needs it absent adds the concept itself.
Payroll allowance(Payroll payroll = monthly_payroll()) { return payroll.concept_(tested, "LQ026", {{"VALOR", 3000}}); }

TEST(TransportAllowance, PaysTheDaysWorkedInTheMonth) {
    // April counts 30 days of 8 hours. Hiring on the 16th leaves 15 days, 15 x 5,400 = 81,000; 16
    // hours of absence take off two days; May pays its 31st, 31 x 5,400 = 167,400. The informed
    // 999 does not change the amount.
    EXPECT_THAT(allowance().run(), Pays(tested, 162'000, hours(240)));
    EXPECT_THAT(allowance().hired("2024-04-16").run(), Pays(tested, 81'000, hours(120)));
    EXPECT_THAT(allowance().absence("2024-04-10", 16).run(), Pays(tested, 151'200, hours(224)));
    EXPECT_THAT(allowance().period("2024", "05").run(), Pays(tested, 167'400, hours(248)));
    EXPECT_THAT(allowance().informed(tested, 8, 999).run(), Pays(tested, 162'000, hours(240)));
    EXPECT_THAT(allowance().incapacity("2024-04-01", "2024-04-30").run(),
                AllOf(PaysNothing(tested), Traces("TODO EL TIEMPO AUSENTE")));
}

TEST(TransportAllowance, ProratesByTheHoursThatItsKeysName) {
    // Eight hours make a day: HB takes the 60 hours of BAS, 7.5 x 5,400 = 40,500, and HR the
    // remaining 180 of the month's 240. DiasLab H counts the 26 days of April 2024 that are not
    // Sundays. An unknown TpBaseLq pays nothing.
    expect_each([] { return allowance(with_basic_pay(monthly_payroll(), 600'000, 60)).key("Agrup_Cpt_BH", "BAS"); },
                {{{{"TpBaseLq", "HB"}}, 40'500},
                 {{{"TpBaseLq", "HR"}}, 121'500},
                 {{{"TpBaseLq", "HB"}, {"TpBaseCtl", "F"}, {"BaseCtl", 120}}, 81'000},
                 {{{"TpBaseLq", "HR"}, {"TpBaseCtl", "F"}, {"BaseCtl", 40}}, 0},
                 {{{"DiasLab", "H"}}, 140'400},
                 {{{"TpBaseLq", "XX"}}, 0}});
}

TEST(TransportAllowance, RefusesASalaryFromTheCapUpward) {
    EXPECT_THAT(allowance().salary(2'599'999).run(), Pays(tested, 162'000));
    // A salary equal to the cap is already refused. Two company minimums of 1,400,000 lift the cap
    // to 2,800,000, so the same salary passes; with TpPromedio B the 1,500,000 of BAS is compared
    // instead.
    expect_each(
        [] {
            return allowance(with_basic_pay(monthly_payroll(), 1'500'000, 150))
                .salary(2'600'000)
                .set("VSY", {{"VAR_SYS_02", 3}, {"SAL_MIN_EMPR", 1'400'000}});
        },
        {{{}, 0},
         {{{"Ctl_min", "n"}}, 162'000},
         {{{"SalariosTope", "empresa"}}, 162'000},
         {{{"NSalTope", 150}, {"DivNSalTope", "s"}}, 0},
         {{{"SalariosTope", "varsys"}, {"N_Var_Sys", 2}}, 162'000},
         {{{"SalariosTope", "var"}, {"VlrTope", 2'000'000}}, 0},
         {{{"SalariosTope", "otro"}}, 162'000},
         {{{"TpPromedio", "B"}, {"AgrPromedio", "BAS"}}, 162'000},
         {{{"TpPromedio", "A"}, {"AgrPromedio", "BAS"}, {"AgrPromedioNVN", "BAS"}}, 0}});
}

TEST(TransportAllowance, HeedsItsGates) {
    expect_each(
        [] {
            // The worker belongs to RUTA with datum B where the concept has A. That alone does not
            // stop the payment; Pm1Ps2 D does, unless Pm1Ps1 is blank. A lower-case i pays
            // nothing, so case matters.
            return monthly_payroll()
                .concept_(tested, "LQ026", {{"VALOR", 3000}, {"AGRUP_TRAB", "RUTA"}, {"DATO", "A"}})
                .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "RUTA"}, {"DATO", "B"}})
                .key("Pm1Ps1", "I");
        },
        {{{}, 162'000},
         {{{"Pm1Ps1", "i"}}, 0},
         {{{"Pm1Ps2", "D"}}, 0},
         {{{"Pm1Ps2", "D"}, {"Pm1Ps1", ""}}, 162'000},
         {{{"Npag", "S"}}, 0},
         {{{"N_Con_Per", 1}, {"RestVac", "X"}}, 0},
         {{{"RestVac", "I"}}, 0}});
}

TEST(TransportAllowance, SaysWhichSettingIsMissing) {
    EXPECT_THAT(allowance().sql("DELETE FROM ESSO").run(),
                AllOf(PaysNothing(tested), Traces("No encontrado , para el AÑO 2024")));
    EXPECT_THAT(monthly_payroll().concept_(tested, "LQ026").run(), AllOf(PaysNothing(tested), Traces("NO INDICADO")));
}

}  // namespace
}  // namespace kavro::test

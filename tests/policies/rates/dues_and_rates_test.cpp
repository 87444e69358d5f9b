/*
 * Runs small payrolls through the concepts that turn a base into an amount: union dues, rates by
 * income range, factors on a chosen base, worker variables, values per day, advances and
 * commissions. Most start from with_base, whose 1,200,000 for 120 hours stands beside a monthly
 * salary of 2,400,000, so an expected amount shows which of the two was used. Many numeric keys
 * carry two implied decimals: a factor of 1000 is 10 %, a daily value of 250,000 is 2,500. Calls
 * on a stored payroll accumulate, so the order of expectations within a test matters.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

using Case = std::pair<Fields, double>;

// The grouping BAS holds 1,200,000 for 120 hours.
Payroll with_base(Payroll payroll = monthly_payroll()) {
    return payroll.fixed("1500", 1'200'000, 120).grouping("BAS", {"1500"});
}

Payroll dues() {
    return with_base()
        .deduction("2220", "LQ008", {{"FACTOR", 2}})
        .keys({{"MnjSeccion", "S"}, {"Agrup_Cpt_BA", "BAS"}, {"Agrup_Cpt_BH", "BAS"}});
}

TEST(UnionDues, ChargeTheBaseItsCeilingOrAnEquivalentQuota) {
    // The plain charge is 2 % of 1,200,000. The equivalent quota ignores that base and divides the
    // salary by DvPorcteq, 2,400,000 / 30 = 80,000.
    const Case cases[] = {
        {{}, 24'000}, {{{"Vlr_Tope", 1'200'000}}, 12'000}, {{{"Cuota_eq", "S"}, {"DvPorcteq", 30}}, 80'000}};
    for (const auto& [keys, value] : cases) EXPECT_THAT(dues().keys(keys).run(), Pays("2220", value));

    // With MnjSeccion blank, belonging to union U1 is not enough: the dues appear once keys exist
    // for that union.
    auto member = dues().key("MnjSeccion", "").set("EMP", {{"REL_SINDICAL", "U1"}});
    EXPECT_THAT(member.run(), PaysNothing("2220"));
    EXPECT_THAT(member.keys_by("RS", "U1", {{"Rel_Sindical", "U1"}}).run(), Pays("2220", 24'000));
}

TEST(UnionDues, OutliveTheirConditionerOnlyWithAVacation) {
    EXPECT_THAT(dues().keys({{"N_Con_Per", 2}, {"RestVac", "S"}}).run(), PaysNothing("2220"));
    auto leaving = dues().key("N_Con_Per", 2).vacation("2024-04-22", "2024-05-10");
    for (const auto& [rule, value] : {std::pair{"", 0}, {"E", 0}, {"I", 24'000}}) {
        EXPECT_THAT(leaving.key("RestVac", rule).run(), Pays("2220", value)) << rule;
    }
}

TEST(UnionDues, GiveWayToAQuotaOnARaise) {
    const auto raised = [] { return dues().raise("2024-04-16", 2'880'000).key("Dias_Chg", 5); };
    // The raise is 2,880,000 - 2,400,000 = 480,000, and 2 % of it is the 9,600 of T. S charges
    // half of that and DF a thirtieth, 320.
    for (const auto& [variant, value] : {std::pair{"S", 4'800.0}, {"T", 9'600}, {"DF", 320}, {"F", 57.6}}) {
        EXPECT_THAT(raised().key("Por_Promedio", variant).run(), Pays("2220", value)) << variant;
    }
    // Naming an adjustment concept keeps the ordinary dues of 24,000 and puts the quota on the
    // raise under 2221 instead of replacing them.
    EXPECT_THAT(raised().key("Cpto_Ajuest", "2221").run(), AllOf(Pays("2220", 24'000), Pays("2221", 120'000)));
}

TEST(UnionDues, CanTakeTheRaiseAgreedForThePosition) {
    auto payroll = dues().raise("2024-04-16", 2'880'000).set("EMP", {{"OFICIO", "J"}, {"REL_SINDICAL", "U1"}});
    payroll.keys({{"Dias_Chg", 5}, {"Por_Promedio", "T"}, {"Por_Oficio", "S"}});
    // Por_Oficio makes the raise come from OSA, so the employee's own raise charges nothing while
    // the position has no row there.
    EXPECT_THAT(payroll.run(), PaysNothing("2220"));
    payroll.row("OSA", {{"OFICIO", "J"}, {"INC_SAL", 5}});
    payroll.row("OSA", {{"OFICIO", "J"}, {"DATOINDICE", "U1"}, {"VLR_PRC", "V"}, {"INC_SAL", 8'000}});
    // The row without an index value applies: 5 % of 2,400,000 is 120,000, and 2 % of that is
    // 2,400. The row for U1 is passed over until OFI names rel_sindical as the index.
    EXPECT_THAT(payroll.run(), Pays("2220", 2'400));
    // The U1 row now wins. Its 8,000 is an amount and not a percentage: over 30 days it makes
    // 240,000, of which 2 % is 4,800.
    EXPECT_THAT(payroll.row("OFI", {{"OFICIO", "J"}, {"INDICEOSA", "rel_sindical"}}).run(), Pays("2220", 4'800));
}

TEST(UnionDues, DoNotTakeAFirstSalaryForARaise) {
    // The window spans the whole year, so the salary set at hiring in February falls inside it
    // with the motive that is looked for. Having no earlier salary to compare with, it must not
    // count as a raise.
    const Fields window{{"Motivo", "CC"}, {"MesIni", 1}, {"DiaIni", 1}, {"MesFin", 12}, {"DiaFin", 31}};
    auto payroll = dues().keys(window).hired("2024-02-01").set("HSL", {{"COD_MOTIVO", "CC"}});
    EXPECT_THAT(payroll.run(), Pays("2220", 24'000));
    EXPECT_THAT(payroll.raise("2024-03-01", 2'880'000).set("HSL", {{"COD_MOTIVO", "CC"}}).run(), Pays("2220", 9'600));
}

// 1 % up to 2,000,000 a month, and 2 % above.
Payroll range_rate(const Fields& keys, const Payroll& payroll = monthly_payroll()) {
    return with_base(payroll)
        .paid("1500", "2024-03-30", 3'600'000, 240)
        .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}})
        .row("TIM", {{"CLASE_TIMP", "R"}, {"LIMITE_SUP", 2'000'000}, {"VAR_IMP_01", 100}})
        .row("TIM", {{"CLASE_TIMP", "R"}, {"LIMITE_INF", 2'000'001}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 200}})
        .set("VSY", {{"VAR_SYS_01", 1'800'000}})
        .deduction("2230", "LQ021", {{"AGRUP_TRAB", "G"}, {"TABLA", "R"}})
        .keys({{"Agrup_Cpt_BA", "BAS"}, {"Agrup_Cpt_BH", "BAS"}, {"Agrup_Cpt_AH", "BAS"}})
        .keys(keys);
}

TEST(RangeRate, LooksUpTheMonthlyIncomeOfEachMode) {
    // The income looked up picks the rate and need not be the amount charged. In mode C, 1,200,000
    // for 120 hours stands for 2,400,000 a month, which gives 2 %, charged on 1,200,000: 24,000.
    // In mode N the 3,600,000 of March is added, and 2 % of 4,800,000 is 96,000. The 36,000 of
    // mode M under N_Var_Sys is 2 % of 1,800,000, so the cap lowers the base after the rate is
    // found.
    const Case cases[] = {{{{"Pm1Ps1", "M"}}, 12'000},
                          {{{"Pm1Ps1", "M"}, {"Agrup_Cpt_AC", "BAS"}}, 48'000},
                          {{{"Pm1Ps1", "M"}, {"Agrup_Cpt_AC", "BAS"}, {"N_Var_Sys", 1}}, 36'000},
                          {{{"Pm1Ps1", "C"}}, 24'000},
                          {{{"Pm1Ps1", "C"}, {"N_Var_Sys", 1}}, 18'000},
                          {{{"Pm1Ps1", "N"}, {"Vlr_1", 1}}, 96'000},
                          {{{"Pm1Ps1", "P"}, {"Agrup_Cpt_AC", "BAS"}}, 36'000}};
    for (const auto& [keys, value] : cases) EXPECT_THAT(range_rate(keys).run(), Pays("2230", value));
}

TEST(RangeRate, TakesBothFortnightsAsTheMonth) {
    auto payroll = range_rate({{"Pm1Ps1", "F"}}, fortnightly_payroll().period("2024", "04", "02"));
    // The second fortnight alone, 1,200,000, would fall in the 1 % range. Together with the
    // 1,000,000 of the first it reaches 2,200,000 and is charged 2 %.
    EXPECT_THAT(payroll.paid("1500", "2024-04-15", 1'000'000).run(), Pays("2230", 44'000));
}

TEST(RangeRate, AdjustsTheBaseForUnionVacationAndIntegralSalary) {
    auto payroll = range_rate({{"Pm1Ps1", "C"}, {"Pm1Ps2", "R"}, {"Pm1Ps3", "V"}, {"N_Var_Trab", 1}});
    payroll.set("EMP", {{"REL_SINDICAL", "U"}, {"VAR_TRA_01", 240'000}}).vacation("2024-04-11", "2024-04-21");
    // This is 2 % of 1,210,000. Por_Exceso then raises that base by 10 % to 1,331,000, giving
    // 26,620.
    EXPECT_THAT(payroll.run(), Pays("2230", 24'200));
    EXPECT_THAT(payroll.keys_by("RS", "U", {{"Rel_Sindical", "U"}, {"Por_Exceso", 10}}).run(), Pays("2230", 26'620));
    payroll.set("EMP", {{"REL_LABORAL", "I"}}).set("VSY", {{"REL_SALIN", "I"}, {"PORC_SAL_INT", 30}});
    // The reduction to 70 % also moves the income down a range, so the rate drops from 2 % to 1 %.
    EXPECT_THAT(payroll.run(), Pays("2230", 9'317));  // 1 % of 70 % of 1,331,000
}

TEST(RangeRate, LeavesTheMonthAsItWasForLaterConcepts) {
    auto payroll = range_rate({{"Pm1Ps1", "P"}, {"Agrup_Cpt_AC", "BAS"}, {"Agrup_Cpt_BH", ""}});
    payroll.concept_("1600", "LQ085").keys({{"Factor", 100}, {"Operacion", "*"}, {"AgrupBase", "BAS"}});
    // A factor of 100 with * multiplies by 1.00, so 1600 shows the accumulated base itself.
    // Nothing of March's 3,600,000, which the range rate has at hand, may remain in it.
    EXPECT_THAT(payroll.key("AgrupBaseACU", "BAS").run(), Pays("1600", 1'200'000));
}

Payroll chosen_base(const Fields& keys) {
    return with_base()
        .concept_("1600", "LQ085")
        .keys({{"Factor", 1000}, {"Operacion", "%"}, {"AgrupBase", "BAS"}})
        .keys(keys);
}

TEST(ChosenBase, AppliesTheFactorToEachBase) {
    // The factor is 10.00: % takes a tenth of the base and / divides by ten, so AMBOS gives
    // (1,200,000 + 2,400,000) / 10. A TopeMin equal to the base yields nothing.
    const Case cases[] = {{{}, 120'000},
                          {{{"Tipbase", "salario"}}, 240'000},
                          {{{"Tipbase", "AMBOS"}, {"Operacion", "/"}}, 360'000},
                          {{{"TopeMin", 1'200'000}}, 0},
                          {{{"MnjAgrupEmp", "S"}}, 0},
                          {{{"MnjAgrupEmp", "S"}, {"AgrupEmp", "ANY"}}, 120'000},
                          {{{"BaseCCO", "S"}}, 0}};
    for (const auto& [keys, value] : cases) EXPECT_THAT(chosen_base(keys).run(), Pays("1600", value));
    // BaseCCO needs the cost centre of the movement to be listed in CAD. The informed 5 is then
    // added to the calculated 120,000.
    auto by_centre = chosen_base({{"BaseCCO", "S"}}).set("NVN", {{"CCOSTO", "CC1"}}).set("CAD", {{"CAMPO2", "CC1"}});
    EXPECT_THAT(by_centre.informed("1600", 0, 5).run(), Pays("1600", 120'005));
}

TEST(ChosenBase, MayBeForAWorkerGroupingAndYieldsToAReportedValue) {
    auto payroll = chosen_base({{"MnjAgrupEmp", "O"}});
    // chosen_base has already created the concept without a grouping, hence the update of its row.
    payroll.sql("UPDATE CPT SET AGRUP_TRAB = 'G', DATO = '1' WHERE CONCEPTO = '1600'");
    payroll.row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}, {"DATO", "2"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1600"));
    EXPECT_THAT(payroll.set("OGR", {{"DATO", "1"}}).run(), Pays("1600", 120'000));
    // A reported value replaces the calculated 120,000 and brings its own hours.
    EXPECT_THAT(payroll.novelty("1600", 3, 7'000).run(), Pays("1600", 7'000, hours(3)));
}

TEST(ChosenBase, TakesThePeriodTheSalaryPartOrWhatRoundingLeft) {
    // PERIODO is half the monthly salary in a fortnight, and DEDUSALARIO is 70 % of the whole,
    // 1,680,000, the other 30 % being the benefit factor of an integral salary. Earnings of 1,040
    // leave 40 above the hundred; there are no deductions to leave a remainder.
    const std::pair<const char*, double> cases[] = {
        {"PERIODO", 1'200'000}, {"DEDUSALARIO", 1'680'000}, {"REDONDEODEVEN", 40}, {"REDONDEODEDUC", 0}};
    for (const auto& [base, value] : cases) {
        auto payroll = fortnightly_payroll().fixed("1500", 1'040).key("REDONDEO", "C").grouping("BAS", {"1500"});
        payroll.set("EMP", {{"REL_LABORAL", "I"}, {"FACT_PREST", 30}}).set("VSY", {{"REL_SALIN", "I"}});
        payroll.concept_("1600", "LQ085").keys({{"Factor", 100}, {"Operacion", "*"}, {"AgrupBase", "BAS"}});
        EXPECT_THAT(payroll.keys({{"Tipbase", base}, {"FACT_PRES", "S"}}).run(), Pays("1600", value)) << base;
    }
}

TEST(ChosenBase, CapsByItsOwnAssociationRowOnly) {
    const Fields cap{{"TipoTope", "A"}, {"TopeMin", 1000}, {"Factor", 200}, {"Operacion", "*"}, {"AgrupBase", "BAS"}};
    auto payroll = chosen_base(cap).key("MnjAgrupEmp", "A").row("ASE", {{"CONCEPTO", "1600"}, {"PORCENT", 4}});
    // Both concepts carry the same cap, but the one ASE row names 1600. Were it matched without
    // regard to the concept, 1601 would be paid too.
    EXPECT_THAT(payroll.concept_("1601", "LQ085").keys(cap).run(), AllOf(Pays("1600", 30'000), PaysNothing("1601")));
}

TEST(ChosenBase, SplitsTheBaseAndStoresItOnce) {
    auto payroll =
        chosen_base({{"Tipbase", "SALARIO"}, {"VerGrabable", "S"}, {"SalariosTope", "Legal"}, {"NSalTope", 4}});
    payroll.keys({{"CptExcento", "1601"}, {"CptGrabable", "1602"}});
    // The two parts add up to the salary, 1,300,000 + 1,100,000 = 2,400,000, and 1600 stays empty
    // so that the amount is not stored twice.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1601", 1'300'000), Pays("1602", 1'100'000), PaysNothing("1600")));
    // With one salary as the limit nothing is exempt and the whole amount goes to CptGrabable.
    // Without that concept it falls back to 1600 itself.
    EXPECT_THAT(payroll.key("NSalTope", 1).run(), AllOf(Pays("1602", 2'400'000), PaysNothing("1600")));
    EXPECT_THAT(payroll.key("CptGrabable", "").run(), Pays("1600", 2'400'000));
}

TEST(RatePerHour, MultipliesTheReportedValueByTheGroupingsHours) {
    auto payroll = with_base().concept_("1600", "LQ022").key("Agrup_CPT_BH", "BAS").informed("1600", 0, 7);
    EXPECT_THAT(payroll.run(), PaysNothing("1600"));
    // 5,000 x 120 hours / 8 = 75,000, plus the informed 7. The informed value alone, as in the run
    // before, does not set off the calculation.
    EXPECT_THAT(payroll.novelty("1600", 0, 5'000).key("Vlr_1", 8).run(), Pays("1600", 75'007));
}

TEST(WorkerValue, TurnsEachSourceIntoAnAmount) {
    // Where BAS prorates, its 120 hours are half of 240, so BONO's 90,000 becomes 45,000. Under
    // FormaPago S the worker's 12 is a percentage held to TopeMax, 10 % of 1,200,000. With Divisor
    // 10 it is an amount per unit, 12 x 120 / 10 = 144.
    const Case cases[] = {
        {{{"TipVar", "F"}, {"VarFijo", 250'000}}, 2'500},
        {{{"TipVar", "V"}, {"EMVvariable", "BONO"}, {"FormaPago", "P"}, {"AgrupPaga", "BAS"}}, 45'000},
        {{{"TipVar", "B"}, {"CtaBcoG", "77"}}, 3'000},
        {{{"TipVar", "M"}, {"titulo", 1}, {"Capacitacion", 1}, {"PorcCapacitacion", 3000}, {"topeCapacitacion", 120}},
         15},
        {{{"N_Var_Trab", 1}, {"FormaPago", "E"}, {"TipoProp", "A"}}, 720},
        {{{"N_Var_Trab", 1}, {"FormaPago", "S"}, {"TopeMax", 10}, {"AgrupPaga", "BAS"}}, 120'000},
        {{{"N_Var_Trab", 1}, {"FormaPago", "P"}, {"TipoProp", "D"}, {"Divisor", 10}, {"AgrupPaga", "BAS"}}, 144},
        {{{"N_Var_Trab", 1}, {"FormaPago", "P"}, {"TipoProp", "V"}, {"AgrupPaga", "BAS"}}, 2'880},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = with_base().set("EMP", {{"VAR_TRA_01", 12}, {"P_CARGO", 3}, {"BANCO", "B"}, {"SUCURSAL", "S"}});
        payroll.row("EMV", {{"VARIABLE_", "BONO"}, {"DATO", "90000"}});
        payroll.row("BCT", {{"BANCO", "B"}, {"SUCURSAL", "S"}, {"CTA_BCO", "77"}, {"TARIFA", 3'000}});
        EXPECT_THAT(payroll.concept_("1600", "LQ016").keys(keys).run(), Pays("1600", value));
    }
}

TEST(WorkerValue, BringsAMonthlyTariffToThePeriod) {
    auto payroll = with_base(fortnightly_payroll()).set("EMP", {{"BANCO_G", "B"}, {"CTA_BCO_G", "88"}});
    payroll.row("BCT", {{"BANCO", "B"}, {"CTA_BCO", "88"}, {"TARIFA", 30'000}}).concept_("1600", "LQ016");
    // The m brings the monthly 30,000 down to the fortnight's half; P pays the tariff whole. The
    // account is the one held in the employee's own row, not one written in the key.
    EXPECT_THAT(payroll.keys({{"TipVar", "B"}, {"CtaBcoG", "m"}}).run(), Pays("1600", 15'000));
    payroll.keys({{"CtaBcoG", "P"}, {"FormaPago", "P"}, {"TipoProp", "P"}, {"AgrupPaga", "BAS"}});
    EXPECT_THAT(payroll.run(), Pays("1600", 30'000));
}

TEST(WorkerValue, FeedsTheSavingsFundOnlyWithACompanyMaximum) {
    auto payroll = with_base().set("EMP", {{"VAR_TRA_01", 12}}).set("VSY", {{"VAR_SYS_01", 1'200'000}});
    payroll.row("TIM", {{"CLASE_TIMP", "F"}, {"LIMITE_INF", 2}, {"LIMITE_SUP", 3}}).concept_("1600", "LQ016");
    payroll.keys({{"N_Var_Trab", 1}, {"FormaPago", "FMI"}, {"ClaseTImp", "F"}, {"NVarMinimo", 1}});
    // The salary is twice VAR_SYS_01, which meets the TIM range of 2 to 3, yet nothing is paid
    // until NVarTopFMI names a maximum. Then 12 % of 1,200,000 gives 144,000.
    EXPECT_THAT(payroll.keys({{"TipoProp", "A"}, {"AgrupPaga", "BAS"}}).run(), PaysNothing("1600"));
    EXPECT_THAT(payroll.key("NVarTopFMI", 1).run(), Pays("1600", 144'000, hours(120)));
}

TEST(PerDayValue, AddsItsSourcesUnlessACapReplacesThem) {
    // VALOR contributes 50,000 to each sum. April 2024 has 26 days besides its 4 Sundays: 26 x
    // 2,500 + 50,000 = 115,000. Ten per cent of the salary gives 240,000 + 50,000 = 290,000, which
    // VlrTope replaces as a whole with 150,000. An employee outside AgrEmp loses even VALOR.
    const Case cases[] = {
        {{{"DiasLab", "H"}, {"Vlrdia", 250'000}}, 115'000},
        {{{"TpDia", "D"}, {"AgrupDia", "BAS"}}, 50'000 + 1'200'000 * 4.0 / 26},
        {{{"TpPorcSal", "B"}, {"PorcSal", 1000}}, 290'000},
        {{{"TpPorcSal", "B"}, {"PorcSal", 1000}, {"MnjTope", "tope"}, {"VlrTope", 150'000}}, 150'000},
        {{{"TpPorcSal", "B"}, {"PorcSal", 100}, {"MnjTope", "T"}, {"TopeDia", 100'000}}, 80'000},
        {{{"TpPorcSal", "F"}, {"PorcSal", 1}, {"MnjTope", "TopeSal"}, {"CtlMinimo", "VSY"}}, 0},
        {{{"EmpPrimLiq", "NP"}, {"PorcMin", 50}, {"MinimoLegal", 100'000'000}}, 550'000},
        {{{"AgrEmp", "G"}}, 0},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = with_base().concept_("1600", "LQ011", {{"VALOR", 50'000}}).key("VlrDef", "S");
        EXPECT_THAT(payroll.keys(keys).run(), Pays("1600", value));
    }
}

TEST(PerDayValue, IncludesOrExcludesTheListedEmployees) {
    auto payroll = monthly_payroll().row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}, {"DATO", "1"}});
    payroll.concept_("1600", "LQ011", {{"VALOR", 50'000}}).keys({{"VlrDef", "S"}, {"AgrEmp", "G"}, {"AgrDato", "1"}});
    EXPECT_THAT(payroll.run(), Pays("1600", 50'000));
    // E turns the list into an exclusion. With datum 2 the worker no longer matches the list, so
    // the exclusion misses him and he is paid again.
    EXPECT_THAT(payroll.key("MnjAgr", "E").run(), PaysNothing("1600"));
    EXPECT_THAT(payroll.key("AgrDato", "2").run(), Pays("1600", 50'000));
}

TEST(PerDayValue, ChargesNoEntryFeeToWhoeverHasSavings) {
    auto payroll = monthly_payroll().deduction("2250", "LQ011");
    payroll.keys({{"EmpPrimLiq", "NP"}, {"PorcMin", 50}, {"MinimoLegal", 100'000'000}, {"CptAhorro", "2251"}});
    payroll.row("AHE", {{"N_AHORRO", "H1"}, {"CPTO", "2252"}, {"ACUMULADO", 10}});
    // Half of the 1,000,000 minimum is charged, because the savings on record belong to 2252 and
    // not to the concept named by CptAhorro.
    EXPECT_THAT(payroll.run(), Pays("2250", 500'000));
    EXPECT_THAT(payroll.set("AHE", {{"CPTO", "2251"}}).run(), PaysNothing("2250"));
}

TEST(PerDayValue, BoundsAPercentageOfAGrouping) {
    // VSY raises the base to the legal minimum, 10 % of 1,300,000. The menor case pays what the
    // base lacks to 1,500,000, and Mayor what exceeds TopeDia, limited by the 400,000 paid
    // earlier: with 500,000 the excess of 700,000 is cut to 400,000. The 15 days added to 26 are
    // the 120 hours of BAS.
    const Case cases[] = {
        {{{"TpPorcSal", "V"}}, 120'000},
        {{{"CtlMinimo", "VSY"}}, 130'000},
        {{{"MnjTope", "menor"}, {"TopeDia", 150'000'000}}, 300'000},
        {{{"MnjTope", "Mayor"}, {"TopeDia", 100'000'000}, {"AgrComPag", "BAS"}}, 200'000},
        {{{"MnjTope", "Mayor"}, {"TopeDia", 50'000'000}, {"AgrComPag", "BAS"}}, 400'000},
        {{{"MnjTope", "S"}, {"TopeDia", 100'000}, {"DiasLab", "H"}, {"AgrupAdi", "BAS"}}, (26 + 15) * 1'000},
        {{{"TpPorcSal", "F"}, {"MnjTope", "TopeSal"}, {"CtlMinimo", "VSY"}, {"NroMinimo", 2}, {"VlrFijo", 70'000}}, 70},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = with_base().paid("1500", "2023-06-30", 400'000).concept_("1600", "LQ011");
        payroll.keys({{"TpPorcSal", "A"}, {"AgrupBase", "BAS"}, {"PorcSal", 1000}});
        EXPECT_THAT(payroll.keys(keys).run(), Pays("1600", value));
    }
}

TEST(PerDayValue, CountsThe31stAndTheDaysPaidAheadOfADeparture) {
    const auto daily = [](Payroll payroll) {
        return payroll.concept_("1600", "LQ011").keys({{"DiasLab", "T"}, {"Vlrdia", 100}, {"DiasVac", "S"}});
    };
    auto may = daily(monthly_payroll().period("2024", "05"));
    // Vlrdia 100 is 1.00, so the amount reads directly as a number of days. The 31st is left out
    // unless TipCld is J.
    EXPECT_THAT(may.run(), Pays("1600", 30));
    EXPECT_THAT(may.key("TipCld", "J").run(), Pays("1600", 31));
    const Fields paid_in_april{{"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}};
    // The vacation is paid in April but starts on 6 May, so April's 30 days also carry the 5
    // worked before leaving.
    EXPECT_THAT(daily(monthly_payroll()).vacation("2024-05-06", "2024-05-20", paid_in_april).run(), Pays("1600", 35));
}

TEST(PerDayValue, CountsFromTheLastReturnOrUpToTheDeparture) {
    const auto may = [] {
        return monthly_payroll()
            .period("2024", "05")
            .concept_("1600", "LQ011")
            .keys({{"DiasLab", "T"}, {"Vlrdia", 100}, {"DiasVac", "S"}, {"TipCld", "J"}});
    };
    auto back = may().vacation("2024-05-06", "2024-05-10", {{"ESTADO", "2"}});
    // The day of return counts: 10 to 31 May is 22 days. After a second vacation the count
    // restarts at its return, 20 to 31 May, and the days worked between the two are not included.
    EXPECT_THAT(back.run(), Pays("1600", 22));
    EXPECT_THAT(back.vacation("2024-05-15", "2024-05-20", {{"ESTADO", "2"}}).run(), Pays("1600", 12));

    auto leaving = may().vacation("2024-05-20", "2024-05-25").set("CPR", {{"TIPOPERIODO", "V"}});
    EXPECT_THAT(leaving.run(), Pays("1600", 19));
    EXPECT_THAT(leaving.key("Suma31", "S").run(), Pays("1600", 26));  // the month less the five days away
}

TEST(PerDayValue, CompletesFebruaryAndStopsForAVacation) {
    auto payroll = monthly_payroll().concept_("1600", "LQ011").keys({{"DiasLabTab", "T"}, {"TABLAIMP", "D"}});
    payroll.row("TIM", {{"CLASE_TIMP", "D"}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 1'000}});
    // February 2023 has 28 days but is completed to 30, at 1,000 a day from the table.
    EXPECT_THAT(payroll.period("2023", "02").run(), Pays("1600", 30'000));

    auto away = monthly_payroll().concept_("1600", "LQ011", {{"VALOR", 50'000}});
    away.keys({{"VlrDef", "S"}, {"DiasLab", "H"}, {"Vlrdia", 100}, {"DiasVac", "S"}});
    // The absence covers all of April, which stops the fixed VALOR as well as the value per day.
    EXPECT_THAT(away.vacation("2024-03-25", "2024-05-10", {{"ESTADO", "2"}}).run(), PaysNothing("1600"));
}

TEST(PerDayValue, StoresOneMovementForEachCostCentre) {
    auto payroll = monthly_payroll().grouping("EXT", {"1500"}).concept_("1500", "LQ018").concept_("1600", "LQ011");
    payroll.keys({{"DisparaCPT", "S"}, {"AgrDispara", "EXT"}, {"VlrHrsDispara", 3}, {"DiasDivDispara", 30}});
    for (const char* centre : {"B", "A", "B"}) payroll.novelty("1500", 1, 1'000, {{"CCOSTO", centre}});
    // Neither centre is found in DTS yet, so nothing is stored; LeeCcosto N skips that lookup.
    EXPECT_THAT(payroll.run(), PaysNothing("1600"));
    // A reported value counts for 3/30. The two movements of B are merged, 2,000 x 3 / 30 = 200,
    // and A comes first although it was reported second.
    EXPECT_THAT(payroll.key("LeeCcosto", "N").run().values("1600"),
                ::testing::Pointwise(::testing::DoubleNear(0.005), {100.0, 200.0}));
    EXPECT_THAT(payroll.key("DisparaCPT", "Q").run(), Pays("1600", 300));
    EXPECT_THAT(payroll.key("VlrSub", 24'000).run(), Pays("1600", 330));  // the subsidy of 3 hours is 300
    payroll.set("EMP", {{"VAR_TRA_01", 6}}).key("N_Var_Trab", 1);
    // The worker's 6 takes the place of VlrHrsDispara 3: 3,300 x 6 / 30 = 660.
    EXPECT_THAT(payroll.key("MnjHrsDispara", "Q").run(), Pays("1600", 660));
    payroll.key("MnjHrsDispara", "");

    payroll.row("DTS", {{"INDICE", "Ccosto"}, {"CODIGO", "B"}, {"IND_CIUDAD", "E"}});
    payroll.keys({{"DisparaCPT", "S"}, {"LeeCcosto", ""}, {"TpDispara", "F"}, {"VlrHrsDispara", 2'400}});
    const auto result = payroll.key("DistCcosto", "N").run();
    ASSERT_THAT(result, Pays("1600", 20));
    // With DistCcosto N the amount that B gave rise to is stored under CC1.
    EXPECT_EQ(result.rows("1600")[0].ccosto, "CC1");
}

TEST(Advances, PayTheMonthSoFarLessEarlierAdvances) {
    auto payroll = fortnightly_payroll().period("2024", "04", "02").grouping("ANT", {"1600"});
    payroll.paid("1600", "2024-04-15", 300'000, 120).concept_("1600", "LQ093").novelty("1600", 0, 800'000);
    // A reported value stands as it is. Once RespetarNVN is N, the 300,000 advanced on the 15th is
    // taken off, and with VSY the legal minimum is the starting point: 1,300,000 - 300,000.
    EXPECT_THAT(payroll.keys({{"TipoCPT", "A"}, {"AgrupAnticipos", "ANT"}}).run(), Pays("1600", 800'000));
    EXPECT_THAT(payroll.key("RespetarNVN", "N").run(), Pays("1600", 500'000, hours(120)));
    EXPECT_THAT(payroll.key("CtlMinimo", "VSY").run(), Pays("1600", 1'000'000));
    payroll.set("NVN", {{"HORAS", 60}}).keys({{"CtlMinimo", "VAR"}, {"VlrMinimo", 120'000'000}});
    EXPECT_THAT(payroll.run(), Pays("1600", 600'000, hours(60)));  // the minimum of 180 hours is 900,000
}

TEST(Advances, AreRecoveredOnceAndOnlyWhenTheConditionerFails) {
    auto payroll =
        monthly_payroll().grouping("ANT", {"1600"}).grouping("REC", {"2240"}).paid("1600", "2024-04-10", 400);
    payroll.deduction("2240", "LQ093").keys({{"TipoCPT", "P"}, {"AgrupAnticipos", "ANT"}, {"AgrupDAnticipos", "REC"}});
    EXPECT_THAT(payroll.run(), PaysNothing("2240"));
    EXPECT_THAT(payroll.key("N_Con_Per", 2).run(), Pays("2240", 400));
    // One earlier recovery in the month blocks another, even when it took 1 of the 400.
    EXPECT_THAT(payroll.paid("2240", "2024-04-11", 1).run(), PaysNothing("2240"));
}

TEST(Commission, IsLimitedByThosePaidBefore) {
    auto payroll = with_base().paid("1500", "2023-06-30", 600'000).concept_("1600", "LQ093");
    payroll.keys({{"AgrDispara", "BAS"}, {"AgrBase", "BAS"}, {"AgrComPag", "BAS"}, {"N_Con_Per", 2}});
    // The 600,000 paid in June 2023 limits a base of 1,200,000. The failing conditioner does not
    // stop it until RestVac asks for a vacation that the employee does not have.
    EXPECT_THAT(payroll.run(), Pays("1600", 600'000));
    EXPECT_THAT(payroll.key("RestVac", "I").run(), PaysNothing("1600"));
}

}  // namespace
}  // namespace kavro::test

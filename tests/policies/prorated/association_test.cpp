/*
 * Checks the amounts an association row yields for the tested concept, either a fixed 300,000 or
 * ten percent of a base. fixed_value and ten_percent attach that row to a payroll through member,
 * and each test adds absences, history or keys before it runs. Most tables go through expect_each,
 * which takes a builder and a list of keys with the amount expected, zero meaning no payment.
 * Later tests follow the amount through caps, refunds, rounding and the concepts that receive an
 * excess.
 */
#include "cases.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// The ASE row is found by concept and association together, so the key and the row must name the
// same "FE".
Payroll member(Payroll payroll, const Field& amount, const Fields& cpt = {}) {
    return payroll.concept_(tested, "LQ012", cpt)
        .key("Asociacion", "FE")
        .row("ASE", {{"CONCEPTO", tested}, {"ASOCIACION", "FE"}, amount});
}
Payroll fixed_value(Payroll payroll = monthly_payroll()) { return member(payroll, {"VR_FIJO", 300'000}); }
// On the monthly salary of 2,400,000 this gives 240,000, the figure from which many later
// expectations start.
Payroll ten_percent(Payroll payroll = monthly_payroll()) { return member(payroll, {"PORCENT", 10}, {{"TABLA", "T1"}}); }

// One bracket of table T1, with both limits stated. The same table serves lookups by salary and by
// days, so a test may add brackets on quite different scales.
Fields range(double from, double to, double first, double second = 0) {
    return {
        {"CLASE_TIMP", "T1"}, {"LIMITE_INF", from}, {"LIMITE_SUP", to}, {"VAR_IMP_01", first}, {"VAR_IMP_02", second}};
}

TEST(Association, NeedsARowThatApplies) {
    // CptAsoEQ 1299 finds no row until OtroCpto names the tested concept. With LiqFechas a row
    // holding only a start date pays nothing, while the one below, with only an end date on 1
    // April, still pays.
    expect_each(
        [] {
            return fixed_value().set("ASE", {{"FECHA_INI", "2024-01-01"}});
        },
        {{{}, 300'000},
         {{{"Asociacion", "XX"}}, 0},
         {{{"CptAsoEQ", "1299"}}, 0},
         {{{"CptAsoEQ", "1299"}, {"OtroCpto", tested}}, 300'000},
         {{{"LiqFechas", "S"}}, 0},
         {{{"Npag", "S"}}, 0},
         {{{"Npag", "s"}}, 300'000}});
    EXPECT_THAT(fixed_value().set("ASE", {{"FECHA_FIN", "2024-04-01"}}).key("LiqFechas", "S").run(),
                Pays(tested, 300'000));
}

TEST(Association, OfAnotherAgreementDoesNotApply) {
    const auto under = [](const Fields& agreement) {
        auto payroll = fixed_value().set("ASE", agreement).select("convenio", "C1", "C1");
        payroll.host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
        payroll.row("CPV", {{"CONVENIO", "C1"}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}});
        return payroll.row("EMPV", {{"CONVENIO", "C1"}, {"CCOSTO", "CC1"}, {"TURNO", "T1"}}).run();
    };
    EXPECT_THAT(under({{"CONVENIO", "C1"}}), Pays(tested, 300'000));
    EXPECT_THAT(under({{"CONVENIO", "C2"}}), PaysNothing(tested));
    // The agreement matches here, but the differing CNSEMPZ is enough to rule the row out.
    EXPECT_THAT(under({{"CONVENIO", "C1"}, {"CNSEMPZ", 2}}), PaysNothing(tested));
}

TEST(Association, SubtractsTheDaysNotWorked) {
    // 2.5 days of absence, 5 of incapacity (one a Sunday) and 3 of vacation. April has 26 days of type "H".
    expect_each(
        [] {
            return fixed_value()
                .absence("2024-04-02", 20)
                .incapacity("2024-04-11", "2024-04-15")
                .vacation("2024-04-22", "2024-04-25")
                .keys({{"RestAusIncVac", "S"}, {"TipoDiasRest", "T"}});
        },
        {{{}, 210'000},
         {{{"TiposdeDias", "HD"}}, 200'000},
         {{{"TipoDiasRest", "A"}, {"TiposdeDias", "HH"}}, 250'000},
         {{{"TipoDiasRest", "AV"}}, 250'000},
         {{{"TipoDiasRest", "IV"}, {"topeInc", 3}}, 260'000},
         {{{"TpOrdinario", "DH"}}, 300'000.0 / 26 * 17},
         {{{"TpOrdinario", "DH"}, {"QuitarSabados", "S"}, {"MnjDiaTNM", "S"}}, 130'000},
         {{{"TpOrdinario", "C"}, {"TiposdeDias", "D"}}, 300'000.0 / 27 * 26},
         {{{"TpOrdinario", "XX"}}, 0}});
}

TEST(Association, SetsTheDaysAgainstTheMonthOrThePeriod) {
    // Two days are missed in the first fortnight and three in the second. P takes the three at
    // 300,000 / 30, whereas T sets them against the period's 15 days: 300,000 x 12 / 15 = 240,000.
    // The cases at 250,000 take all five days.
    expect_each(
        [] {
            return fixed_value(second_fortnight())
                .absence("2024-04-02", 16)
                .absence("2024-04-16", 24)
                .sql("UPDATE CPR SET ESTADO = 'C' WHERE F_FIN <= '2024-04-15'")
                .set("CPR", {{"CON_PER_01", "S"}})
                .keys({{"RestAusIncVac", "P"}, {"TipoDiasRest", "A"}});
        },
        {{{}, 270'000},
         {{{"RestAusIncVac", "T"}}, 240'000},
         {{{"RestAusIncVac", "S"}, {"TpOrdinario", "M"}}, 270'000},
         {{{"Revisames", "M"}}, 250'000},
         {{{"N_Con_Per", 1}, {"BusIncPrdAnt", "S"}}, 250'000},
         {{{"N_Con_Per", 1}, {"BusIncPrdAnt", "S"}, {"TipodeDiasInc", "M"}}, 250'000},
         {{{"N_Con_Per", 1}, {"BusIncPrdAnt", "S"}, {"VerificaConper", "E"}}, 270'000}});
}

TEST(Association, FollowsEntryAndRetirement) {
    // March counts as 30 days, so the 21st to the 30th add ten days to April's 300,000.
    EXPECT_THAT(newly_hired(fixed_value(), "2024-03-21").key("RestAusIncVac", "S").run(), Pays(tested, 400'000));
    // Entry on the 11th leaves 20 days. Ctl_IngDiv replaces the divisor, 300,000 / 40 x 20.
    // RestAusIncVac and Ctl_Ing each take off the ten days before entry, so together they take
    // them twice unless CtrolIng is N.
    expect_each([] { return fixed_value().hired("2024-04-11"); },
                {{{{"RestAusIncVac", "S"}}, 200'000},
                 {{{"Ctl_Ing", "S"}}, 200'000},
                 {{{"Ctl_Ing", "S"}, {"Ctl_IngDiv", 40}}, 150'000},
                 {{{"RestAusIncVac", "S"}, {"Ctl_Ing", "S"}}, 100'000},
                 {{{"RestAusIncVac", "S"}, {"Ctl_Ing", "S"}, {"CtrolIng", "N"}}, 200'000}});
    // The day of retirement is not paid, which leaves 29 days.
    EXPECT_THAT(fixed_value().set("EMP", {{"F_RETIRO", "2024-04-30"}}).key("Ctl_Ing", "S").run(),
                Pays(tested, 290'000));
}

TEST(Association, SearchesThePreviousMonthAndLeavesThisOnesVacationsAlone) {
    auto payroll = fixed_value().keys({{"RestAusIncVac", "S"}, {"TipoDiasRest", "V"}, {"Revisames", "MA"}});
    payroll.vacation("2024-03-04", "2024-03-06", {{"ESTADO", "2"}})
        .vacation("2024-03-11", "2024-03-12", {{"ESTADO", "2"}});
    payroll.vacation("2024-04-01", "2024-04-05", {{"ESTADO", "2"}})
        .vacation("2024-04-15", "2024-04-18", {{"ESTADO", "2"}});
    payroll.concept_("1201", "LQ012", {{"ASOCIACION", "FE"}})
        .keys({{"OtroCpto", tested}, {"RestAusIncVac", "S"}, {"TipoDiasRest", "V"}});
    // A vacation's end date is not counted. March gives 2 + 1 = 3 days for the tested concept, and
    // April gives 4 + 3 = 7 for 1201, which has no Revisames key.
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 270'000), Pays("1201", 230'000)));
}

// The fortnight has 60 of its 120 hours and the month 180 of 240, hence the shares of one half and
// three quarters. With Tiempo 40 the share is 60 / 40 = 1.5, and Menor holds it at 1.
TEST(Association, ProratesByHours) {
    expect_each(
        [] { return fixed_value(with_basic_pay(second_fortnight(), 600'000, 60)).paid("1001", "2024-04-15", 0, 120); },
        {{{{"Agrup_Cpt_BH", "BAS"}}, 300'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "P"}}, 150'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "M"}}, 225'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "F"}, {"Tiempo", 40}}, 450'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "F"}, {"Tiempo", 40}, {"TipoTiempo", "Menor"}}, 300'000},
         {{{"Agrup_Cpt_BA", "BAS"}, {"RestAusIncVac", "A"}}, 150'000},
         {{{"Agrup_Cpt_BA", "BAS"}, {"RestAusIncVac", "M"}, {"BscPrdAntes", "H"}}, 225'000},
         {{{"Agrup_Cpt_BA", "BAS"}, {"RestAusIncVac", "M"}, {"TipoCUOTA", "P"}}, 150'000},
         {{{"TpVlrFijo", "M"}}, 150'000}});
}

TEST(Association, PaysThe31stOrTakesItOut) {
    const auto may = [] { return fixed_value(with_basic_pay(monthly_payroll().period("2024", "05"), 1, 248)); };
    const Fields control{{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "P"}, {"CtrolDia31", "S"}};
    expect_each(may, {{{{"TpVlrFijo", "J"}}, 310'000}, {control, 300'000}});
    // The 248 hours include 8 for the 31st. The control normally removes them, 240 / 240, but an
    // incapacity on that day keeps them: 300,000 x 248 / 240 = 310,000.
    EXPECT_THAT(may().keys(control).incapacity("2024-05-31", "2024-05-31").run(), Pays(tested, 310'000));
}

TEST(Association, TakesItsPercentageOfTheChosenBase) {
    // Ten percent of one day's salary, 80,000, is the default. VH takes the grouping's 100 hours
    // at 10,000. B starts from the fortnight's 1,200,000 and loses three days of absence, or five
    // with the incapacity. M adds the 1,000,000 already paid to the 1,500,000. BF divides
    // 1,200,000 by the 60 percent that is not flexible, and at 100 percent, where the divisor
    // would be zero, it pays nothing.
    expect_each(
        [] {
            return ten_percent(with_basic_pay(second_fortnight(), 1'500'000, 100))
                .paid("1001", "2024-04-15", 1'000'000)
                .absence("2024-04-16", 24)
                .incapacity("2024-04-22", "2024-04-23")
                .set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 25}})
                .set("EMP", {{"REL_LABORAL", "SI"}})
                .keys({{"AgrupVlr", "BAS"}, {"AgrupHrs", "BAS"}, {"Agrup_Cpt_AC", "BAS"}, {"PorcFlexible", 40}});
        },
        {{{}, 8'000},
         {{{"Agrup_Cpt_BA", "BAS"}, {"Pm1Ps1", "H"}}, 150'000},
         {{{"Agrup_Cpt_BA", "BAS"}, {"Turno", "T1"}, {"AgrNvnAj", "BAS"}}, 450'000},
         {{{"Pm1Ps1", "VH"}}, 100'000},
         {{{"Pm1Ps1", "VH"}, {"TipBase", "M"}}, 240'000},
         {{{"Pm1Ps1", "B"}}, 96'000},
         {{{"Pm1Ps1", "B"}, {"Pm1Ps2", "T"}, {"TipoDiasRest", "T"}}, 80'000},
         {{{"Pm1Ps1", "F"}, {"VlrFijo", 5'000'000}}, 5'000},
         {{{"Pm1Ps1", "P"}}, 12'000},
         {{{"Pm1Ps1", "a"}}, 1'500},
         {{{"Pm1Ps1", "V"}, {"BscPrdAntes", "S"}}, 250'000},
         {{{"Pm1Ps1", "M"}}, 250'000},
         {{{"Pm1Ps1", "H"}, {"FACT_PRES", "D"}}, 192'000},
         {{{"Pm1Ps1", "BP"}}, 120'000},
         {{{"Pm1Ps1", "BF"}}, 200'000},
         {{{"Pm1Ps1", "BF"}, {"PorcFlexible", 100}}, 0},
         {{{"Pm1Ps1", "SF"}, {"FACT_PRES", "S"}}, 60'000},
         {{{"Pm1Ps1", "AF"}, {"FACT_PRES", "S"}}, 112'500},
         {{{"Pm1Ps1", "SA"}}, 246'000}});
}

TEST(Association, CountsAVacationOnceInThePeriodsSalaryAtARaise) {
    auto payroll = ten_percent().key("Pm1Ps1", "B").raise("2024-04-16", 3'000'000).vacation("2024-04-10", "2024-04-20");
    // Fifteen days at 80,000 and fifteen at 100,000 make 2,700,000. The vacation runs across the
    // raise, so a count made for each salary could meet it twice.
    EXPECT_THAT(payroll.run(), Pays(tested, 270'000));
}

TEST(Association, CapsADeductionInUvtAndNetsWhatWasDeducted) {
    // Ten percent of the base is 20,000,000, above the cap. What was already deducted is
    // subtracted only when AgrupVlrDed names its grouping, so the TopDed case gives the full 100 x
    // 47,065. OtraBase turns to the second grouping, ten percent of 19,605.
    expect_each(
        [] {
            auto payroll =
                with_basic_pay(monthly_payroll(), 200'000'000, 0).fixed("1002", 19'605).grouping("DED", {"1002"});
            return ten_percent(payroll).keys({{"Pm1Ps1", "MA"}, {"AgrupVlr", "BAS"}, {"AgrupVlr2", "DED"}});
        },
        {{{{"AgrupVlrDed", "DED"}}, 14'900'000},  // 317 x 47,065 less 19,605
         {{{"TipDed", "A"}}, 20'000'000},
         {{{"TipDed", "P"}}, 3'800 * 47'065 / 12.0},
         {{{"TopDed", 100}}, 4'706'500},
         {{{"OtraBase", "T"}}, 1'960.5}});
}

TEST(Association, SplitsAContributionIntoALegalAndAVoluntaryPart) {
    const auto contribution = [](double has_legal_share) {
        return ten_percent()
            .row("TIM", range(0, 9'000'000, 50, has_legal_share))
            .keys({{"Pm1Ps1", "TT"}, {"Tope", 100'000}, {"CptoVol", "1299"}});
    };
    // The two parts always add up to the 240,000 contribution here. With no concept for the
    // voluntary part, the tested one keeps the whole.
    EXPECT_THAT(contribution(0).run(), AllOf(Pays(tested, 100'000), Pays("1299", 140'000)));
    EXPECT_THAT(contribution(0).key("CptoVol", "").run(), Pays(tested, 240'000));
    EXPECT_THAT(contribution(1).key("PorTope", 2000).run(), AllOf(Pays(tested, 25'000), Pays("1299", 215'000)));
    EXPECT_THAT(contribution(1).run(), AllOf(Pays(tested, 100'000), Pays("1299", 140'000)));

    // 75 % of the salary and a benefit of 600,000.
    auto flexible = contribution(0).keys({{"MnjSalario", "70"}, {"AgrupFLEX", "FLEX"}, {"PorcFLEX", 75.5}});
    flexible.set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P1"}}).grouping("FLEX", {"1250"});
    flexible.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1250"}, {"VALOR", 600'000}});
    // The decimals of 75.5 are dropped: 75 percent of 2,400,000 + 600,000 is 2,250,000, ten
    // percent of that is 225,000, and 100,000 stays in the legal part.
    EXPECT_THAT(flexible.run(), Pays("1299", 125'000));
}

TEST(Association, StoresACappedAmountOnceAndItsExcessApart) {
    auto payroll = fixed_value().keys({{"Pm1Ps1", "T"}, {"Vlr_1", 100'000}});
    // ElementsAre also proves that there is a single row, which a check of the total alone would
    // not.
    EXPECT_THAT(payroll.run().values(tested), ElementsAre(100'000));

    // The payroll keeps its keys from run to run, so these checks depend on their order. V asks
    // for the excess to be stored, and until Campo_2 names a concept for it even the capped part
    // is withheld and a message appears.
    const Result unset = payroll.key("Pm1Ps2", "V").run();
    EXPECT_THAT(unset, PaysNothing(tested));
    EXPECT_THAT(unset.boxes, ::testing::Contains(::testing::HasSubstr("concepto de Exceso del Tope")));
    EXPECT_THAT(payroll.key("Campo_2", "1299").run(), AllOf(Pays(tested, 100'000), Pays("1299", 200'000)));
}

TEST(Association, PassesItsAmountThroughTheControls) {
    const auto controlled = [] {
        return fixed_value(with_basic_pay(monthly_payroll(), 200'000, 20))
            .row("TIM", range(2, 2, 40'000))
            .row("TIM", range(2'000'000, 3'000'000, 40))
            .set("VSY", {{"SAL_MIN_EMPR", 110'000}});
    };
    // The 20 hours are 2.5 days, or 25,000. Through table T1 they are looked up as 2 whole days,
    // the bracket from 2 to 2, which takes 40,000. The salary falls in the other bracket, whose 40
    // is a percentage: 300,000 x 0.4 = 120,000. Table T2 has no bracket and gives zero.
    expect_each(controlled, {{{{"Agrup_NPag", "BAS"}}, 0},
                             {{{"Nro_dias", 30}, {"Tipo_Dia", "D"}}, 260'000},
                             {{{"AgrupAusencias", "BAS"}}, 275'000},
                             {{{"AgrupAusencias", "BAS"}, {"TpCtlAus", "TIM"}, {"Tabla", "T1"}}, 260'000},
                             {{{"Proporcional", "L"}, {"TablaPorc", "T1"}}, 120'000},
                             {{{"Proporcional", "L"}, {"TablaPorc", "T2"}}, 0}});
    EXPECT_THAT(controlled().keys({{"Agrup_NPag", "BAS"}, {"CptNPag", "1299"}}).run(), Pays("1299", 300'000));

    auto split =
        controlled().keys({{"CtrolTope", "S"}, {"Agrup_Base", "BAS"}, {"TipTopBase", "Legal"}, {"CptNGra", "1299"}});
    // CtrolTope only divides the amount: both runs still total 300,000 across the two concepts.
    EXPECT_THAT(split.key("TipoTopeGrab", "Empresa").run(), AllOf(Pays(tested, 80'000), Pays("1299", 220'000)));
    EXPECT_THAT(split.key("TipoTopeGrab", "Legal").run(), AllOf(PaysNothing(tested), Pays("1299", 300'000)));
}

TEST(Association, CountsReportedAndInformedValuesOnce) {
    // The informed 1,000 is added to the calculated amount, and it remains when the association is
    // blank or, with NnvPenComp, when Npag stops the calculation.
    expect_each([] { return fixed_value().informed(tested, 0, 1'000); },
                {{{}, 301'000},
                 {{{"Asociacion", ""}}, 1'000},
                 {{{"NnvPenComp", "S"}}, 301'000},
                 {{{"NnvPenComp", "S"}, {"Npag", "S"}}, 1'000}});
    // A reported value normally replaces the calculation, 10 + 1,000. MnjNovRep reads the 10 as a
    // percentage of 301,000, and TpReportado V adds it as an amount.
    expect_each([] { return fixed_value().novelty(tested, 0, 10).informed(tested, 0, 1'000); },
                {{{}, 1'010}, {{{"MnjNovRep", "S"}}, 30'100}, {{{"MnjNovRep", "S"}, {"TpReportado", "V"}}, 301'010}});
}

TEST(Association, PaysAPendingValueOnceThoughARestrictionVetoesTheRest) {
    auto payroll = member(monthly_payroll(), {"VR_FIJO", 300'000}, {{"POL_RESTRIC", "RTXXX"}});
    payroll.vacation("2024-04-20", "2024-05-10").informed(tested, 4, 1'000);
    payroll.keys({{"NnvPenComp", "S"}, {"Pm1Ps1", "T"}, {"Pm1Ps2", "V"}, {"Vlr_1", 100'000}, {"Campo_2", "1299"}});
    // The pending 1,000 keeps its four hours, and no excess reaches 1299 because the 300,000 is
    // never calculated.
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 1'000, hours(4)), PaysNothing("1299")));
}

TEST(Association, GetsPastAFailedConditionerByVacationOrFirstLiquidation) {
    // Conditioner 1 is not set, so the plain case pays nothing; only RestVac "I" alone and
    // BuscaPriLiq "S" get past it.
    expect_each(
        [] {
            return newly_hired(fixed_value(), "2024-01-10").vacation("2024-04-10", "2024-04-30").key("N_Con_Per", 1);
        },
        {{{}, 0},
         {{{"RestVac", "I"}}, 300'000},
         {{{"RestVac", "I"}, {"RestVacEmp", "S"}}, 0},
         {{{"RestVac", "IV"}}, 0},
         {{{"BuscaPriLiq", "S"}}, 300'000},
         {{{"BuscaPriLiq", "MC"}}, 0}});

    // He leaves in the first fortnight, and is back in the second.
    expect_each(
        [] { return fixed_value(fortnightly_payroll()).vacation("2024-04-10", "2024-04-20").key("N_Con_Per", 1); },
        {{{{"RestVac", "IP"}}, 300'000}, {{{"RestVac", "IR"}}, 0}, {{{"RestVac", "E"}}, 0}});
}

// Both conditioners fail, so the month is reviewed twice; the first fortnight's 300,000 still counts once.
TEST(Association, RefundsWhatTheMonthPaidForDaysNotWorked) {
    auto payroll = fixed_value(second_fortnight()).set("ASE", {{"COND_PER", 1}}).absence("2024-04-16", 24);
    payroll.paid(tested, "2024-04-15", 300'000).grouping("PAG", {tested});
    payroll.keys({{"N_Con_Per", 1}, {"Revisames", "M"}, {"AgrupPago", "PAG"}, {"CptDedu", "2299"}});
    const Result result = payroll.keys({{"RestAusIncVac", "P"}, {"TipoDiasRest", "A"}}).run();
    // The month is worth 27 days, 270,000, and 300,000 was paid. The difference goes to the
    // CptDedu concept as a positive 30,000, not as a negative payment.
    ASSERT_THAT(result, AllOf(PaysNothing(tested), Pays("2299", 30'000)));
    EXPECT_EQ(result.rows("2299").front().tipo_c, "2");
}

TEST(Association, PaysOnlyWhatTheMonthStillOwes) {
    // 180 of the month's 240 hours earn 225,000, and 150,000 is paid.
    auto payroll = fixed_value(with_basic_pay(second_fortnight(), 1, 60)).paid("1001", "2024-04-15", 0, 120);
    payroll.paid(tested, "2024-04-15", 150'000).grouping("PAG", {tested});
    payroll.keys({{"RestAusIncVac", "M"}, {"Agrup_Cpt_BA", "BAS"}, {"BscPrdAntes", "H"}, {"AgrupPago", "PAG"}});
    EXPECT_THAT(payroll.key("Revisames", "M").run(), Pays(tested, 75'000));
}

TEST(Association, IsStoredUnderAnotherConceptAndType) {
    // OtroCpt, without the final "o", is a different key from OtroCpto: it changes where the
    // amount is stored, not which row is looked up.
    const Result result = fixed_value().keys({{"OtroCpt", "2299"}, {"TipoCpt", "2"}}).run();
    ASSERT_THAT(result, AllOf(PaysNothing(tested), Pays("2299", 300'000)));
    EXPECT_EQ(result.rows("2299").front().tipo_c, "2");
}

TEST(Association, WhoseRowConditionerHoldsAnswersForTheMonthsHours) {
    auto payroll = fixed_value(with_basic_pay(second_fortnight(), 1, 60)).paid("1001", "2024-04-15", 0, 120);
    payroll.set("ASE", {{"COND_PER", 1}}).set("CPR", {{"CON_PER_01", "S"}});
    // P alone would give 60 / 120 of the value. With the row's conditioner met, the month's 180 /
    // 240 applies instead.
    EXPECT_THAT(payroll.keys({{"Agrup_Cpt_BH", "BAS"}, {"PromHrs", "P"}}).run(), Pays(tested, 225'000));
}

TEST(Association, RoundsHalfAHundredDownInTheMonthReview) {
    auto payroll = member(monthly_payroll(), {"VR_FIJO", 10'000'050}).keys({{"Revisames", "M"}, {"Redondeo", "A"}});
    EXPECT_THAT(payroll.run(), Pays(tested, 10'000'000));
}

TEST(Association, SumsTheWholeMonthInItsFirstPeriodOnlyWhenForced) {
    expect_each(
        [] {
            return ten_percent(with_basic_pay(fortnightly_payroll(), 1'000'000, 120))
                .paid("1001", "2024-04-20", 500'000)
                .keys({{"Pm1Ps1", "M"}, {"Agrup_Cpt_AC", "BAS"}});
        },
        {{{}, 100'000}, {{{"ForzaFinMes", "S"}}, 150'000}});
}

TEST(Association, PostsWhatExceedsTheFirstCyclesAverageApart) {
    auto payroll = fixed_value().parameter("Liq:MnjPromarit", "S");
    payroll.keys({{"RftePromedio", "S"}, {"CptGrabado", "1299"}, {"RftePromResto", "R"}});
    payroll.employee("E2").row("ASE", {{"CONCEPTO", tested}, {"ASOCIACION", "FE"}, {"VR_FIJO", 100'000}});
    // The second employee is there to form an average: (300,000 + 100,000) / 2 = 200,000, and the
    // first employee's other 100,000 goes to 1299.
    EXPECT_THAT(payroll.run().of("E1"), AllOf(Pays(tested, 200'000), Pays("1299", 100'000)));
}

}  // namespace
}  // namespace kavro::test

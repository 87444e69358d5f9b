/*
 * Runs small payrolls and checks, concept by concept, whether each is paid, under which policy,
 * and what the trace says when it is not. A test chains setup calls on a payroll, runs it and
 * matches the movements and trace of the result. The two tests that vary kind, keys and parameters
 * feed tables of cases to one helper, which sorts each outcome into three fates. Other tests run
 * one payroll several times; what was set for an earlier run still holds in the later ones, so the
 * order of their expectations matters.
 */
#include "run/run_fixture.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// These payrolls have no policy under the code SYSTM, so a concept sent there shows up as a policy
// not found and not as an amount.
enum class Fate { own_policy, system_policy, skipped };

// The trace is asked first because a concept whose policy is not found leaves no rows either: in
// the other order it would count as skipped.
Fate fate_of(const Result& result) {
    if (Value(result, Traces("Politica de Liquidacion SYSTM No encontrada Liquidacion Concepto 1100")))
        return Fate::system_policy;
    return result.rows("1100").empty() ? Fate::skipped : Fate::own_policy;
}

// The keys belong to concept 1100, whose fate is judged; the parameters hold for the whole run.
struct Case {
    const char* kind;
    Fields parameters;
    Fields keys;
    Fate fate;
    const char* why = "";  // of a skipped concept, what its trace says after " No liquidado por "
};

// The employee has a novelty of another concept, and a vacation to pay. A concept that is skipped says why in its
// trace.
void check(std::initializer_list<Case> cases, bool settled) {
    int number = 0;
    for (const auto& [kind, parameters, keys, fate, why] : cases) {
        ++number;
        // Built anew for each case, so that no key or parameter of an earlier case decides a later
        // one. The novelty is of 1200 and not of 1100, which is why the SoloNVN case is skipped
        // for want of novelties.
        auto payroll = flat_payroll().keys(keys).kind(kind).set("VSY", {{"ENVIO_VIN", "LD"}});
        payroll.novelty("1200", 0, 1, {{"ENVIO", "LD"}, {"REMISION", "ADC_TRESKO"}})
            .vacation("2024-05-10", "2024-05-20");
        if (settled) retire(payroll, "2024-03-31", "1");
        // with_parameters leaves the parameters in payroll, and the second run below relies on it:
        // PagVac N stops the concept only while liq:CPagPerVAC is S, so without them that run
        // would pay 1100 and give no reason.
        EXPECT_EQ(fate_of(with_parameters(payroll, parameters).run()), fate) << "case " << number << ", kind " << kind;
        if (fate != Fate::skipped) continue;
        EXPECT_THAT(payroll.key("Debug", 1).run(), Traces(joined(" Concepto 1100 No liquidado por ", why)))
            << "case " << number << ", kind " << kind;
    }
}

// Neighbouring cases differ by little, to show which setting tips the decision. NPagCptoN S leaves
// 1100 paid in an N run and stops it once liq:CPagPerNorm is S; in a V run with liq:CPagPerAdc S
// the same key is what gets it paid. A key's value counts in either case: the second case writes s
// and expects S in the trace.
TEST(ConceptLoop, KeysDecideInWhichRunsAConceptIsPaid) {
    // In these cases a V run goes to SYSTM unless the concept names a policy in this key, and goes
    // there in spite of it when LiqNormal is N or Liq:N_Con_Per is 3.
    const test::Field own{"Politica", "lq018"};
    check(
        {{"N", {}, {{"NPagCptoN", "S"}}, Fate::own_policy},
         {"N", {{"liq:CPagPerNorm", "S"}}, {{"NPagCptoN", "s"}}, Fate::skipped, "NPagCptoN S liq:CPagPerNorm S"},
         {"N", {}, {{"SoloNVN", "S"}}, Fate::skipped, "SoloNVN S sin novedades w_Rep# 0"},
         {"N", {}, {{"MnjSoloPag", "S"}}, Fate::skipped, "MnjSoloPag S SoloPag"},
         {"N", {}, {{"MnjSoloPag", "S"}, {"SoloPag", "S"}}, Fate::own_policy},
         {"N", {}, {{"Origen", "N"}}, Fate::skipped, "Origen"},
         {"P", {}, {{"PagVac", "N"}}, Fate::own_policy},
         {"P", {{"liq:CPagPerVAC", "S"}}, {{"PagVac", "N"}}, Fate::skipped, "PagVac N"},
         {"P", {{"liq:CPagPerVAC", "S"}}, {{"PagVac", "I"}}, Fate::own_policy},
         {"P", {{"liq:CPagPerVAC", "S"}}, {{"PagVac", "I"}, {"NPagCptoN", "S"}}, Fate::skipped, "PagVac I NPagCptoN S"},
         {"V", {}, {}, Fate::system_policy},
         {"V", {}, {own}, Fate::own_policy},
         {"V", {{"LiqNormal", "N"}}, {own}, Fate::system_policy},
         {"V", {{"Liq:N_Con_Per", 3}}, {own}, Fate::system_policy},
         {"V", {}, {own, {"NPagCptoV", "S"}}, Fate::skipped, "NPagCptoV S"},
         {"V", {{"liq:CPagPerAdc", "S"}}, {own}, Fate::skipped, "liq:CPagPerAdc S sin NPagCptoN S"},
         {"V", {{"liq:CPagPerAdc", "S"}}, {own, {"NPagCptoN", "S"}}, Fate::own_policy},
         {"V",
          {{"liq:CPagPerAdc", "S"}},
          {own, {"NPagCptoN", "S"}, {"N_Con_Per", 3}},
          Fate::skipped,
          "N_Con_Per 3 sin condicion"}},
        false);
}

// Retirement alone moves 1100 to SYSTM in both kinds of run; Lqe:Normal S brings it back in the N
// run, ForzaNormal S in the D run. With liq:CPagPerAdc S, NPagCptoD S stops the concept and
// lqd:SoloLqd is traced as S though the case does not set it, while NPagCptoA S stops it only once
// lqd:SoloLqd is N.
TEST(ConceptLoop, ASettledEmployeeIsPaidByTheSystemPolicy) {
    check(
        {{"N", {}, {}, Fate::system_policy},
         {"N", {{"Lqe:Normal", "S"}}, {}, Fate::own_policy},
         {"N", {{"Lqe:Normal", "S"}, {"DEST:EnvioProc", "LD"}}, {}, Fate::skipped, "Ret# 1 sin novedades GLO:N_Nvn 0"},
         {"D", {}, {}, Fate::system_policy},
         {"D", {}, {{"ForzaNormal", "S"}}, Fate::own_policy},
         {"D", {{"liq:CPagPerAdc", "S"}}, {{"NPagCptoD", "S"}}, Fate::skipped, "NPagCptoD S lqd:SoloLqd S"},
         {"D", {{"liq:CPagPerAdc", "S"}}, {{"NPagCptoA", "S"}}, Fate::system_policy},
         {"D", {{"liq:CPagPerAdc", "S"}, {"lqd:SoloLqd", "N"}}, {{"NPagCptoA", "S"}}, Fate::skipped, "NPagCptoA S"}},
        true);
}

// The reported novelty's row, which its policy leaves current, gives its dates and details to no later concept.
TEST(ConceptLoop, EachConceptStartsWithoutTheNoveltyOfTheOneBefore) {
    auto payroll = monthly_payroll().concept_("1010", "LQ003").fixed("1100", 100);
    payroll.novelty("1010", 0, 5000, {{"F_P_LIQ", Day::of(2024, 4, 7)}, {"LABOR", "L1"}, {"PORCENTAJE", 12}});
    const Result result = payroll.run();
    // at(0) throws when the concept left no row, which fails the test instead of comparing the
    // details of nothing.
    const auto details = [&](std::string_view code) {
        const std::vector<MlqRow> rows = result.rows(code);
        return joined(rows.at(0).f_liq, " ", rows.at(0).labor, " ", rows.at(0).porcentaje);
    };
    EXPECT_EQ(details("1010"), "07.04.2024 L1 12");
    // Nothing of 1010's row is left: the date is the last of April and not the 7th, the two spaces
    // enclose an empty labor, and the percentage is 0.
    EXPECT_EQ(details("1100"), "30.04.2024  0");
}

TEST(ConceptLoop, TakesOnlyTheCountThatTheHostGives) {
    // Two concepts are there to be paid: a count of 1 ends the run after the first, and a count of
    // 9 pays the two and looks for no third.
    auto payroll = flat_payroll().fixed("1200", 200);
    EXPECT_THAT(payroll.host_sets([](Globals& glo) { glo.n_cpt = 1; }).run().movements, SizeIs(1));
    EXPECT_THAT(payroll.host_sets([](Globals& glo) { glo.n_cpt = 9; }).run().movements, SizeIs(2));
}

TEST(ConceptLoop, AContributionNeedsItsAffiliation) {
    // E1 has the entity that the keys name, E2 another one for the same service, E3 only a CCF
    // row. TpPlt U accepts E2's entity too. With EssSrv CF the ESE rows no longer help, and E3's
    // CCF code does only once Liq:CajaCFF0101 is S.
    auto payroll = flat_payroll().parameter("Liq:ValidaCpTSS", "LQ018").keys({{"EssSrv", "SA"}, {"EssEpr", "EPS1"}});
    payroll.row("ESE", {{"EMP_SS", "EPS1"}, {"SERVICIO", "SA"}});
    payroll.employee("E2").row("ESE", {{"EMP_SS", "EPS2"}, {"SERVICIO", "SA"}});
    payroll.employee("E3", {{"CDG_CCF", "CJ"}}).row("CCF", {{"CDG_CCF", "CJ"}});
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1"));
    EXPECT_THAT(paid(payroll.key("TpPlt", "U").run()), ElementsAre("E1", "E2"));
    EXPECT_THAT(paid(payroll.key("EssSrv", "CF").run()), IsEmpty());
    EXPECT_THAT(paid(payroll.parameter("Liq:CajaCFF0101", "S").run()), ElementsAre("E3"));
}

// A key longer than ESE's entity column names another entity, not the one that it begins with.
TEST(ConceptLoop, MatchesTheAffiliationsEntityWhole) {
    auto payroll = flat_payroll().parameter("Liq:ValidaCpTSS", "LQ018").keys({{"EssSrv", "SA"}, {"EssEpr", "EPS001"}});
    payroll.row("ESE", {{"EMP_SS", "EPS001"}, {"SERVICIO", "SA"}});
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1"));
    EXPECT_THAT(paid(payroll.key("EssEpr", "EPS0012").run()), IsEmpty());
}

TEST(ConceptLoop, AValidationGroupingStopsAConceptAlreadyPaid) {
    // 1200 is stopped by 1100, paid earlier in the same run. 1900 was paid before this run, on 1
    // April: 1300 does not look that far back and is paid, while 1400, with ValidaAcum S, does and
    // is stopped.
    auto payroll = flat_payroll().grouping("NOW", {"1100"}).grouping("PAST", {"1900"}).paid("1900", "2024-04-01", 5);
    payroll.fixed("1200", 200).key("ValidaCptos", "NOW");
    payroll.fixed("1300", 300).key("ValidaCptos", "PAST");
    payroll.fixed("1400", 400).keys({{"ValidaCptos", "PAST"}, {"ValidaAcum", "S"}});
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1200"), Pays("1300", 300), PaysNothing("1400")));
}

// Concept 1300 is traced, and passed over for a reason that its trace gives.
TEST(ConceptLoop, AConceptPassedOverSaysWhyInItsTrace) {
    // In each payroll 1300 is the last concept set up, so the key Debug added in the loop falls on
    // it. The 100 in the last reason is what 1100, of the grouping NOW, has paid.
    const struct {
        Payroll payroll;
        const char* why;
    } cases[] = {
        {flat_payroll().concept_("1300", ""), "Tbc:Pol_Period en blanco"},
        {flat_payroll().concept_("1300", "SYSTM"), "VSY:Pol_03 SYSTM sin novedades GLO:N_Nvn 0"},
        {flat_payroll()
             .parameter("Liq:ValidaCpTSS", "LQ018")
             .fixed("1300", 300)
             .keys({{"EssSrv", "SA"}, {"EssEpr", "E1"}}),
         "seguridad social sin afiliacion EssSrv SA EssEpr E1 TpPlt"},
        {flat_payroll().grouping("NOW", {"1100"}).fixed("1300", 300).key("ValidaCptos", "NOW"),
         "ValidaCptos NOW VALOR TOTAL 100"},
    };
    // Taken by value, since the array is const and setting Debug changes the payroll.
    for (auto [payroll, why] : cases) {
        const Result result = payroll.key("Debug", 1).run();
        EXPECT_THAT(result, AllOf(PaysNothing("1300"), Traces(joined(" Concepto 1300 No liquidado por ", why))));
    }
}

// A concept's policy is found by its code in any case; a code that is only the start of one, or that has a letter
// outside ASCII, names none, and the run says so.
TEST(ConceptLoop, FindsAPolicyByItsCodeInAnyCase) {
    const auto with_policy = [](const char* code) {
        return flat_payroll().concept_("1300", code, {{"VALOR", 300}}).key("Turno", "T1").run();
    };
    for (const char* code : {"LQ018", "lq018", "lQ018"}) EXPECT_THAT(with_policy(code), Pays("1300", 300)) << code;
    for (const char* code : {"LQ01", "lq01ñ", "LQ01Ñ"}) {
        // The line expects the code as the concept holds it, lq01ñ in lower case too: ignoring
        // case in the search must not alter what is reported.
        const std::string line = joined("Politica de Liquidacion ", code, " No encontrada Liquidacion Concepto 1300");
        EXPECT_THAT(with_policy(code), AllOf(PaysNothing("1300"), Traces(line))) << code;
    }
}

// The policy that a concept named for one employee is not the one that it names for the next.
TEST(ConceptLoop, EachEmployeesConceptGoesToThePolicyThatItNamesForHim) {
    // E2, settled, is sent to SYSTM between two employees whose 1100 goes to its own policy. A
    // policy kept from E1 would pay E2, and one kept from E2 would leave E3 unpaid.
    auto payroll = flat_payroll().set("VSY", {{"ENVIO_VIN", "LD"}});
    payroll.employee("E2");
    // A SYSTM concept without novelties is passed over for that reason, as a case further up
    // shows; the novelty lets E2's concept get as far as the missing policy.
    retire(payroll, "2024-03-31", "1").novelty("1200", 0, 1, {{"ENVIO", "LD"}, {"REMISION", "ADC_TRESKO"}});
    payroll.employee("E3");
    const Result result = payroll.run();
    EXPECT_THAT(paid(result), ElementsAre("E1", "E3"));
    EXPECT_THAT(told(result, Undone::code_not_found), ElementsAre("E2 1100"));
}

TEST(ConceptLoop, AConceptWithoutARoundingCodeTakesTheSystems) {
    // One amount shows which code was applied: the system's C turns 1250 into 1300, and 1200's own
    // M turns it into 1000.
    auto payroll =
        monthly_payroll().parameter("Liq:Redondeo", "C").fixed("1100", 1250).fixed("1200", 1250).key("REDONDEO", "M");
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 1300), Pays("1200", 1000)));
}

TEST(ConceptLoop, ACalculatedBenefitRemembersItsAmount) {
    // The employee's benefit is P1. Only its row for 1100 is marked as calculated, so it alone
    // takes the amount paid, 100; 1200 pays 200 but its row stays at 0, as does the row of P2.
    auto payroll = flat_payroll().fixed("1200", 200).set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P1"}});
    payroll.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1100"}, {"CALCULADO", "1"}});
    payroll.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1200"}});
    payroll.row("EMPC", {{"CNSEMPB", "P2"}, {"CONCEPTO", "1100"}, {"CALCULADO", "1"}}).run();
    EXPECT_THAT(payroll.db().query<double>("SELECT VALORLIQ FROM EMPC ORDER BY CNSEMPB, CONCEPTO"),
                ElementsAre(FieldsAre(100), FieldsAre(0), FieldsAre(0)));
}

}  // namespace
}  // namespace kavro::test

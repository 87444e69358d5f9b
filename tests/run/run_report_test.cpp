#include "run/run_fixture.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

std::vector<std::string> unread_keys(Payroll& payroll) {
    payroll.run();
    return told(payroll, Undone::unread_key);
}

// Names are compared as the readers compare them: in any case, blanks counting. A name of the other table of settings
// is told as such.
TEST(RunReport, NamesTheSettingsThatNoRuleReadsWithTheNearestThatOneDoes) {
    auto payroll =
        monthly_payroll()
            .concept_("1500", "LQ018")
            .keys({{"Turnoo", "01"}, {"TURNO", "02"}, {"Debug ", "1"}, {"QuiteUnlike", "S"}, {"Liq:Debug", "1"}})
            .keys_by("RL", "99", {{"rel_laboral", "01"}})
            .keys("9999", {{"Nothing", "S"}})
            .parameter("Liq:BloqueoEmp", "10")
            .parameter("LIQ:CICLOXESTADO", "N")
            .parameter("Liq:CajaCFF0202", "S")
            .parameter("Npag", "S");
    EXPECT_THAT(unread_keys(payroll),
                UnorderedElementsAre("system parameter Liq:BloqueoEmp is read by nothing; did you mean Liq:BloqueEmp?",
                                     "concept 1500 (LQ018): key Turnoo is read by nothing; did you mean Turno?",
                                     "concept 1500 (LQ018): key Debug  is read by nothing; did you mean Debug?",
                                     "concept 1500 (LQ018): key QuiteUnlike is read by nothing",
                                     "concept 1500 (LQ018): key Liq:Debug is a system parameter: set it in VSV",
                                     "system parameter Npag is a concept's key: set it in CVR for the concept"));
    EXPECT_THAT(payroll.run().trace, Contains("concept 1500 (LQ018): key QuiteUnlike is read by nothing"));
}

// A key that the concept's own policy never reads is told with the policies that do, a few of them. What the run
// reads of every concept is read of this one too, and so is what the policy that its key Politica names reads, and the
// system's policy (VSY.POL_03), which pay the concept in other runs.
TEST(RunReport, NamesThePoliciesThatReadAKeyThatTheConceptsOwnPolicyNeverReads) {
    auto payroll = monthly_payroll()
                       .concept_("1500", "LQ018")
                       .keys({{"Vlr_Tope", "900000"},
                              {"divisor", "2"},
                              {"SoloPag", "S"},
                              {"Politica", "LQ021"},
                              {"Pm1Ps2", "R"},
                              {"Proporcional", "S"}});
    EXPECT_THAT(unread_keys(payroll),
                UnorderedElementsAre("concept 1500 (LQ018): key Vlr_Tope is read by LQ018 nowhere; LQ008 reads it",
                                     "concept 1500 (LQ018): key divisor is read by LQ018 nowhere; "
                                     "LQ005, LQ034, LQ035 and 3 other policies read it"));
}

// A key that a policy's rules read is no slip, even where what they read of it changes no amount: the additional value
// of the novelty hours, the periods of the full vacation bonus's replacement rule.
TEST(RunReport, IsSilentOnTheKeysThatAPolicyReadsThoughTheyChangeNoAmount) {
    auto payroll = monthly_payroll()
                       .concept_("1500", "LQ014")
                       .keys({{"VlrAdic", "500"}})
                       .concept_("1510", "LQ035")
                       .keys({{"Vlr_1", "2"}});
    EXPECT_THAT(unread_keys(payroll), IsEmpty());
}

// Those retired long before the period, and those paid, are no news.
TEST(RunReport, NamesTheEmployeesThatTheRunPassedOverForAReasonEasilyMissed) {
    auto payroll = flat_payroll()
                       .employee("R1", {{"ESTADO", "R"}, {"F_RETIRO", "2024-04-20"}})
                       .employee("R2", {{"ESTADO", "R"}, {"F_RETIRO", "2024-04-10"}})
                       .novelty("1100", 0, 50'000)
                       .employee("R3", {{"ESTADO", "R"}, {"F_RETIRO", "2023-06-30"}})
                       .employee("R4", {{"ESTADO", "R"}, {"F_RETIRO", "2024-04-15"}})
                       .novelty("1100", 0, 50'000)
                       .row("LQE", {{"F_RETIRO", "2024-04-15"}, {"ESTADO", "1"}})
                       .employee("S1", {{"ESTADO", "S"}});
    const Result result = payroll.run();
    EXPECT_THAT(paid(result), Each(AnyOf("E1", "R4")));
    const char* by_state = "Liq:CicloxEstado S takes";
    EXPECT_THAT(told(payroll, Undone::left_out),
                ElementsAre("R2: retired on 10.04.2024 without a settlement in LQE that liq:CtrolRet N takes",
                            joined("R1: retired on 20.04.2024 with no novelty of the period; ", by_state,
                                   " a retired employee only for his novelties; liq:CtrolRet N pays no leaver up to "
                                   "that day: set it to S, and Liq:CicloxEstado to N"),
                            joined("S1: state S; ", by_state, " only those whose state is blank")));
    EXPECT_THAT(result.trace, Contains(" employee S1 not liquidated: state S; Liq:CicloxEstado S takes only those "
                                       "whose state is blank"));
    // Without the run by state every employee comes to the continuation check, which names those without settlement.
    payroll.parameter("Liq:CicloxEstado", "N").run();
    const char* unsettled = " without a settlement in LQE that liq:CtrolRet N takes";
    EXPECT_THAT(told(payroll, Undone::left_out),
                ElementsAre(joined("R1: retired on 20.04.2024", unsettled),
                            joined("R2: retired on 10.04.2024", unsettled), joined("S1: state S", unsettled)));
}

}  // namespace
}  // namespace kavro::test

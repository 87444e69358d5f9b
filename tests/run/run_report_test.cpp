#include "run/run_fixture.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

std::vector<std::string> unread_keys(Payroll& payroll) {
    payroll.run();
    std::vector<std::string> told;
    for (const UndoneLine& line : payroll.context().report.lines()) {
        if (line.kind == Undone::unread_key) told.push_back(line.text);
    }
    return told;
}

// Names are compared as the readers compare them: in any case, blanks counting.
TEST(RunReport, NamesTheSettingsThatNoRuleReadsWithTheNearestThatOneDoes) {
    auto payroll = monthly_payroll()
                       .concept_("1500", "LQ018")
                       .keys({{"Turnoo", "01"}, {"TURNO", "02"}, {"Debug ", "1"}, {"QuiteUnlike", "S"}})
                       .keys_by("RL", "99", {{"rel_laboral", "01"}})
                       .keys("9999", {{"Nothing", "S"}})
                       .parameter("Liq:BloqueoEmp", "10")
                       .parameter("LIQ:CICLOXESTADO", "N")
                       .parameter("Liq:CajaCFF0202", "S");
    EXPECT_THAT(unread_keys(payroll),
                UnorderedElementsAre("system parameter Liq:BloqueoEmp is read by nothing; did you mean Liq:BloqueEmp?",
                                     "concept 1500 (LQ018): key Turnoo is read by nothing; did you mean Turno?",
                                     "concept 1500 (LQ018): key Debug  is read by nothing; did you mean Debug?",
                                     "concept 1500 (LQ018): key QuiteUnlike is read by nothing"));
    EXPECT_THAT(payroll.run().trace, Contains("concept 1500 (LQ018): key QuiteUnlike is read by nothing"));
}

}  // namespace
}  // namespace kavro::test

/*
 * Checks how reported hours become stored rows: recorded_hours reports three novelties, the keys
 * decide how they are grouped, and hours_of reads back the hours in stored order, which
 * ElementsAre compares strictly.
 */
#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

Payroll recorded_hours() {
    return monthly_payroll()
        .concept_("1030", "LQ037", {{"FACTOR", 1.35}})
        .novelty("1030", 2, 999, {{"CCOSTO", "A"}, {"LABOR", "L1"}})
        .novelty("1030", 3, 0, {{"CCOSTO", "A"}, {"LABOR", "L2"}, {"OPERACION", "2"}, {"AREA", "NORTE"}})
        .novelty("1030", 4, 0, {{"CCOSTO", "B"}, {"AREA", "SUR"}});
}

std::vector<double> hours_of(const Result& result) {
    std::vector<double> stored;
    for (const MlqRow& row : result.rows("1030")) stored.push_back(row.horas);
    return stored;
}

TEST(NoveltyHours, AreStoredByRunByRowOrAllTogether) {
    EXPECT_THAT(hours_of(recorded_hours().run()), ElementsAre(5, 4));
    EXPECT_THAT(hours_of(recorded_hours().key("LiqIndv", "s").run()), ElementsAre(5, 4));
    // By default the rows of one CCOSTO merge, 2 + 3 = 5; only the upper-case S keeps them apart.
    EXPECT_THAT(hours_of(recorded_hours().key("LiqIndv", "S").run()), ElementsAre(2, 3, 4));
    // The three hours with OPERACION 2 drop out, leaving 2 + 4.
    EXPECT_THAT(hours_of(recorded_hours().key("PorNovedad", "S").run()), ElementsAre(6));  // the reported rows alone
    EXPECT_THAT(recorded_hours().key("Npag", "S").run(), PaysNothing("1030"));
}

TEST(NoveltyHours, CarryTheirOwnRowAndArePaidOnlyByTheCompanion) {
    const Result result = recorded_hours().keys({{"ValoriceBAS", "S"}, {"CptBAS", "1031"}}).run();
    ASSERT_THAT(result.values("1030"), ElementsAre(0, 0));
    // The companion pays 5 and 4 hours at 10,000, without the 1.35.
    EXPECT_THAT(result.values("1031"), ElementsAre(50'000, 40'000));
    // The merged row carries the area of its second novelty, since the first has none.
    EXPECT_EQ(result.rows("1030")[0].area, "NORTE");
    EXPECT_EQ(result.rows("1030")[0].porcentaje, 35);
}

}  // namespace
}  // namespace kavro::test

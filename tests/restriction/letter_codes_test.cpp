#include "restricted_concept.hpp"

namespace kavro::test {
namespace {

TEST(Restriction, EveryCodeOnLeavingAwayAndReturning) {
    // In thousands. He leaves on 20 June and is back on 25 July; or he left in May and is back on 11 or 21 June.
    const struct {
        const char* code;
        double leaves, away, leaves_paid, back_on_11, back_on_21;
    } cases[] = {
        {"RTDNC", 1400, 0, 0, 1200, 1200},    {"RTDNN", 1400, 0, 0, 0, 0},
        {"rtdnp", 1400, 0, 0, 800, 400},      {"RTDSC", 1400, 1200, 1200, 1200, 1200},
        {"RTDSN", 1400, 1200, 1200, 0, 0},    {"RTDSP", 1400, 1200, 1200, 800, 400},
        {"RTNNC", 1200, 0, 0, 1200, 1200},    {"RTNNN", 1200, 0, 0, 0, 0},
        {"RTNNP", 1200, 0, 0, 800, 400},      {"RTNSC", 1200, 1200, 1200, 1200, 1200},
        {"RTNSN", 1200, 1200, 1200, 0, 0},    {"RTNSP", 1200, 1200, 1200, 800, 400},
        {"RTPNC", 2400, 0, 0, 1200, 0},       {"RTPNI", 1200, 1200, 1200, 1200, 0},
        {"RTPNN", 2400, 0, 0, 1200, 0},       {"RTPNP", 2400, 0, 0, 1200, 0},
        {"RTPSC", 2400, 1200, 1200, 1200, 0}, {"RTPSN", 2400, 0, 1200, 1200, 0},
        {"RTPSP", 2400, 1200, 1200, 1200, 0}, {"RTTNP", 2160, 0, 0, 800, 400},
        {"RTVNC", 3600, 0, 0, 0, 0},          {"RTVNN", 1200, 0, 0, 1200, 0},
        {"RTVNP", 3600, 0, 0, 800, 400},      {"RTVSC", 3600, 1200, 1200, 1200, 1200},
        {"RTVSN", 3600, 1200, 1200, 0, 0},    {"RTVSP", 3600, 1200, 1200, 800, 400},
        {"RTGEN", 1200, 0, 0, 1200, 1200},
    };
    for (const auto& c : cases) {
        auto payroll = restricted(c.code, {{"RT:N_Dias", 10}, {"RT:N_Veces", 3}});
        const auto run_with = [&](const char* leaves, const char* back, const Fields& vac) {
            return payroll.sql("DELETE FROM VAC").vacation(leaves, back, vac).run();
        };
        SCOPED_TRACE(c.code);
        EXPECT_THAT(run_with("2024-06-20", "2024-07-25", {}), Pays("1500", 1000 * c.leaves));
        EXPECT_THAT(run_with("2024-05-20", "2024-07-25", already_paid), Pays("1500", 1000 * c.away));
        EXPECT_THAT(run_with("2024-06-20", "2024-07-25", already_paid), Pays("1500", 1000 * c.leaves_paid));
        EXPECT_THAT(run_with("2024-05-20", "2024-06-11", already_paid), Pays("1500", 1000 * c.back_on_11));
        EXPECT_THAT(run_with("2024-05-20", "2024-06-21", already_paid), Pays("1500", 1000 * c.back_on_21));
    }
}

TEST(Restriction, AdvancesByTheDayOfTheReturn) {
    const struct {
        const char* code;
        const char* bas_pen_v;
        const char* back;
        double value;
        Fields keys{};
    } cases[] = {
        {"RTDNC", "", "2024-07-05", 1'800'000},  // plus all 15 vacation days
        {"RTDNC", "", "2024-06-28", 1'200'000},
        {"RTPNC", "", "2024-07-10", 1'200'000},  // 9 days round to no period
        {"RTPNC", "", "2024-08-29", 3'600'000},
        {"RTPNC", "S", "2024-08-16", 2'400'000},  // 15 of August's 31 days do not make it count
        {"RTPSN", "S", "2024-08-16", 3'600'000},  // not adjusted: 46 days round to two periods
        {"RTPNN", "S", "2024-08-16", 2'400'000},  // 16 days of August are left: 0.52
        {"RTPNN", "S", "2024-08-17", 3'600'000},
        {"RTPNN", "", "2024-06-28", 1'200'000, {{"Rt:PerComp", "S"}}},
        {"RTPNN", "", "2024-07-10", 2'400'000, {{"Rt:PerComp", "S"}}},  // 20 days, counted from the departure
        {"RTVSC", "", "2024-07-10", 1'200'000, {{"RT:N_Dias", 10}, {"RT:N_Veces", 3}}},
        {"RTVSC", "", "2024-07-11", 0, {{"RT:N_Dias", 10}}},
    };
    for (const auto& c : cases) {
        auto payroll =
            restricted(c.code, c.keys).set("CNM", {{"BAS_PEN_V", c.bas_pen_v}}).vacation("2024-06-20", c.back);
        EXPECT_THAT(payroll.run(), Pays("1500", c.value)) << c.code << " back on " << c.back;
    }
}

TEST(Restriction, PaysThePeriodOfAPaidDepartureOnRequest) {
    const auto run = [](const char* code, const char* leaves, const Fields& keys = {}) {
        return restricted(code, keys)
            .set("VSY", {{"S_SYS_12", "E"}})
            .set("CNM", {{"BAS_PEN_V", "S"}})
            .vacation(leaves, "2024-07-25", already_paid)
            .run();
    };
    EXPECT_THAT(run("RTDNC", "2024-06-05"), Pays("1500", 1'200'000));
    EXPECT_THAT(run("RTVNN", "2024-06-05"), PaysNothing("1500"));
    EXPECT_THAT(run("RTPNN", "2024-06-20"), Pays("1500", 1'200'000));
    EXPECT_THAT(run("RTTNP", "2024-06-20", {{"PagaSemaCaja", "S"}}), Pays("1500", 1'200'000));
    EXPECT_THAT(run("RTTNP", "2024-06-20", {{"PagaSemaCaja", "s"}}), PaysNothing("1500"));
}

TEST(Restriction, CountsTheReturnOnTheThirtyDayCalendarOnlyUnderRttnp) {
    const auto run = [](const char* code) {
        return restricted(code).period("2024", "07").vacation("2024-06-20", "2024-07-16", already_paid).run();
    };
    EXPECT_THAT(run("RTTNP"), Pays("1500", 600'000));
    EXPECT_THAT(run("RTNNP"), Pays("1500", 640'000));
}

TEST(Restriction, LeavesTheCurrentPeriodAloneWhenItSearchesTheCalendar) {
    auto payroll = restricted("RTPNC").set("CNM", {{"BAS_PEN_V", "S"}}).vacation("2024-06-20", "2024-08-10");
    payroll.set("CPR", {{"CON_PER_01", "S"}}).fixed("1600", 100).key("N_Con_Per", 1);
    EXPECT_THAT(payroll.run(), AllOf(Pays("1500", 2'400'000), Pays("1600", 100)));
}

TEST(Restriction, AddsALoansInterestUpToTheReturn) {
    const auto run = [](const char* calendar, const char* back) {
        return restricted_loan("RTPNI", {}, {{"I", 1.5}, {"CALENDAR", calendar}}).vacation("2024-06-10", back).run();
    };
    EXPECT_THAT(run("", "2024-07-16"), Pays("1500", 1'206'667));   // 10,000,000 x 1.5 % x 16 / 360
    EXPECT_THAT(run("J", "2024-07-16"), Pays("1500", 1'206'557));  // ... / 366
    EXPECT_THAT(run("", "2024-06-25"), Pays("1500", 1'200'000));

    // By whole periods, the 31 days of July, on a balance less the class's exempt part and this period's instalment.
    auto payroll = restricted_loan("RTPNI", {}, {{"I", 3.6}}).novelty("1500", 0, 1'200'000, {{"N_PRESTAMO", "P1"}});
    payroll.set("CNM", {{"BAS_PEN_V", "S"}}).set("CMP", {{"VLR_I_EXC", 1'000'000}});
    EXPECT_THAT(payroll.vacation("2024-06-10", "2024-08-10").run().values("1500"),
                ::testing::ElementsAre(1'227'900, 1'224'094));  // 0.31 % of 9,000,000, and of 7,772,100
}

TEST(RestrictionCall, HasItsShortcuts) {
    const auto away = [](const char* code, const Fields& keys) {
        return restricted(code, keys).vacation("2024-05-20", "2024-07-25", already_paid);
    };
    EXPECT_THAT(away("RTNNN", {{"Rt:RsptNRep", "s"}}).novelty("1500", 0, 70).run(), Pays("1500", 70));
    EXPECT_THAT(
        away("RTXYZ", {}).run(),
        AllOf(PaysNothing("1500"), Traces("Politica de Restricción RTXYZ No encontrada  Liquidacion Concepto 1500")));

    auto by_hours = away("RTNNN", {{"Rt:Agrup_Cpt_BH", "H"}}).grouping("H", {"1400"});
    EXPECT_THAT(by_hours.run(), PaysNothing("1500"));
    EXPECT_THAT(by_hours.concept_("1400", "LQ018", {{"PRIORIDAD", 0}}).novelty("1400", 40, 1).run(),
                Pays("1500", 200'000));
}

TEST(RestrictionCall, RestrictsEachSegmentAsIfItWereTheOnlyOne) {
    // He is back on 11 June from one vacation, and leaves on 20 June until 25 July. The concept gets its value plus
    // what each segment changes.
    const std::pair<const char*, double> cases[] = {
        {"RTNSC", 1'200'000},  // two segments leave the value alone
        {"RTNSP", 800'000},    // 20 days from the return: 400,000 less
        {"RTNSN", 0},          // the return takes the whole value off
        {"RTTNP", 1'760'000},  // 400,000 less for the return; the 24 days of July add 960,000
        {"RTPNN", 2'400'000},  // the return is paid in full, and the departure adds July
        // 400,000 less for the return; the departure's 35 days, 1,400,000, take the value's place: 200,000 more
        {"RTDNP", 1'000'000},
    };
    for (const auto& [code, value] : cases) {
        auto payroll =
            restricted(code).vacation("2024-05-20", "2024-06-11", already_paid).vacation("2024-06-20", "2024-07-25");
        EXPECT_THAT(payroll.run(), Pays("1500", value)) << code;
    }
}

}  // namespace
}  // namespace kavro::test

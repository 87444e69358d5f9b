#include "runtime/number.hpp"
#include "runtime/pictures.hpp"
#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

TEST(Rounding, GoesAsDecimalsDoWithHalvesAwayFromZero) {
    const double cases[][3] = {{1.005, 0.01, 1.01},
                               {2.675, 0.01, 2.68},
                               {-1.005, 0.01, -1.01},
                               {-2.5, 1, -3},
                               {0.5, 1, 1},
                               {1.0049, 0.01, 1},
                               {1'234'567.4999999, 1, 1'234'567},
                               {1'450, 100, 1'500},
                               {-0.4, 1, 0},
                               {1e300, 0.01, 1e300},
                               {8'191'999.995, 0.01, 8'192'000},
                               {7.3, 0, 7.3}};
    for (const auto& [amount, step, rounded] : cases) EXPECT_EQ(round_to(amount, step), rounded) << amount;
}

TEST(Truncation, IgnoresBinaryNoiseAndNeverOverflows) {
    EXPECT_EQ(truncated(0.29 * 100), 29);
    EXPECT_EQ(truncated(-7.9), -7);
    EXPECT_EQ(truncated(5e12 + 0.5), 5e12);
    EXPECT_EQ(whole(70'000.9), 70'000);
    EXPECT_EQ(whole(1e300), 1'000'000'000);
}

TEST(Text, CutsByCharactersAndIgnoresTrailingBlanks) {
    EXPECT_EQ(Text<4>{"Muñoz"}.view(), "Muño");
    EXPECT_EQ(left("ñu", 1), "ñ");
    EXPECT_EQ(left("ñu", 2), "ñu");  // three bytes, two characters
    EXPECT_EQ(after("año", 2), "o");
    EXPECT_EQ(Text<9>{"peña útil"}.upper().view(), "PEÑA ÚTIL");
    EXPECT_EQ(Text<4>{"A  "}, "A");
    EXPECT_NE(Text<4>{" A"}, "A");
    EXPECT_TRUE(Text<4>{"año "}.is("X", "AÑO"));
    EXPECT_EQ(Text<1>{"\x80\x80\x80\x80\x80\x80"}.view().size(), 4);  // not UTF-8, and still within its capacity
}

// Two texts compare by what they read, whatever a text held before, and case counts only where it is told.
TEST(Text, ComparesByWhatItReads) {
    Text<4> shortened{"ABCD"};
    shortened = "AB";
    EXPECT_EQ(shortened, Text<4>{"AB  "});
    EXPECT_NE(shortened, Text<4>{"ABC"});
    EXPECT_NE(Text<4>{"ab"}, Text<4>{"AB"});
    EXPECT_TRUE(Text<4>{"ab"}.is("AB "));
    EXPECT_TRUE(Text<4>{"ñu"}.is("Ñu"));
    EXPECT_FALSE(Text<4>{"ab"}.is("abc", "a", ""));
    EXPECT_TRUE(Text<4>{}.is(" "));
}

// A long text moves off the row and a short one back into it; either may be taken from the text itself.
TEST(Text, KeepsItsValueWhateverItHeldBefore) {
    const std::string long_name = "María José Ñáñez de la Peña y Cárdenas";
    Text<60> name{long_name};
    Text<60> copy = name;
    EXPECT_EQ(copy, long_name);
    name = copy.view().substr(7, 5);  // José, out of the copy's own bytes
    EXPECT_EQ(name, "José");
    copy = copy.view().substr(0, 6);  // out of its own block, into its row
    EXPECT_EQ(copy, "María");
    copy = Text<60>{long_name}.upper();
    EXPECT_EQ(copy, "MARÍA JOSÉ ÑÁÑEZ DE LA PEÑA Y CÁRDENAS");
    Text<60> moved = std::move(copy);
    EXPECT_EQ(moved.view().size(), long_name.size());
    EXPECT_EQ(Text<255>{std::string(300, 'x')}.view().size(), 255);
}

// A row costs what its texts hold, not their columns' widths.
TEST(Text, TakesAFewBytesOfItsRowWhateverItsWidth) {
    EXPECT_LE(sizeof(Text<255>), 24);
    EXPECT_LE(sizeof(Text<20>), 24);
    EXPECT_LE(sizeof(NvnRow), 1'024);
}

TEST(Text, SpellsANumberOrZero) {
    const std::pair<const char*, double> cases[] = {{" 12.5 ", 12.5}, {"+3", 3}, {"-0.25", -0.25}, {"60,000", 0},
                                                    {"S", 0},         {"", 0},   {"inf", 0},       {"1e999", 0}};
    for (const auto& [text, number] : cases) EXPECT_EQ(to_number(text), number) << text;
}

TEST(Day, CountsFromASundayAndRollsOver) {
    EXPECT_EQ(Day::of(1801, 1, 1).number(), 4);
    EXPECT_TRUE(date("2024-04-07").is_sunday());
    EXPECT_EQ(Day::of(2023, 2, 29), date("2023-03-01"));
    EXPECT_EQ(Day::of(2024, 0, 31), date("2023-12-31"));
    EXPECT_EQ(date("2024-02-10").last_of_month(), date("2024-02-29"));
    for (const char* text : {"2023-02-29", "30/04/2024", "2024-4-1", "2024-04-01 25:00", "2024-04-011"})
        EXPECT_FALSE(parse_iso_date(text)) << text;
}

// A stored date may come with its time, or with blanks after it.
TEST(Day, ReadsADateWithOrWithoutItsTime) {
    const std::pair<const char*, int> cases[] = {
        {"2024-04-01", 0}, {"2024-04-01  ", 0}, {"2024-04-01 08:05", 29'100}, {"2024-04-01T08:05:31.25", 29'131}};
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(parse_iso_date(text), (DateTime{date("2024-04-01"), seconds})) << text;
}

TEST(Day, CountsThirtyDaysAMonth) {
    EXPECT_EQ(commercial_days(date("2024-01-01"), date("2024-06-30")), 180);
    EXPECT_EQ(commercial_days(date("2024-01-16"), date("2024-01-31")), 16);
    EXPECT_EQ(commercial_days(date("2024-01-16"), date("2024-01-31"), MonthEnd::capped), 15);
    EXPECT_EQ(commercial_days(date("2024-02-01"), date("2024-02-29"), MonthEnd::completed), 30);
    EXPECT_EQ(commercial_difference(date("2023-04-10"), date("2024-04-10")), 360);
}

TEST(Pictures, WriteDatesTimesAndNumbers) {
    EXPECT_EQ(joined("Al ", date("2024-01-31"), ' ', 0.1 + 0.2, ' ', 1'300'000), "Al 31.01.2024 0.3 1300000");
    EXPECT_EQ(time_text(2'913'199), "08.05.31");
    EXPECT_EQ(grouped_text(-60'000, 9), "  -60,000");
}

}  // namespace
}  // namespace kavro::test

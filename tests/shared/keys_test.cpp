#include <cstdlib>

#include "shared/routine.hpp"
#include "support/payroll.hpp"

namespace {
long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace kavro::test {
namespace {

TEST(Keys, IgnoreCaseButNotBlanksAndNeverFallBack) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").keys({{"VLR_1", 12.5}, {"RevCNV ", "S"}});
    payroll.keys_by("AG", "anything", {{"Agrup", "BASICO"}}).keys_by("RS", "U1", {{"Dias", 7}});
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    EXPECT_EQ(routine.keys.number("Vlr_1"), 12.5);
    EXPECT_EQ(routine.keys.grouping(Key::named("Agrup")), "BASI");
    EXPECT_EQ(routine.keys.raw("RevCNV "), "S");
    EXPECT_EQ(routine.keys.raw("RevCNV"), "");
    EXPECT_EQ(routine.keys.by("RS", "U1").whole("Dias"), 7);
    EXPECT_EQ(routine.keys.by("RS", "U2").whole("Dias") + routine.keys.whole("Dias"), 0);
    EXPECT_EQ(routine.keys.by("RS", "U1").number("Vlr_1") + routine.keys.of("1501").number("Vlr_1"), 0);
}

TEST(Keys, AndASilentTraceAllocateNothing) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018").key("A_Rather_Long_Name", "and a long value too");
    Routine routine{payroll.context()};
    routine.tbc.concepto = "1500";

    const long before = allocations;
    const Text<20> value = routine.keys.text<20>(Key::named("A_Rather_Long_Name"));
    routine.trace(" A line that would not fit in a short string ", value, 1.5, routine.glo.f_final);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(value, "and a long value too");
}

TEST(Trace, KeepsALongTraceInOrderAndCutsItsLines) {
    auto payroll = monthly_payroll();
    Trace trace;
    for (int line = 0; line < 1000; ++line) trace.write({line, std::string(2000, 'x')});
    trace.flush(payroll.db());

    const auto lines = payroll.db().query<std::string>("SELECT NOMBRE FROM RRU");
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(std::get<0>(lines.front()), "0" + std::string(1499, 'x'));
    EXPECT_EQ(std::get<0>(lines.back()), "999" + std::string(1497, 'x'));
}

}  // namespace
}  // namespace kavro::test

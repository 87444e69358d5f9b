// Every policy and restriction, fed odd keys and odd data. Each run must end: done, or failed with a clear error.
// The choices are seeded; KAVRO_SEED tries others.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "runtime/sql/database.hpp"
#include "shared/tables/tables.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using Words = std::vector<std::string>;

// Empty, zero, negative and huge values. 1e300 is itself finite, but its product with another
// 1e300 overflows a double to infinity, and that is the one failure the test below accepts.
const Words odd_numbers{"",    "0",   "1",  "2",    "3",       "15",        "30",   "100",
                        "360", "0.5", "-1", "-400", "1300000", "999999999", "1e300"};
const Words odd_dates{"",           "1801-01-01", "2019-04-10", "2023-12-31", "2024-01-31", "2024-02-01", "2024-02-29",
                      "2024-03-01", "2024-03-15", "2024-03-31", "2024-04-01", "2024-04-16", "2024-04-30", "2024-05-20"};
// pick() draws by position, so a repeated word weighs more: "", "S" and "G" come up 2 times in 14
// each. "G", "1001" and "1500" name the grouping and concepts that OddPayroll sets up, so some odd
// codes do lead somewhere.
const Words odd_codes{"", "", "S", "S", "N", "1", "2", "01", "D", "G", "G", "1001", "1500", "??"};

// The keys that some source files read, and the codes that they know, found by their string literals.
struct Vocabulary {
    std::map<std::string, Words> keys;  // each with the codes that stand near it
    // Starts from the odd codes, so it is never empty and pick() can always draw from it.
    Words codes = odd_codes;

    void read(const std::filesystem::path& file) {
        std::ifstream source{file};
        // Points into the map, whose nodes stay in place as keys are added. It outlives the line,
        // so codes on the lines after a key still count as near it, until the next key or the end
        // of the file.
        Words* near = nullptr;
        for (std::string line; std::getline(source, line);) {
            for (std::size_t open = 0, close = 0; (open = line.find('"', open)) != std::string::npos;
                 open = close + 1) {
                if ((close = line.find('"', open + 1)) == std::string::npos) break;
                const std::string word = line.substr(open + 1, close - open - 1);
                if (word.empty() || word.size() > 20 || word.find_first_of(" /") != std::string::npos) continue;
                // A literal of 4 to 20 characters right after a parenthesis is taken for a key.
                // From text("Tipo", "S"), "Tipo" becomes a key and "S" stands near it. "Tipo"
                // itself goes into both lists too, being no longer than 12.
                if (word.size() > 3 && open > 0 && line[open - 1] == '(') near = &keys[word];
                if (word.size() > 12) continue;
                codes.push_back(word);
                if (near != nullptr && near->size() < 8) near->push_back(word);
            }
        }
    }

    // The files of one policy, and those that it may share with others.
    static Vocabulary of(const std::string& folder, const std::string& policy) {
        // The set puts the paths in order and drops those that both walks find. A directory is
        // walked in no fixed order, and without the sorting the same seed would pick other words.
        // The paths are relative, so the test must run from the directory that holds src.
        std::set<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator{folder}) files.insert(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator{"src/policies"}) files.insert(entry.path());
        Vocabulary vocabulary;
        for (const std::string path : files) {
            // Leaves out the files of other policies, except those under /lq074, which are read
            // for all. For a restriction the policy is empty and "/" is found in each path, so
            // nothing is left out.
            const bool of_another = contains(path, "/lq") && !contains(path, "/" + policy) && !contains(path, "/lq074");
            if (!of_another && std::filesystem::is_regular_file(path)) vocabulary.read(path);
        }
        return vocabulary;
    }
};

// One random payroll, built once and then run several times with new settings for concept 1500.
// The employees, their history and the odd rows stay from round to round, and the random sequence
// runs on, so a late round can be repeated only by running those before it.
class OddPayroll {
public:
    OddPayroll(const Vocabulary& vocabulary, unsigned seed) : vocabulary_{vocabulary}, random_{seed} {
        payroll_.period("2024", pick({"02", "03", "04", "04"})).concept_("1001", "LQ001").concept_("1500", "LQ018");
        payroll_.grouping("G", {"1001", "1500"}).parameter("Liq:ValidaCpTSS", "NONE");
        for (const char* code : {"E2", "E3", "E4"}) add_employee(code);
        for (const char* table :
             {"TIM", "TIM", "TAG", "CMP", "CHE", "SER", "JOR", "PRF", "CTB", "OSA", "EMPB", "TCOT", "LIB"})
            add_odd_row(table);
        // Unlike the odd TIM rows, this one is always added. Of the odd numbers only 1e300 lies
        // above its limit of 1e12.
        payroll_.row(
            "TIM", {{"CLASE_TIMP", "1"}, {"LIMITE_SUP", 1e12}, {"VAR_IMP_01", pick(odd_numbers)}, {"VAR_IMP_02", 10}});
        if (chance(15)) payroll_.set("TNM", {{pick({"HRS_DIA", "DIAS_P", "HORS_POR_MES"}), pick({"0", "1", "-8"})}});
        if (chance(30)) payroll_.set("NOM", {{"CALENDARIO", ""}});
        if (chance(30))
            payroll_.set(
                "CNM", {{"BAS_PEN_V", "S"}, {"PRIM_VAC", 15}, {"TP_PRIM", pick({"V", "P", "D"})}, {"CLASE_ANTG", "1"}});
    }

    Result run_with_odd_keys(std::string_view policy, std::string_view restriction) {
        // Concept 1500 is made anew with this round's policy, and the rows of CVR from the round
        // before are cleared so that they do not pile up.
        payroll_.sql("DELETE FROM CVR; DELETE FROM CPT WHERE CONCEPTO = '1500'");
        payroll_.concept_("1500", policy,
                          {{"POL_RESTRIC", restriction},
                           {"TIPO", pick({"1", "2"})},
                           {"VALOR", pick(odd_numbers)},
                           {"FACTOR", pick(odd_numbers)},
                           {"TIEMPO", pick(odd_numbers)},
                           {"TABLA", "1"},
                           {"ASOCIACION", "1"},
                           {"MOD_PREST", pick({"", "S"})}});
        // Between 5 and 49 percent, drawn once a round: some rounds set hardly any keys, others
        // about half of them.
        const int share = 5 + static_cast<int>(random_() % 45);
        for (const auto& [key, near] : vocabulary_.keys) {
            const bool is_grouping = contains(upper(key), "AGR");
            // N_Con_Per has to pass a second draw: at a share of 40 it is set in about 12 rounds
            // of 100.
            if (!chance(is_grouping ? 60 : share) || (key == "N_Con_Per" && chance(70))) continue;
            // For a key with codes near it, about 35% of the values are odd numbers, 20% come from
            // all the codes and 45% from its own. The check for an empty list also keeps pick()
            // from dividing by zero.
            const Words& values = chance(35) ? odd_numbers : near.empty() || chance(30) ? vocabulary_.codes : near;
            // Four grouping keys in five name "G", the grouping that exists, so that most runs get
            // past looking it up.
            payroll_.key(key, is_grouping && chance(80) ? "G" : pick(values));
        }
        return payroll_.run();
    }

private:
    // The remainder is taken by hand: mt19937 gives the same numbers everywhere, while the
    // standard distributions may differ between libraries. chance(30) holds for the remainders 0
    // to 29.
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    // The list must not be empty.
    std::string pick(const Words& words) { return words[random_() % words.size()]; }

    void add_employee(std::string_view code) {
        payroll_.employee(code)
            .paid("1001", "2024-01-31", 2'400'000, 240)
            .paid("1500", pick({"2024-03-31", "2024-04-10"}), 100'000, 8);
        if (chance(30)) payroll_.salary(to_number(pick(odd_numbers)));
        if (chance(30)) payroll_.raise(pick(odd_dates), 3'000'000);
        for (const char* column : {"F_ANTIGUEDAD", "F_RETIRO", "F_VCMT_CONTR", "F_ULT_SALAR"}) {
            if (chance(20)) payroll_.set("EMP", {{column, pick(odd_dates)}});
        }
        payroll_.set("EMP",
                     {{"IND_P_LIQ", pick({"", "1"})}, {"PROCEDIMTO", pick({"1", "2"})}, {"JORNADA", pick({"", "1"})}});
        // The draw is made before each row, so an employee has no vacations 35% of the time and
        // all three about 27%.
        for (int number = 1; number <= 3 && chance(65); ++number) {
            payroll_.row("VAC", {{"CNS", number},
                                 {"ESTADO", pick({"1", "1", "2", "3"})},
                                 {"F_SAL_R", pick(odd_dates)},
                                 {"F_REG_R", pick(odd_dates)},
                                 {"F_SAL_P", pick(odd_dates)},
                                 {"DIAS_VAC", pick(odd_numbers)},
                                 {"DIAS_DIN", pick(odd_numbers)},
                                 {"IND_DINERO", pick({"", "1"})}});
        }
        // Any number of novelties, usually few: none 55% of the time, three or more about 9%.
        while (chance(45)) {
            payroll_.novelty(
                "1500", to_number(pick(odd_numbers)), to_number(pick(odd_numbers)),
                {{"OPERACION", pick({"", "2", "3"})}, {"F_NOVEDAD", pick(odd_dates)}, {"N_PRESTAMO", pick({"", "1"})}});
        }
        payroll_.row("ASE", {{"CONCEPTO", "1500"},
                             {"ASOCIACION", "1"},
                             {"PORCENT", pick(odd_numbers)},
                             {"VR_FIJO", pick(odd_numbers)}});
        payroll_.row("ESE", {{"SERVICIO", "1"}, {"EMP_SS", "1"}});
        for (const char* table : {"APE", "INE", "EMR", "REE", "AHE", "EMV", "EBE", "MSP", "EMPC", "ECS", "AXE", "DTRV"})
            add_odd_row(table);
    }

    // Fills a row from the table's own column definitions, so a new column gets odd data with no
    // change here. The name must be one of all_tables(), as what find returns is dereferenced at
    // once.
    void add_odd_row(std::string_view name) {
        const Table& table = **std::ranges::find(all_tables(), name, &Table::name);
        Fields fields;
        for (const Column& column : table.columns()) {
            // EMPLEADO is left out, so no row is given an odd owner.
            if (column.kind == ColumnKind::serial || column.name() == "EMPLEADO") continue;
            const bool is_date = column.kind == ColumnKind::date || column.kind == ColumnKind::date_time;
            const bool is_text = column.kind == ColumnKind::text;
            // Half of the text values are "1", the same code that concept 1500 has in TABLA and
            // ASOCIACION and that ESE has in SERVICIO. Rows drawn apart can then match each other
            // instead of being passed over.
            const std::string value = is_date ? pick(odd_dates)
                                    : is_text ? (chance(50) ? "1" : pick(odd_codes))
                                              : pick(odd_numbers);
            // A code wider than its column stops the run as it is read; the odd ones are cut, to reach the policies.
            fields.emplace_back(column.name(), column.is_code ? left(value, column.width) : value);
        }
        try {
            if (chance(70)) payroll_.row(name, fields);
        } catch (const SqlFailure&) {
            return;  // its key is taken
        }
    }

    // Held by reference: the vocabulary must outlive the payroll.
    const Vocabulary& vocabulary_;
    std::mt19937 random_;
    // Its initializer already draws from random_, and members are initialized in the order they
    // are declared, so it must stay below random_.
    Payroll payroll_ = chance(50) ? monthly_payroll() : fortnightly_payroll();
};

// What one test case runs: the code, the folder whose sources give its vocabulary, and the name
// that tells its files from those of other policies, empty for a restriction.
struct Target {
    const char* code;
    const char* folder;
    const char* function;
};

// GoogleTest names each case by what this prints, so the codes must be unique and hold only
// letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, const Target& target) { return out << target.code; }

// Each list is included with its macro defined to yield one entry, so a policy or restriction
// added to a list is tested without a change here.
constexpr Target targets[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, "src/policies/" #family, #function},
#include "policies/policy_list.inc"
#define KAVRO_RESTRICTION(CODE, ...) {#CODE, "src/restriction", ""},
#include "restriction/restriction_list.inc"
};

class BadConfiguration : public ::testing::TestWithParam<Target> {};

TEST_P(BadConfiguration, EndsTheRunDoneOrWithAClearError) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server refuses some of the odd data itself";
    const Target target = GetParam();
    // A restriction cannot run by itself: it goes in POL_RESTRIC of a concept with policy LQ018.
    const bool is_restriction = std::string_view{target.code}.starts_with("RT");
    const Vocabulary vocabulary =
        Vocabulary::of(target.code[0] == 'R' ? "src/restriction" : target.folder, target.function);
    const char* const first_seed = std::getenv("KAVRO_SEED");
    // Four payrolls of ten rounds make 40 runs for a policy or RTGEN; any other restriction gets
    // 10.
    const int payrolls = is_restriction && target.code != std::string_view{"RTGEN"} ? 1 : 4;

    for (int number = 0; number < payrolls; ++number) {
        // KAVRO_SEED=2 gives the seeds 2000 to 2003, and none gives 0 to 3, so different values
        // never share a payroll. Text that is not a number counts as 0.
        const auto seed = static_cast<unsigned>(1000 * (first_seed != nullptr ? std::atoi(first_seed) : 0) + number);
        // The hash of the code gives each target its own sequence. The arithmetic is unsigned, so
        // it wraps around without harm.
        OddPayroll payroll{vocabulary, seed * 131 + static_cast<unsigned>(Key::named(target.code).hash())};
        for (int round = 0; round < 10; ++round) {
            const Result result = is_restriction ? payroll.run_with_odd_keys("LQ018", target.code)
                                                 : payroll.run_with_odd_keys(target.code, "");
            if (result.ending == run::Ending::done) continue;
            // An expectation, not an assertion: the rounds after a wrong ending still run, and the
            // message says which payroll and round to look at.
            EXPECT_THAT(result, Fails("finite")) << "payroll " << number << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Every, BadConfiguration, ::testing::ValuesIn(targets), ::testing::PrintToStringParamName());

}  // namespace
}  // namespace kavro::test

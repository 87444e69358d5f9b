// The main path of every base method, on the totals of formula_payroll.hpp.

#include <set>

#include "formula_payroll.hpp"

namespace kavro::test {
namespace {

// One row per method: the code that goes into TpBase, the keys the method needs besides it, and
// the value and hours that concept 1500 must then show. A new method needs a row here, and the
// expected count in EachCodeReachesItsOwn goes up with it.
struct Case {
    const char* code;
    Fields keys;
    double value;
    // A row that gives no hours still compares them, because the test passes hours(0) to the
    // matcher. L, for instance, must pay 800,000 with no hours, while A pays the same value with
    // 48.
    double hours = 0;
    // Runs on the payroll before the formula is added to it, for the rows that need data and not
    // only keys. It is a plain function pointer, so the lambdas given here cannot capture
    // anything.
    void (*prepare)(Payroll&) = nullptr;
};

std::vector<Case> cases() {
    // This and the next line name the same grouping, PAG, under two different keys. Which of the
    // two a row takes is part of what it checks, so they are not interchangeable.
    const Field payments{"CptoPago", "PAG"};
    const Field on_payments{"Agrup_Cpt_AC", "PAG"};
    const Field on_percentage{"Agrup_Cpt_AC", "PCT"};
    const Field table{"TABLAIMP", "T1"};
    const Field seniority{"TablaAntg", "A1"};
    const Field own_hours{"RespetarNVN", "L"};  // the concept itself has 6 reported hours
    const Field association{"Asociacion", "FE"};
    const Field membership{"CptAsociacion", "2200"};
    // Many values are left as the sum that gives them: AJS is 720,000 - 150,000 = 570,000 and HS
    // is 184 x 10,000 x 1.5 = 2,760,000. A quotient that is not whole needs a floating operand, as
    // in 800,000 / 6.0, since integer division would drop the fraction before the value became a
    // double.
    return {
        {"L", {}, 800'000},
        {"N", {}, 1'000'000},
        {"NH", {}, 10, 10},
        {"DL", {{"DiasLab", "H"}, {"NDiasLab", 7.9}}, 7},  // 1 to 8 April, less a Sunday
        {"A", {{"TopeHoras", 48}}, 800'000, 48},
        {"NB", {}, 100'000},
        {"NH1", {}, 100'000, 10},
        {"HS", {}, 184 * 10'000 * 1.5, 184},
        {"HB", {}, 480'000, 48},
        {"NL", {}, 200'000},

        {"PD", {on_percentage, payments}, 12'500},
        {"VFN", {{"ValorFijo", 2'500'000}, payments}, 150'000},
        {"DA", {payments}, 900'000},
        {"PP", {{"FACTOR", 19'200}}, 125'000},

        {"AUXC", {{"HrsFijo", 12}, {"VlrFijo", 1'000}, {"DiasLab", "H"}}, 12'000 * 26 / 30, 10},
        {"NV", {{"VlrFijo", 500}}, 24'000, 48},
        {"NVF", {{"VlrFijo", 2'400}, {"Tipo_Sal", "P"}}, 480, 48},
        {"THN", {table}, 25'000, 2.5},

        {"COML", {{"Agrup_PromHrs", "PAG"}, {"Agrup_PromVlr", "PAG"}, {"HrsLiq", 6}}, 75'000, 6},
        {"INCE", {{"Agrup_Cpt_BH", "AC"}, {"Agrup_Cpt_AH", "PAG"}}, 800'000 / 6.0},
        {"AJB", {}, 1'300'000},
        {"AJS", {on_payments, {"Agrup_Cpt_BH", "AC"}}, 720'000 - 150'000},

        {"PH", {{"HrsProp", 12}, {"AgrupHrsDed", "AC"}}, 28'500, 1.9},
        {"DPR", {{"AgrupHrsPag", "PAG"}, {"AgrupVlrPag", "PAG"}}, 600'000, 48},
        {"NLC", {{"Agrup_Cpt_BH", "PAG"}, {"PagoMes", "S"}}, 40'000, 12},

        {"T", {table}, 1'800, 48},
        {"PT", {table, {"FACTOR", 100'000}, {"RevDTRV", "S"}, {"INDICE", "CCOSTO"}, {"INDDATO1", "CC1"}}, 216'000},
        {"TH", {table, own_hours, {"AgrNvnAj", "PCT"}}, 6 * 2.5 + 12.5, 6},
        {"THM", {table}, 9'000, 120},
        {"TS", {table}, 90'000},
        {"VT", {table, own_hours}, 9'000, 0},  // the grouping's value is no number of hours
        {"SPT", {table, payments}, 120'000, 10},
        {"SV", {table, payments, {"PorcSal", 75}}, 180'000 - 150'000},

        {"VE", {{"VarEMV", "DESDE"}, {"TopeAno", 2}, {"TpCtrol", "A"}, {"Fact_Base", 2'500}}, 200'000},
        {"EMV", {{"VarEMV", "NIVEL"}}, 1'500'000},
        {"TIMP", {table, {"VarEMV", "NIVEL"}, {"NroVarTim", 2}, {"Agrup_Cpt_AC", ""}}, 260},
        {"TIM2", {table, {"VarEMV", "NIVEL"}, {"VarEMV2", "NIVEL"}}, 40},

        {"TIC", {{"TABLAIMP", "T2"}}, 960'000},
        {"FLEX",
         {},
         200'000,
         0,
         [](Payroll& p) {
             // FLEX has an empty key list but depends on this HSL row.
             // PayNothingWithoutTheirOwnKeys does not call prepare, so FLEX is expected to pay
             // nothing there and stays out of need_none.
             p.set("HSL", {{"TPSALARIO", "F"}, {"PORCDESAL", 20}});
         }},
        {"FLE", {association, membership}, 450'000},
        {"IBCM", {on_payments, {"Agrup_Cpt_BH", "AC"}}, 600'000},
        {"DIFM", {}, 800'000 - 3 * 47'065},

        {"TAG", {seniority}, 60'000},
        {"BDM", {seniority}, (2'400'000 + 600'000) / 30 * 6},
        {"FOMR", {seniority, {"Agrup_Cpt_AC", ""}}, 144'000},

        {"AJ", {payments}, 150'000},
        {"LA", {payments}, 850'000},
        {"MA", {on_percentage, payments}, 200'000},
        {"AF", {payments, {"F_IniAcu", day_number("2024-01-01")}, {"F_FinAcu", day_number("2024-03-31")}}, 270'000},
        {"MAN", {payments}, 800'000},
        {"AJH", {}, 31 * 80'000 - 1'500'000},
        {"APA", {payments}, 2'800'000, 0, [](Payroll& p) { p.novelty("1900", 0, 2'000'000); }},
        {"VF", {{"ValorFijo", 55'000'000}}, 250'000},

        {"DED", {{"Agrup_Cpt_DED", "PAG"}, {"PorcDed", 10}}, 110'000},
        {"BONO", {{"Agrup_Cpt_BON", "PAG"}, {"TopeSal", 4'000'000}, {"TopeBon", 100'000}}, 50'000},
        {"EXCE", {{"Agrup_Cpt_DED", "PAG"}, {"PorcExc", 25}, {"TopeExc", 1'000'000}}, 237'500},

        {"NET", {{"Agrup_Cpt_AC", ""}}, 900'000},
        {"SEG",
         {on_payments},
         104'000 - 10'000 - 50'000,
         0,
         [](Payroll& p) { p.deduction("2100", "LQ018").informed("2100", 0, 890'000); }},
        {"NE", {payments}, 700'000},
        {"FI", {{"Liq:PorcIgual", "IGUAL"}}, 840'000},

        {"DAN", {{"Agrup_Cpt_AN", "PAG"}}, 420'000},
        {"CANT", {{"Agrup_Cpt_AN", "PAG"}, {"Agrup_Cpt_DED", "PAG"}}, 100'000},
        {"AJUC", {on_payments, {"CptoPago", "AC"}}, 1'300'000 - 150'000},
        {"RETR", {{"Agrup_Cpt_AC", ""}}, 105 * 20'000, 0, [](Payroll& p) { p.raise("2024-04-16", 3'000'000); }},

        {"DB", {{"ValorMin", 90'000'000}, {"DiasLab", "H"}}, 900'000 * 26 / 30},
        {"DBO", {{"ValorMin", 50'000'000}, payments, {"OtroCpt", "1500"}}, 350'000},
        {"AMD", {payments}, 2'250'000},
        {"COM", {{"FACTOR", 800}, {"TiposdeDias", "H"}}, 720'000.0 * 32 / 208, 72.0 * 32 / 208},
        {"BM", {}, 1'100'000},
        {"SALP", {own_hours, {"Dias_Acu", 30}, {"F_FinAcu", day_number("2024-03-31")}}, 6 * 6'250, 6},
        {"CES", {payments, {"CptoNoGrav", "1501"}, {"TABLAIMP", "T2"}, {"Dias_Acu", 30}}, 40'000},
        {"AJM", {on_payments, {"Agrup_Cpt_BH", "AC"}}, 390'000 - 150'000},
        {"SPC", {{"Agrup_Cpt_BH", "AC"}}, 3'000'000},

        {"NS", {on_payments, {"CptoPago", "AC"}, {"AgrupPaga", "PAG"}}, 1'100'000 - 500'000 - 50'000},
        {"BNS", {on_payments, {"Agrup_Cpt_NS", "AC"}, {"PorcNS", 5'000}}, 1'100'000 - 625'000},
        {"DIF", {payments}, 950'000},

        {"RET", {{"Agrup_Cpt_AC", "ALL"}}, 800'000},
        {"RETA", {{"Agrup_Cpt_Min", "PAG"}, {"Agrup_Cpt_Pag", "PAG"}}, 1'050'000},
        {"RETP", {{"Agrup_Cpt_Tra", "ALL"}, {"Agrup_Cpt_Min", "PAG"}}, 900'000},
        {"RETF", {{"Agrup_Cpt_Min", "PAG"}, {"Agrup_Cpt_PagT", "ALL"}, {"Agrup_Cpt_PagM", "PCT"}}, 750'000},

        {"FOME", {on_percentage, association, membership}, 30'025},
        {"FOMF", {on_percentage, association, membership}, 30'006.25},
        {"FOMM", {on_payments}, 100'000},
        {"ASOC", {association, membership}, 1'060'000},
        {"AUXI", {}, 800'000},
    };
}

// Adds to the known totals the rows that the keys in cases() point to: VarEMV and Liq:PorcIgual
// name a VARIABLE_ of EMV, Asociacion and CptAsociacion together name the ASE row, and TablaAntg
// names the class in TAG. Renaming a value on one side only breaks the link.
Payroll with_every_table() {
    Payroll payroll = known_totals();
    // DATO holds a day number in this row, a decimal in the next and an amount in the third, so
    // its meaning depends on the method that reads the variable.
    payroll.row("EMV", {{"VARIABLE_", "DESDE"}, {"DATO", day_number("2023-03-10")}});
    payroll.row("EMV", {{"VARIABLE_", "NIVEL"}, {"DATO", "1.5"}});
    payroll.row("EMV", {{"VARIABLE_", "IGUAL"}, {"DATO", "1050000"}});
    payroll.row("ASE", {{"ASOCIACION", "FE"}, {"CONCEPTO", "2200"}, {"PORCENT", 36}, {"VR_FIJO", 60'000}});
    return payroll.row(
        "TAG", {{"CLASE_ANTG", "A1"}, {"LIMITE_INF", 4}, {"LIMITE_SUP", 9}, {"VAR_ANTG_01", 6}, {"TP_PRIM", "M"}});
}

TEST(FormulaMethods, EachCodeReachesItsOwn) {
    // Collects distinct codes, so a row that repeats a code cannot make up for one that is absent.
    std::set<std::string> codes;
    for (const Case& c : cases()) {
        // Each case gets its own payroll, because prepare, the keys and the novelty all change it
        // and would otherwise reach the cases that follow.
        Payroll payroll = with_every_table();
        if (c.prepare != nullptr) c.prepare(payroll);
        // All cases report 6 hours for the concept, not just those with own_hours. The others
        // thereby show that the report does not replace the method's own result: A still has 48
        // hours, whereas TH with own_hours has 6 and pays 6 x 2.5 + 12.5 = 27.5.
        const Result result = formula(payroll, c.code, c.keys).novelty("1500", 6, 0).run();
        EXPECT_THAT(result, Pays("1500", c.value, hours(c.hours))) << c.code;
        codes.insert(c.code);
    }
    EXPECT_EQ(codes.size(), 85U);
}

// No row of cases() expects 300,000, so this value can be told apart from that of a method reached
// by mistake. The lower-case nh1 must give the 100,000 that NH1 gives in the table.
TEST(FormulaMethods, AnUnknownCodeTakesTheHistoryOfThePeriodAndCaseDoesNotCount) {
    EXPECT_THAT(formula("").run(), Pays("1500", 300'000));
    EXPECT_THAT(formula("ZZZZ").run(), Pays("1500", 300'000));
    EXPECT_THAT(formula("nh1").run(), Pays("1500", 100'000));
}

TEST(FormulaMethods, PayNothingWithoutTheirOwnKeys) {
    // These codes are skipped, not asserted to pay. The list is not the same as the rows with
    // empty keys: A, NET and DB, among others, have keys in cases() and are still exempt.
    const std::set<std::string_view> need_none{"L",   "N",  "NH",  "A",    "NB",  "NH1",  "HS",
                                               "HB",  "NL", "AJB", "DIFM", "AJH", "NET",  "DB",
                                               "AMD", "BM", "AJM", "FOME", "RET", "FOMM", "AUXI"};
    // One payroll serves all the codes here, since only TpBase changes between runs and the keys
    // of the cases are never applied.
    Payroll payroll = formula(with_every_table(), "");
    for (const Case& c : cases()) {
        // The set holds string views, so the code is compared by its characters and not by its
        // pointer.
        if (need_none.contains(c.code)) continue;
        EXPECT_THAT(payroll.key("TpBase", c.code).run(), PaysNothing("1500")) << c.code;
    }
}

}  // namespace
}  // namespace kavro::test

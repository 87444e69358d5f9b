/*
 * Gathers the concept keys that describe an average salary into one AverageKeys. Both public
 * functions start from common_keys and then fill the fields whose key names or scales differ
 * between the two groups of policies. Callers therefore get the same fields in the same units,
 * whichever group they belong to.
 */
#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/keys.hpp"

// The average_salary list has the keys of both functions, and the policies that call them join it
// to their own lists.
KAVRO_KEYS_READ_HERE(average_salary);

namespace kavro::vacation {
namespace {

AverageKeys common_keys(const Routine& policy) {
    // Everything here comes from a key except cptpag, which is the number of the policy's own
    // concept.
    const Keys& keys = policy.keys;
    return {.tipo_sal = keys.text<1>("Tipo_Sal"),
            .clasesal = keys.text<1>("ClaseSal"),
            .diasmenos = keys.whole("DiasMenos"),
            .tipdmenos = keys.text<1>("TipDMenos"),
            .agrup_cpt_bsv = keys.grouping("Agrup_Cpt_BsV"),
            .diasbsv = keys.whole("DiasBsV"),
            .ext_agrup = keys.grouping("Ext_Agrup"),
            .extf_fin = Day{keys.whole("ExtF_fin")},
            .ext_dias = keys.whole("Ext_dias"),
            .ext_div = keys.number("Ext_Div"),
            .vlrsub = keys.number("VlrSub"),
            .var_topsub = keys.whole("Var_TopSub"),
            .cptpag = policy.tbc.concepto,
            .debug = keys.whole("Debug"),
            .tipo_prom = keys.text<4>("Tipo_Prom"),
            .tipproy = keys.text<1>("tipProy"),
            .diaspry = keys.whole("DiasPry"),
            .agrup_cpt_pry = keys.grouping("Agrup_Cpt_Pry"),
            .ext_aplic = keys.text<1>("Ext_APlic"),
            .ext_fte = keys.text<1>("Ext_Fte")};
}

}  // namespace

AverageKeys average_keys_in_percent(const Routine& policy) {
    const Keys& keys = policy.keys;
    AverageKeys average = common_keys(policy);
    average.agrup_cpt_ba = keys.grouping("Agrup_Cpt_BA");
    average.agrup_cpt_bh = keys.grouping("Agrup_Cpt_BH");
    average.diaschgsal = keys.whole("DiasChgSal");
    average.factor_bsv = keys.number("Factor_BsV");
    // An entry of 40 becomes 0.4.
    average.por_exceso = keys.number("Por_Exceso") / 100;
    average.vlr_exceso = keys.number("Vlr_Exceso");
    return average;
}

AverageKeys average_keys_in_basis_points(const Routine& policy) {
    const Keys& keys = policy.keys;
    AverageKeys average = common_keys(policy);
    average.agrup_cpt_ba = keys.grouping("Agrup_Cpt_AC");
    average.agrup_cpt_bh = keys.grouping("Agrup_Cpt_AH");
    // Here 4000 becomes 0.4 and a Factor_BsV of 10000 becomes 1. DiasChgSal and Vlr_Exceso are not
    // read for this group, so their fields keep their defaults.
    average.factor_bsv = keys.number("Factor_BsV") / 10'000;
    average.por_exceso = keys.number("Por_Exceso") / 10'000;
    return average;
}

}  // namespace kavro::vacation

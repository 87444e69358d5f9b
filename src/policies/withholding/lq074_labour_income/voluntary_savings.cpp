// Voluntary contributions count up to a share of the income, and then up to a cap in UVT. There are two kinds: savings
// for a pension or a house ("APV y AFC"), and extra contributions to the mandatory pension fund ("APV Obl").

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/withholding.hpp"

namespace kavro::withholding {
namespace {

// Contributions that were reversed deduct nothing.
double compar_tope(double amount, double limit) { return amount <= 0 ? 0 : std::min(amount, limit); }

}  // namespace

double Withholding::share_limit(double percentage) const {
    const Text<4> baslimapor = keys.text<4>("BasLimApor");
    double limited = income.limit_base;
    if (baslimapor.is("O")) limited = income.ordinary;
    if (baslimapor.is("D")) limited = income.ordinary + income.over;
    if (baslimapor.is("N")) limited = income.ordinary + income.extralegal;
    return percentage / 100 * limited;
}

double Withholding::savings_limit() const {
    return share_limit(positive_or(keys.text<4>("TpprcObl").is("S") ? ctx.prf.prc_ded : ctx.prf.prc_obl, 100));
}

// TopOblPr keeps the first grouping of savings for one procedure.
void Withholding::apply_topoblpr() {
    const Text<1> procedure = keys.text<1>("TopOblPr");
    if (procedure == (by_table() ? "2" : "1")) groupings.ded_top = {};
}

Cap Withholding::savings_cap(double cap, bool yearly, Key applied_grouping) const {
    return yearly ? left_of_year(cap, applied_grouping) : Cap{proyecta_tope_dep(proyecta_tope(cap))};
}

// Caps and posts the savings, and gives what is deducted.
double Withholding::topededucciones(double amount, bool yearly) {
    const double a_year = statute::savings_a_year(glo.f_final);
    const double monthly = tipded == "P" ? a_year / 12 : statute::savings_a_month(glo.f_final);
    const Cap cap = savings_cap(uvt_cap("TopDed", yearly ? a_year : monthly), yearly, "Agrup_Cpt_Ded");
    savings.cap = cap.amount;
    savings.applied = std::min(compar_tope(amount, savings_limit()), cap.amount);
    post_auxiliary(keys.text<4>("Grab_Ded"), deduction, savings.applied - cap.posted_in_month);
    return savings.applied;
}

// The same for the contributions to the mandatory fund.
void RecordedWithholding::topededuccionesapv(double amount, bool yearly) {
    const double limit =
        share_limit(positive_or(keys.number("Prc_APV"), statute::pension_contributions_percentage(glo.f_final)));
    const double a_year = statute::pension_contributions_a_year(glo.f_final);
    const double full = uvt_cap("TopDedAPV", yearly ? a_year : a_year / 12);
    const Cap cap = savings_cap(full, yearly, "Agrup_Cpt_DedAPV");
    apv.cap = cap.amount;
    apv.applied = std::min(compar_tope(amount, limit), cap.amount);
    post_auxiliary(keys.text<4>("Grab_DedAPV"), deduction, apv.applied - cap.posted_in_month);
}

}  // namespace kavro::withholding

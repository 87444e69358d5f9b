// From the income to the period's withholding. An excess already withheld is not given back.

#include <algorithm>

#include "policies/withholding/lq74p_annualised/annualised.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {
namespace {

constexpr int payments_a_year = 13;
constexpr double thirteenth_month_parts = 3;

}  // namespace

Calculation AnnualisedWithholding::calculation_of(const Text<3>& tipcalc) {
    if (tipcalc.is("M")) return Calculation::months;
    if (tipcalc.is("E")) return Calculation::monthly_table;
    if (tipcalc.is("E1")) return Calculation::yearly_table;
    if (tipcalc.is("C")) return Calculation::credits;
    return Calculation::annual;
}

void AnnualisedWithholding::run() {
    if (!start_from_reported()) liquidar();
    add_informed();
    if (glo.w_vlr_liq > 0 && passes_restriction() && glo.w_vlr_liq > 0) vosk::o_mvtliq(ctx);
}

void AnnualisedWithholding::liquidar() {
    if ((calculation != Calculation::monthly_table && emp.procedimto != "3") || !is_due()) return;
    count_days();
    const double income = total_income();
    const double deductions = deducciones(income);
    const double base = calculation == Calculation::credits ? income : income - deductions - utilidades();
    trace(" WDevTot$ ", income, " Deduccion$ ", deductions, " BaseGrv$ ", base);
    if (base > 0) retencion(base, deductions);
}

double AnnualisedWithholding::deducciones(double income) const {
    if (calculation == Calculation::monthly_table) return vosk::o_baselq(ctx, keys.text<20>("Deducbasica"));
    if (calculation == Calculation::yearly_table) {
        return std::max(vosk::leervrbtrb(ctx, keys.whole("PRF:Vrb_GastPer")), 0.0);
    }
    const double education = income * (keys.number("FactorEdu") / 10'000);
    return keys.number("Deducbasica") + education + family_deductions();
}

// A worker variable of dependents replaces the number in the employee's record.
double AnnualisedWithholding::family_deductions() const {
    const int variable = keys.whole("PRF:Vrb_Depen");
    const double dependents = variable > 0 ? vosk::leervrbtrb(ctx, variable) : emp.p_cargo;
    const double spouse = vosk::leervrbtrb(ctx, keys.whole("PRF:Vrb_Cony"));
    return std::max(dependents, 0.0) * keys.number("TarifaDEE") + std::max(spouse, 0.0) * keys.number("TarifaCONY");
}

// The withholding already made.
double AnnualisedWithholding::pagos() const { return paid_between(keys.grouping("Agrup_Cpt_RT"), dates_so_far()); }

// Each kind of calculation reads the table's columns in its own way.
void AnnualisedWithholding::retencion(double base, double deductions) {
    const TimRow* row = vosk::o_tabimp(ctx, keys.text<5>("TipoImp"), base);
    if (row == nullptr) return;

    const double excess = base - row->limite_inf;
    switch (calculation) {
        case Calculation::monthly_table: glo.w_vlr_liq = excess * row->var_imp_02 + row->var_imp_01; break;
        case Calculation::yearly_table:
            glo.w_vlr_liq = divide(excess * row->var_imp_02 + row->var_imp_01, periods_in(days_paid + days_to_come));
            break;
        case Calculation::credits:
            glo.w_vlr_liq =
                excess * row->var_imp_02 / 100 + row->var_imp_03 - std::max(deductions, 0.0) - std::max(pagos(), 0.0);
            break;
        case Calculation::annual:
        case Calculation::months: ret_panama(*row, base); break;
    }
}

// The row has a rate in hundredths of a percent, the amount from which it applies, and a fixed tax in hundredths.
void AnnualisedWithholding::ret_panama(const TimRow& row, double base) {
    const double year_tax = (base - row.var_imp_02) * (row.var_imp_01 / 100) / 100 + row.var_imp_03 / 100;
    const double withheld = pagos();
    trace(" LOC:VALORRFTE ", year_tax, " wDedRtf$ ", withheld);

    glo.w_vlr_liq = (year_tax - withheld) / payments_left();
    glo.mlqbase = base;
    if (keys.text<4>("MnjRftexiii").is("S")) {
        glo.w_vlr_liq /= positive_or(keys.number("DivRftexiii"), thirteenth_month_parts);
    }
}

// By default it is the payments of a whole year, in every period; DivMeses can make it this one and those to come.
double AnnualisedWithholding::payments_left() const {
    if (calculation == Calculation::months) return positive_or(keys.whole("NroMeses"), 1);
    if (keys.text<4>("DivMeses").is("", "S")) return positive_or(keys.whole("NroMeses"), payments_a_year);
    return positive_or(periods_in(days_to_come), 1) + 1;
}

void lq74p(Context& ctx) { AnnualisedWithholding{ctx}.run(); }

}  // namespace kavro::withholding

// From the base to the tax: by the table (procedure 1) or by the employee's percentage (procedure 2).

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::withholding {

bool Withholding::by_table() const { return emp.procedimto == "1"; }
bool Withholding::by_percentage() const { return emp.procedimto == "2"; }
bool Withholding::lacks_percentage() const { return by_percentage() && emp.porc_rfte <= 0; }

// With Pm1Ps3 "O", the first month is taxed at the rate of a whole one.
bool Withholding::hired_in_month() const { return pm1ps3.is("O") && Span{glo.f_i, glo.f_f}.holds(emp.f_antiguedad); }

// Whether the rate of a period that leaves the month open is looked up on a whole month.
bool Withholding::projects_open_month() const {
    return projects_short_period() || (tnm.dias_p < 30 && keys.text<4>("ProyBasTab").is("S"));
}

// MnjHrsPag projects by the hours really paid instead: "S" when they fall short of the month's, "VM" when they differ.
double Withholding::table_base_by_hours_paid(double table_base) const {
    if (glo.w_vac != VacationState::none || month.hours_paid <= 0) return table_base;
    const Text<4> mnjhrspag = keys.text<4>("MnjHrsPag");
    const bool project = (mnjhrspag.is("S") && month.hours_paid < month.hours)
                      || (mnjhrspag.is("VM") && month.hours_paid != month.hours);
    return project ? base / month.hours_paid * tnm.hors_por_mes : table_base;
}

// Taxes the base at the rate of the table base. False, with no tax, when the table has no row for it.
bool Withholding::tablaproce1(double table_base) {
    std::optional<double> rate = porcpto();
    if (!rate) rate = convertirauvt(table_base);
    if (!rate) {
        glo.w_vlr_liq = 0;
        trace(" Rango de Impuesto No encontrado TImp# ", 0, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
        return false;
    }

    double tax = base * *rate / 100 / vlr_2;
    if (prorates_table_tax()) tax = for_month_so_far(tax);
    if (tipoimp.is("K") || (tipoimp.is("V") && !keys.text<1>("ExcAlMes").is("S") && !hired_in_month())) {
        tax = for_month_so_far(tax);
    }
    glo.w_vlr_liq += tax;
    glo.mlqbase = base;
    glo.mlqpro_base = *rate;
    return true;
}

bool Withholding::prorates_table_tax() const {
    if (projection != Projection::none && own_keys.text<4>("ProyRet").is("S")) return true;
    switch (projection) {
        case Projection::open_month: return !month.closes || !options.open_month_proration;
        case Projection::with_health: return true;
        case Projection::table_open_month: return !month.closes;
        default: return false;
    }
}

// The legal bonuses are taxed apart, at the rate of their own taxed share. Their exempt share has no cap.
void Withholding::verprimas() {
    if (income.bonuses <= 0) return;
    const double taxed = income.bonuses * positive_or(taxed_share, 0.25);
    const std::optional<double> rate = convertirauvt(taxed);
    if (!rate) return;

    const double tax = taxed * *rate / 100 / vlr_2;
    glo.w_vlr_liq += tipoimp.is("V") ? bonus_tax_of_period(tax) : tax;
    // This prorates the tax on the base once more, along with the bonuses'.
    if (projection == Projection::open_month || projection == Projection::with_health
        || (projection == Projection::table_open_month && !month.closes)) {
        glo.w_vlr_liq = for_month_so_far(glo.w_vlr_liq);
    }
    glo.mlqbase = base;
    glo.mlqpro_base = *rate / 100;  // a fraction, where the table step stores a percentage
}

double Withholding::bonus_tax_of_period(double tax) const {
    if (pm1ps3.is("T")) return divide(tax, month.period_hours) * month.hours;
    const bool prorate = month.closes ? pm1ps3.is("C") : projects_short_period();
    return prorate ? for_month_so_far(tax) : tax;
}

// Procedure 2. It taxes legal bonuses only as far as the income groupings hold them.
void Withholding::porprcd2() {
    if (!month.closes && keys.text<1>("ProyMes").is("A")) base = for_month_so_far(base);
    glo.mlqbase = base;
    glo.mlqpro_base = emp.porc_rfte;
    if (emp.porc_rfte <= 0) return;

    glo.w_vlr_liq += (tipoimp.is("V") ? for_month_so_far(base) : base) * emp.porc_rfte / 100;
    if (!month.closes && (projection == Projection::open_month || projection == Projection::with_health)) {
        glo.w_vlr_liq = for_month_so_far(glo.w_vlr_liq);
    }
}

}  // namespace kavro::withholding

// The order in which LQ074 goes from the income to the tax.

#include "policies/withholding/lq074_labour_income/withholding.hpp"

namespace kavro::withholding {

void RecordedWithholding::procesonormal() {
    if (!start_computation()) return;
    position_month();
    gather_income();
    recorded.hours_paid = month.hours_paid;

    if (mnjanticipos.is("M")) {
        base = income.ordinary + income.extralegal;  // an advance is taxed whole
    } else {
        take_deductions();
    }
    if (!has_something_to_tax()) return;

    if (by_table()) porprcd1();
    if (by_percentage()) porprcd2();
    if (keys.text<4>("TipoBase").is("I")) glo.mlqbase = income.as_paid;
    recorded.base = glo.mlqbase;
    recorded.rate = glo.mlqpro_base;
    recorded.uvt = uvt;
    summarise_rate_and_base();
}

void RecordedWithholding::take_deductions() {
    deduct_mandatory_contributions();
    varinvest();
    gather_voluntary_savings();
    const double vacation_money = vervac_din();
    // This comes before the health deduction is taken, as that may move into the prepaid-health variable.
    vartrabajador();

    base = income.ordinary + income.over + income.extralegal - pension - health.deduction - research.applied
         + vacation_money;
    apply_overall_cap_and_exempt_income();
}

void RecordedWithholding::deduct_mandatory_contributions() {
    pension = projected(base_agr(groupings.ded_stp));
    summarise(" Deducciones sin Tope (AFP Y FSP) ", pension, groupings.ded_stp);

    ded_salud();
    if (projection != Projection::open_month) health.deduction = proyectaord(health.deduction);
    summarise(" Salud ", health.deduction);
}

void RecordedWithholding::gather_voluntary_savings() {
    apply_topoblpr();
    apv.amount = summarised_base(keys.grouping("Ded_APV"), " Deduciones con Tope APV Obl");
    savings.amount = summarised_base(groupings.ded_top, " Deduciones con Tope APV y AFC");
    savings.amount += summarised_base(keys.grouping("Ded_Top2"), " Deduciones con Tope 2");

    const bool project = keys.text<4>("ProyDedCTop").is("S");
    const auto of_month = [&](double amount) { return project && amount > 0 ? projected(amount) : amount; };
    const bool yearly = tipded.is_exactly("A", "C", "TA");
    savings.amount = of_month(savings.amount);
    topededucciones(savings.amount, yearly);
    topededuccionesapv(of_month(apv.amount), yearly);
}

void RecordedWithholding::apply_overall_cap_and_exempt_income() {
    double deductions =
        dependents.applied + housing.applied + prepaid_health.applied + student_loan.applied + savings.applied;
    // The voluntary contribution to the mandatory fund goes with the mandatory ones, outside the cap, or else under it.
    if (keys.text<4>("MnjAPVObl").is("", "S")) {
        base -= apv.applied;
    } else {
        deductions += apv.applied;
    }
    const double before = base;
    const double outside_cap = keys.text<4>("DepApliTopF").is("N") ? dependents.applied : 0;

    if (keys.text<4>("RentaExc").is("D")) {
        // In this order the exempt percentage is recorded and posted, but it does not lower the base.
        base = before - tope_deducc(deductions - outside_cap, before) - outside_cap;
        mantopemaxexc();
        recorded.net_base = base - exempt.applied;
    } else {
        base = before - deductions;
        mantopemaxexc();
        base = before - tope_deducc(deductions + exempt.applied - outside_cap, before) - outside_cap;
        recorded.net_base = base;
    }
    trace(" w_Base_Vorg$ ", before, " LOC:TOTALDEDUC ", overall.applied, " w_Base_V$ ", base);
}

// Procedure 1 taxes the legal bonuses apart, so they are taxed even when nothing else is.
bool RecordedWithholding::has_something_to_tax() {
    if (base > 0) return true;
    base = 0;
    if (by_table() && income.bonuses <= 0) {
        trace_always("   Proceso No continuado  w_Base_V$ ", base, " wVlrPrm$ ", income.bonuses);
        return false;
    }
    if (by_percentage()) trace_always("   Proceso No continuado  w_Base_V$ ", base);
    return !by_percentage();
}

// Procedure 1: the rate is looked up on a month's base and applied to the period's.
void RecordedWithholding::porprcd1() {
    double monthly = table_base_by_hours_paid(table_base());
    if (keys.text<4>("SoloProc1").is("S")) {
        glo.w_vlr_liq = monthly;  // the concept is a base for another, not a tax
        return;
    }
    if (keys.text<4>("OtraBasProc1").is("S")) {
        monthly = positive_or(period_total(keys.grouping("AGrupOtraBas")), monthly);
    }
    tablaproce1(monthly);
    verprimas();
}

double RecordedWithholding::table_base() const {
    if (projection == Projection::none) return pm1ps3.is("C") ? for_whole_month(base) : base;
    // The other projections have made the income a month's already, and prorate its tax instead.
    if (projection != Projection::table_base && projection != Projection::table_every_period) return base;

    if (pm1ps3.is("T")) return divide(base, month.hours) * month.period_hours;
    const bool project = pm1ps3.is("C") || (month.closes ? hired_in_month() : projects_open_month());
    return project ? for_whole_month(base) : base;
}

}  // namespace kavro::withholding

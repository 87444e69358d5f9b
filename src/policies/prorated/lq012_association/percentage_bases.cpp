// The bases that an association's percentage applies to.

#include "policies/common/integral_salary.hpp"
#include "policies/common/novelty_adjustment.hpp"
#include "policies/common/statute.hpp"
#include "policies/prorated/lq012_association/association.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

void Association::porcentaje() {
    const auto grouping = keys.grouping("Agrup_Cpt_BA");
    const auto type = keys.text<4>("Pm1Ps1").upper();
    if (grouping.blank() && type == "MA") {
        capped_deduction();
    } else if (grouping.blank() && type == "TT") {
        split_contribution();
    } else {
        const double base = grouping.blank() ? named_base(type) : grouping_base(grouping);
        glo.w_vlr_liq += percent_of(base);
        trace(" Agrup_Cpt_BA ", grouping, " Pm1Ps1 ", type, " Base ", base);
    }
}

// What was liquidated in the grouping, a second grouping for those on one shift, and the reported adjustments.
double Association::grouping_base(const Text<4>& grouping) const {
    double base = vosk::o_baselq(ctx, grouping);
    if (is_set_to(keys.text<3>("Turno").upper(), emp.turno.upper())) {
        base += vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_AC"));
    }
    const double adjustments = verajustesnvn(ctx);
    trace(" w_Base_V$ ", base, " w_Vlrnvn$ ", adjustments);
    return base + adjustments;
}

double Association::named_base(const Text<4>& type) {
    const auto values = keys.grouping("AgrupVlr");
    const double period_salary = hourly_salary_ * tnm.dias_p * tnm.hrs_dia * glo.hslfct;
    const double flexible_share = keys.number("PorcFlexible") / 100;

    // The salary.
    if (type == "VH") return hourly_salary_ * base_horas();
    if (type == "B") return hallarbscprd();
    if (type == "BP") return period_salary;
    if (type == "H") return salariointegral(hourly_salary_ * tnm.hors_por_mes * glo.hslfct);

    // Only the share that is not flexible is on file as salary: "BF" is the whole pay, and "SF" its flexible share.
    if (type == "BF") return divide(period_salary * fact_, 1 - flexible_share);
    if (type == "SF") return divide(salariointegral(period_salary * fact_), 1 - flexible_share) * flexible_share;

    // What has been liquidated.
    if (type == "P") return promedio() * tnm.hrs_dia;
    if (type == "A") return promedio();
    if (type == "V") return basev(values);
    if (type == "M") return suma_mes();
    if (type == "AF") return salariointegral(vosk::o_baselq(ctx, values));
    if (type == "SA") return hallarbscprd() + basev(values);

    if (type == "F") return keys.number("VlrFijo") / 100;
    return hourly_salary_ * tnm.hrs_dia;
}

double Association::base_horas() const {
    if (keys.text<4>("TipBase").is("M")) return tnm.hors_por_mes;
    return vosk::o_baselq(ctx, keys.grouping("AgrupHrs"), vosk::Total::hours);
}

// The value of an hour by what has been liquidated; the hourly salary when nothing has.
double Association::promedio() const {
    const double hours = vosk::o_baselq(ctx, keys.grouping("AgrupHrs"), vosk::Total::hours);
    const double value = vosk::o_baselq(ctx, keys.grouping("AgrupVlr"));
    return hours > 0 && value > 0 ? value / hours : hourly_salary_;
}

double Association::basev(const Text<4>& grouping) const {
    return vosk::o_baselq(ctx, grouping) + periodoanterior(grouping);
}

// The month so far. Its first period looks at the month's history only when ForzaFinMes says so.
double Association::suma_mes() const {
    vosk::o_prdact(ctx);
    const auto grouping = keys.grouping("Agrup_Cpt_AC");
    const double now = vosk::o_baselq(ctx, grouping);
    if (glo.f_i < glo.f_inicial) return now + vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_inicial);
    return keys.text<5>("ForzaFinMes").is("S") ? now + vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f) : now;
}

double Association::salariointegral(double amount) const { return salary_part(ctx, amount, keys.text<4>("FACT_PRES")); }

// "MA": a deduction with a cap in UVT, less what has already been deducted. The result may be negative.
void Association::capped_deduction() {
    const bool other_base = keys.text<4>("OtraBase") >= "S";
    const double base = basev(other_base ? keys.grouping("AgrupVlr2") : keys.grouping("AgrupVlr"));
    const double due = tope_deduc(percent_of(base));
    const double deducted = basev(other_base ? keys.grouping("AgrupVlrDed2") : keys.grouping("AgrupVlrDed"));
    glo.w_vlr_liq += due - deducted;
    trace(" w_VlrAgr$ ", base, " LOC:DEDUCCION ", due, " w_VlrAgrded$ ", deducted);
    revisames();  // for what the month has paid; its verdict does not stop the concept here
}

double Association::tope_deduc(double amount) const {
    const double uvt = vosk::leeresso_p(ctx, glo.ano, "UVT");
    if (uvt <= 0) {
        trace_always("Tabla ESSO ValorUVT No encontrado , para el AÑO ", glo.ano);
        return amount;
    }

    const auto span = keys.text<5>("TipDed");
    const double legal_cap = span == "A" ? statute::savings_a_year(glo.f_final)
                           : span == "P" ? statute::savings_a_year(glo.f_final) / 12
                                         : statute::savings_a_month(glo.f_final);
    const double cap = positive_or(keys.number("TopDed"), legal_cap) * uvt;
    if (amount < cap) return amount;
    trace(" Nueva Deduccion ", cap);
    return cap;
}

// "TT": a contribution on the monthly salary, in a legal part and a voluntary one. With a voluntary part, the legal one
// is stored here, and the concept row becomes CptoVol for the controls and the storing step.
void Association::split_contribution() {
    if (tbc.tabla.blank()) return;
    const double salary = flexible(hourly_salary_ * tnm.hors_por_mes * glo.hslfct * fact_);
    const TimRow* range = vosk::o_tabimp(ctx, tbc.tabla, salary);
    if (range == nullptr) return;

    const double tope = keys.number("Tope");
    const double contribution = percent_of(salary);
    double legal = std::min(tope, contribution);
    if (range->var_imp_02 > 0) {
        const double legal_share = range->var_imp_01 / 100;
        const double bound_percentage = positive_or(keys.number("PorTope") / 100, 10);
        double bound = salary * bound_percentage / 100;
        if (!differ(ase.porcent, bound_percentage)) bound *= legal_share;
        legal = divide(legal_share * contribution * tope, bound);
    }

    const auto voluntary_concept = keys.text<4>("CptoVol");
    if (voluntary_concept.blank()) legal = contribution;
    trace(" SalMes$ ", salary, " LOC:APORTE ", contribution, " LOC:APORTE1 ", legal, " CptoVol ", voluntary_concept);

    glo.w_vlr_liq += legal;
    if (!exceeds(contribution, legal)) return;
    vosk::o_mvtliq(ctx);
    tbc.concepto = voluntary_concept;
    glo.w_vlr_liq = contribution - legal;
}

// A flexible salary with the benefits of its plan that are in AgrupFLEX, times PorcFLEX.
double Association::flexible(double monthly_salary) const {
    const auto grouping = keys.grouping("AgrupFLEX");
    if (grouping.blank() || !glo.hsltpsalario.is("F")) return monthly_salary;

    double benefits = 0;
    for (const EmpcRow& row : rows_of<EmpcRow>(ctx)) {
        if (row.cnsempb == glo.hslcnmed && vosk::in_grouping(ctx, grouping, row.concepto)) benefits += row.valor;
    }
    // The factor keeps four characters: 75.5 % is 0.75.
    const double factor = Text<4>{number_text(keys.number("PorcFLEX") / 100)}.number();
    trace(" CUPOTOTAL$ ", benefits, " PorcFLEX ", factor);
    return (monthly_salary + salariointegral(benefits)) * factor;
}

}  // namespace kavro::prorated

// The controls on an association's amount. Each works on what the one before left, and does nothing without its keys.
// One that hands the amount to another concept leaves that code in the concept row, for the rest of the chain.

#include "policies/common/minimum_wage_cap.hpp"
#include "policies/prorated/lq012_association/association.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

// With a concept for the excess, the capped amount is stored now and only the excess goes on.
void Association::vertope(double cap) {
    if (!exceeds(glo.w_vlr_liq, cap)) return;
    const double excess = glo.w_vlr_liq - cap;
    glo.w_vlr_liq = cap;
    trace(" Liquidacion Por Tope ", cap);
    if (campo_2_.blank()) return;

    store();
    tbc.concepto = campo_2_;
    glo.w_vlr_liq = excess;
    trace(" Liquidacion del Exceso ", excess);
}

// Real days. The entry day is paid, and the retirement day is not.
void Association::controlingreso() {
    if (!keys.text<1>("Ctl_Ing").is("S")) return;
    const int before_entry = std::max(0, emp.f_antiguedad - glo.f_inicial);
    const int from_retirement = period_of(glo).holds(emp.f_retiro) ? glo.f_final - emp.f_retiro + 1 : 0;
    if (before_entry + from_retirement == 0) return;

    const double days = positive_or(ordinary_days, tnm.dias_p);
    const double day_value = divide(glo.w_vlr_liq, positive_or(keys.number("Ctl_IngDiv"), days));
    glo.w_vlr_liq = day_value * std::max(0.0, days - before_entry - from_retirement);
    trace(" Valor Liquidado por Ctl_ING ", glo.w_vlr_liq);
}

// The period's days of the types in Tipo_Dia are not paid.
void Association::verificadias() {
    const int days = keys.whole("Nro_dias");
    if (days <= 0) return;
    const double paid = std::max(0, days - vosk::o_dia_fd(ctx, keys.text<4>("Tipo_Dia")));
    glo.w_vlr_liq = paid / days * glo.w_vlr_liq;
    trace(" Nro_dias ", days, " Dias pagados ", paid, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

// An amount that reaches the base Agrup_Base is free of tax (CptNGra) up to some minimum wages. Both parts are stored
// here, with no restriction.
void Association::controltope() {
    const auto grouping = keys.grouping("Agrup_Base");
    if (!keys.text<4>("CtrolTope").is("S") || grouping.blank()) return;
    const double base = vosk::o_baselq(ctx, grouping);
    trace(" Base para controlar tope ", base);

    const auto base_wage = keys.text<19>("TipTopBase");
    if (base <= 0 || base_wage.blank()) return;
    if (tracing()) {
        trace(" TopBase$ ", minimum_wage(ctx, base_wage).value_or(0) * positive_or(keys.number("NSalTopeBase"), 15));
    }

    const double amount = glo.w_vlr_liq;
    const auto exempt_wage = keys.text<19>("TipoTopeGrab");
    const auto exempt_concept = keys.text<4>("CptNGra");
    if (exceeds(base, amount) || exempt_wage.blank() || exempt_concept.blank()) return;
    const double cap = minimum_wage(ctx, exempt_wage).value_or(0) * positive_or(keys.number("Tbc:NSalTopeGrab"), 2);

    const auto store_part = [&](double value) {
        post(tbc.concepto, tbc.tipo, value, glo.w_hrs_liq);
        trace(" LIQUIDA CONCEPTO ", tbc.concepto, " Valor ", value);
    };
    if (exceeds(amount, cap)) store_part(amount - cap);
    tbc.concepto = exempt_concept;
    store_part(std::min(amount, cap));
    glo.w_vlr_liq = 0;
    glo.w_hrs_liq = 0;
}

void Association::controlausencias() {
    const auto absences = keys.text<20>("AgrupAusencias");
    if (absences.blank()) return;
    if (keys.text<5>("TpCtlAus").is("TIM")) {
        caso_tabla_imp(absences);
    } else {
        caso_valdoria(absences);
    }
}

// A range table gives the amount lost for the whole days of absence.
void Association::caso_tabla_imp(std::string_view absences) {
    tbc.tabla = keys.text<10>("Tabla");
    if (tbc.tabla.blank() || fact_ == 0) return;

    const int days = whole(divide(vosk::o_baselq(ctx, absences, vosk::Total::hours), tnm.hrs_dia * fact_));
    if (const TimRow* range = vosk::o_tabimp(ctx, tbc.tabla, days)) {
        glo.w_vlr_liq = std::max(0.0, glo.w_vlr_liq - range->var_imp_01);
    }
    trace(" Tabla ", tbc.tabla, " wDiaAus# ", days, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

// In proportion to the month's hours without absence. Absences that are not liquidated yet count as reported.
void Association::caso_valdoria(std::string_view absences) {
    const double earlier = vosk::o_salpro(ctx, absences, glo.f_i, glo.f_f, vosk::Total::hours);
    double now = vosk::o_baselq(ctx, absences, vosk::Total::hours);
    if (now <= 0) now = vosk::o_basenv(ctx, absences, vosk::Total::hours);

    const double month = tnm.hors_por_mes * fact_;
    glo.w_vlr_liq = month > 0 ? glo.w_vlr_liq * std::max(0.0, month - earlier - now) / month : 0;
    trace(" w_HrsAus$ ", earlier, " w_HrsAusLQ$ ", now, " tiempot$ ", month, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

// A range table gives the percentage paid for the monthly salary; a salary outside it gets nothing.
void Association::propor_bristen() {
    const auto table = keys.text<20>("TablaPorc");
    if (!keys.text<5>("Proporcional").is("L") || table.blank()) return;

    const double salary = glo.w_salh_act * tnm.hors_por_mes * glo.hslfct;
    const TimRow* range = vosk::o_tabimp(ctx, table, salary);
    const double share = range != nullptr ? range->var_imp_01 / 100 : 0;
    glo.w_vlr_liq *= share;
    trace(" TablaPorc ", table, " SalMes$ ", salary, " wBaseT$ ", share);
}

}  // namespace kavro::prorated

// Whether the concept is liquidated, over which days, at what rate and by which walk.

#include <algorithm>

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/structure.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::daily {

void DailyPay::run() {
    trace(" GLO:F_Inicial ", glo.f_inicial, " GLO:F_Final ", glo.f_final, " FecTiempo ", keys.raw("FecTiempo"),
          " LiqVacPar ", keys.raw("LiqVacPar"), " TipCld ", keys.raw("TipCld"));
    const Restore period_start{glo.f_inicial};
    if (by_shift_dates_) buscar_fechatiempo();
    proceso_liquida();
    // The employee's later concepts see this end: February's own, or the day he left the agreement.
    glo.f_final = f_fint_;
}

void DailyPay::buscar_fechatiempo() {
    const bool current = cpr.ano == glo.ano && cpr.mes == glo.mes && cpr.periodo == glo.prd;
    const CprRow* row = current ? &cpr : vosk::find_period(ctx, glo.ano, glo.mes, glo.prd);
    if (row != nullptr) ordinary_span_ = {row->fch_ini_tur, row->fch_fin_tur};
    glo.f_inicial = ordinary_span_.from;
    glo.f_final = ordinary_span_.to;
    trace(" BUSCAR_FECHATIEMPO LOC:FI_NOR ", glo.f_inicial, " LOC:FF_NOR ", glo.f_final);
}

void DailyPay::proceso_liquida() {
    glo.w_vlr_liq = glo.w_hrs_liq = glo.w_vlr_p = glo.w_hrs_p = 0;
    trace(" Glo:W_VAC ", glo.w_vac, " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Reg_R ", glo.f_reg_r);
    // With ManejConPer, RestVac does not save a concept whose conditioner fails.
    const bool conditioner_alone = keys.text<1>("ManejConPer").is("S");
    if (!passes_conditioner({.filter = conditioner_alone ? VacationFilter::none : VacationFilter::standard})) return;
    if (!verificavac()) {
        trace("No Liquidado por vACACIONES Glo:W_VAC ", glo.w_vac);
        return;
    }
    take_novelties();
    if (!validar_bas()) {
        trace("Validar_bas No Liquidado por NO HAY BASICO ValidaAgrBAS ", keys.raw("ValidaAgrBAS"));
        return;
    }

    const Next next = liquida();
    trace("Despues de Liquidar ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq, " w_Sal_Hr$ ", rate_);
    if (next == Next::stop) return;

    restaralfinal();
    if (days_were_due_) proporcional();
    const bool stored_by_row = novedad();
    trace("antes de MvtLiq_ de Glo:w_Hrs_Liq ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq);
    if (stored_by_row) return;
    store(Informed::may_be_added);
    trace("Despues de MvtLiq_ de Glo:w_Hrs_Liq ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq);
    grabarcpt();
}

// Whether the vacation leaves any day to pay. Shift dates run behind the period, so they are paid regardless.
bool DailyPay::verificavac() {
    if (by_shift_dates_ || restvac.is("N")) return true;
    return any_segment([this] {
        last_segment_away_ = covers_period();
        return !last_segment_away_;
    });
}

// An employee with a vacation may need to have been paid some basic hours.
bool DailyPay::validar_bas() const {
    const auto grouping = keys.text<20>("AgrBAS");
    if (glo.w_vac == VacationState::none || !keys.text<5>("ValidaAgrBAS").is("S") || grouping.blank()) return true;
    const double hours = hours_of(grouping);
    trace(" Validar_bas Por GLO:W_VAC ", glo.w_vac, " XFINI$ ", glo.f_inicial, " XFFIN$ ", glo.f_final,
          " De la agrupacion AgrBAS ", grouping, " Horas ", hours);
    return hours > 0;
}

DailyPay::Next DailyPay::liquida() {
    if (keys.text<4>("Npag").is("S") || (!reported_ && keys.text<4>("MnjNpag").is("S"))) return Next::store_result;
    if (!glo.convenio.blank()) {
        if (keys.text<4>("CnvPrest").is("S")) return Next::stop;
        if (!enter_agreement()) return Next::store_result;
    }
    set_walk_dates();
    salario();
    trace("valores ", reported_value_, " Horas ", reported_hours_);

    const Text<1> code = handling("ManejoRep");
    trace("Inicio liquidacion del concepto ", tbc.concepto, " loc:manejoRep ", code);
    if (!code.is("N", "R", "C", "S")) verreportado();
    days_were_due_ = !code.is("L") && computes_days(code);
    return days_were_due_ ? tiposdedias() : Next::store_result;
}

// Narrows the period to the employee's days in the agreement. False when he has none.
bool DailyPay::enter_agreement() {
    const EmpvRow& empv = ctx.empv;
    if ((empv.f_retiro && empv.f_retiro < glo.f_inicial) || glo.f_final < empv.f_antiguedad) return false;

    const bool by_own_dates = keys.text<20>("RevCNV ").is("S");  // the key ends in a blank
    if (!by_own_dates && !buscamb_dtrv()) return true;

    trace(" ANTES GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
    if (Span{glo.f_inicial, glo.f_final}.holds(empv.f_antiguedad)) {
        glo.f_inicial = empv.f_antiguedad;
        start_with_agreement();
        joined_agreement_ = !by_own_dates;
    }
    if (Span{glo.f_inicial, glo.f_final}.holds(empv.f_retiro)) {
        (by_own_dates ? f_fint_ : glo.f_final) = empv.f_retiro;
        if (!by_own_dates) start_with_agreement();
    }
    trace(" DESPUES GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
    return true;
}

// Whether a change of structure in the period took the employee into the agreement or out of it.
bool DailyPay::buscamb_dtrv() const {
    const auto index = keys.text<20>("EstrucCNV");
    if (index.blank()) return false;
    trace(" FILTRADO DTRV ", emp.empleado, " INDICE ", index);
    return std::ranges::any_of(rows_of<DtrvRow>(ctx), [&](const DtrvRow& change) {
        return change.entidad == "EMP" && change.indice == index && change.fvigencia >= glo.f_inicial
            && change.fcambio <= glo.f_final && glo.convenio.is(change.datoindicea, change.datoindice);
    });
}

// His part of the period is paid as a new employee's is, by this concept and by the later ones.
void DailyPay::start_with_agreement() {
    emp.ind_p_liq = {};
    emp.f_antiguedad = glo.f_inicial;
}

void DailyPay::set_walk_dates() {
    walk_ = {glo.f_inicial, glo.f_final};
    if (keys.text<1>("CtrolDia31").is("S") && walk_.to.day() == 30) walk_.to = walk_.to.last_of_month();

    const auto hire_control = keys.text<4>("CtlFAntg");
    if (hire_control.is("N") || emp.ind_p_liq.number() != 0) return;
    // "R" also goes back to a hire that an earlier period did not pay.
    if (hire_control.is("R") ? emp.f_antiguedad <= glo.f_final : emp.f_antiguedad > glo.f_inicial) {
        walk_.from = emp.f_antiguedad;
    }
}

void DailyPay::salario() {
    working_day_factor_ = vosk::o_factor(ctx);
    hrsdia_ = tnm.hrs_dia * working_day_factor_;
    if (!start_rate()) return;

    const auto average = keys.text<2>("Promedio");
    if (average.is("P")) {
        take_average_if_any(keys.text<1>("Ajusta_BAS").is("S") ? Floor::hourly_salary : Floor::none);
    } else if (average.is("BD")) {
        const double value = vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_BA"));
        const double worked = diaslab_.blank() ? 0 : vosk::o_diaslbnet(ctx, walk_.from, walk_.to, diaslab_) * hrsdia_;
        rate_ = worked > 0 ? value / worked : 0;
        trace(" Valor Agrupacion ", value, " HrsLab$ ", worked);
    }
}

DailyPay::Next DailyPay::tiposdedias() {
    trace("Inicio TiposdeDias Ver Dias del ", walk_.from, " al ", walk_.to, " Para TiposdeDias ",
          keys.raw("TiposdeDias"));
    if (keys.text<1>("DiasVac").is("S")) {
        if (any_segment([this] { return !glover_vac(); })) return Next::stop;
        if (last_segment_away_) return Next::store_result;
    }
    rev_retiro();
    trace(" DESPUES DE VerVac del ", walk_.from, " al ", walk_.to);

    glo.w_vlr_liq = glo.w_hrs_liq = 0;
    revalued_ = true;
    if (walk_kind_.is("S")) {
        buscar_domingos();
        control_labor();
    } else if (walk_kind_.is("F")) {
        buscar_festivos();
    } else {
        control_normal();
        return Next::store_result;
    }
    return Next::stop;
}

}  // namespace kavro::novelty::daily

namespace kavro::novelty {

void lq030(Context& ctx) { daily::DailyPay{ctx}.run(); }

}  // namespace kavro::novelty

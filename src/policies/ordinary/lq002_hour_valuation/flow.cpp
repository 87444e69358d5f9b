// Whether the concept is paid, and at what base and factors.

#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/salary.hpp"

namespace kavro::ordinary::hour_valuation {

void HourValuation::run(NoveltyRows rows) {
    // The working-day factor and the search for a salary change are this concept's own business.
    const Restore current_salary{glo.w_salh_act};
    const Restore previous_salary{glo.w_salh_ant};
    const Restore change_day{glo.w_f_cambio};

    apply_working_day();
    if (!is_due()) return;
    if (tipcld_.blank()) tipcld_ = nom.calendario;
    choose_factors();
    choose_base();

    const auto liqindv = keys.text<5>("LiqIndv");
    trace(" VER SI LIQUIDACION INDIVIDUAL LiqIndv ", liqindv, " CONNVN# ", !rows.empty(), " GLO:W_CCOSTO ",
          rows.empty() ? glo.w_ccosto : rows.front().ccosto);
    if (liqindv.is("", "S")) {
        liquida_ind(rows);
    } else {
        queues_results_ = reliquidates();
        liquida_nvn(rows);
        if (queues_results_) rev_reliqu();
    }
    empty(tbn);
}

void HourValuation::apply_working_day() {
    const auto revjorn = keys.text<4>("RevJorn");
    trace(" Politica LQ002 PagarSMin ", minimum_wage_split_.pagar_smin, " CptoRMin ", minimum_wage_split_.cpto_rmin,
          " VSY:SAL_MIN_LEGA ", vsy.sal_min_lega, " PropDTRV ", propdtrv_, " RevF_novedad ", revf_novedad_, " RevJorn ",
          revjorn);
    trace(" GLO:w_Salh_Act ", glo.w_salh_act, " GLO:w_SalH_Ant ", glo.w_salh_ant, " RevJorn ", revjorn);
    if (revjorn != "S") return;

    const double factor = vosk::o_factor(ctx);
    glo.w_salh_act *= factor;
    glo.w_salh_ant *= factor;
}

// Unlike most policies, this one looks at its conditioner only when the key ManejConPer asks for it.
bool HourValuation::is_due() const {
    const auto mnjnpag = keys.text<1>("MnjNpag");
    if (tracing()) {
        trace(" LIQUIDA SIEMPRE ", keys.text<4>("LiqSiempre"), " GLO:N_NVN ", glo.n_nvn(), " Npag ",
              keys.text<1>("Npag"), " MnjNpag ", mnjnpag, " EMP:subGRUPO ", emp.subgrupo, " EMP:CCOSTO ", emp.ccosto,
              " Proporcional ", proporcional_);
    }
    if (!mnjnpag.is("S") && npag()) {
        trace(" Concepto no Liquidado  por Npag ", "S");
        return false;
    }

    return !is_conditioned_on_request() || passes_conditioner({.refusal = "No Liquidado por Condicionador N_Con_Per "});
}

void HourValuation::choose_factors() {
    payment_factor_ = keys.text<1>("MnjOFact") == "S" ? keys.number("FactorAdc") / 100 : tbc.factor;
    if (tracing()) {
        trace("  GLO:w_Salh_Act ", glo.w_salh_act, " GLO:w_SalH_Ant ", glo.w_salh_ant, " EMP:F_Ult_Salar ",
              emp.f_ult_salar);
        trace(" antes de factores GLO:Xw_F_Cambio$ ", change_day_, " TipCld ", tipcld_, " Fcambio ", fcambio_,
              " MNJTOPE ", keys.text<1>("MNJTOPE"), " TPTOPE ", keys.text<4>("TPTOPE"), " LiqIndv ",
              keys.text<5>("LiqIndv"));
    }
    additional_factor_ = factores();
}

// For a concept reported in days or months: so many times the hours of one, to multiply or divide by.
double HourValuation::factores() const {
    const auto operation = keys.text<1>("OperFacts");
    const auto unit = keys.text<1>("TpFactor2");
    if (operation.blank() || unit.blank()) return 1;

    const double hours = (unit.is("M") ? tnm.hors_por_mes : tnm.hrs_dia) * positive_or(keys.number("Factor1"), 1);
    trace("Agrup_CPT_BA  ", 0, " Tbc:Agrup_Cpt_BH ", 0, " Salario Promedio ", glo.w_salh_act);
    if (operation.is("D")) return divide(1, hours);
    return operation.is("M") ? hours : 1;
}

void HourValuation::choose_base() {
    base_ = {.current = glo.w_salh_act, .previous = glo.w_salh_ant};
    if (fcambio_.is("I", "M")) find_salary_change();

    const double working_day_factor = keys.text<4>("TopeAus").is("S") ? vosk::o_factor(ctx) : 1;
    if (tracing()) trace(" TBC:ManejConPer ", keys.text<1>("ManejConPer"), " Fact$ ", working_day_factor);
    base_ = promedios(*this, base_, working_day_factor);
    trace(" salario Promedio actual w_SalhAct$ ", base_.current, " Salario Promedio anterior w_SalH_Ant$ ",
          base_.previous);
}

// With Fcambio "M" a period without a change splits at its first day, so that rows dated in an earlier month take that
// month's average.
void HourValuation::find_salary_change() {
    const Day eve = glo.f_inicial - 1;
    vosk::o_chgsal(ctx, eve, glo.f_final);
    change_day_ = glo.w_f_cambio;
    base_.previous = glo.w_salh_ant;
    trace(" despues de GLO:Xw_F_Cambio$ ", change_day_, " Fcambio ", fcambio_, " fcamb_ini$ ", eve, " GLO:F_Final ",
          glo.f_final, " w_SalH_Ant$ ", base_.previous);
    if (!fcambio_.is("M")) return;

    if (!change_day_) {
        change_day_ = glo.f_inicial;
        base_.previous = base_.current;
    }
    trace(" Por M despues de GLO:Xw_F_Cambio$ ", change_day_, " w_SalH_Ant$ ", base_.previous);
}

bool HourValuation::is_valued(const NoveltyRow& row) const {
    if (row.operacion == novelty_operation::associated) return false;
    if (row.horas > 0 || row.valor > 0 || keys.text<1>("ProcNeg") == "S") return true;
    if (row.horas < 0) {
        ctx.trace.write_slip(
            {"a novelty with negative hours, which this policy leaves out unless the key ProcNeg is "
             "S; report its hours as positive, or set ProcNeg"});
    }
    return false;
}

// A factor of 0 pays the hours at nothing, which no surcharge means.
void HourValuation::tell_if_unpriced(double hours) const {
    if (payment_factor_ != 0 || hours == 0) return;
    ctx.trace.write_slip(
        {"its factor is 0 (CPT.FACTOR, or FactorAdc under MnjOFact S), so its hours are paid at "
         "nothing; set the factor of its surcharge, such as 1.25"});
}

Day HourValuation::date_of(const NoveltyRow& row) const { return revf_novedad_ == "S" ? row.f_novedad : row.f_p_liq; }

// What the row's hours are multiplied by for having been worked on the shift that the concept rewards.
double HourValuation::shift_surcharge(const NoveltyRow& row) const {
    if (keys.text<1>("Pm1Ps1") != "I" || row.turno != keys.text<2>("Turno")) return 1;
    const double numerator = keys.whole("Vlr_1");
    const double denominator = positive_or(keys.whole("Vlr_2"), 100);
    trace(" Turno ", row.turno, " Vlr_1 ", numerator, " Vlr_2 ", denominator, " WFCTPAG$ ", payment_factor_);
    return 1 + numerator / denominator;
}

}  // namespace kavro::ordinary::hour_valuation

void kavro::ordinary::lq002(Context& ctx) {
    ctx.glo.w_hrs_basa = ctx.glo.w_hrs_basd = 0;
    const NoveltyRows rows = novelty_rows(ctx);
    // A concept without rows may still owe a reliquidation.
    if (!rows.empty() || Keys{ctx}.text<4>("LiqSiempre").is("S")) hour_valuation::HourValuation{ctx}.run(rows);
}

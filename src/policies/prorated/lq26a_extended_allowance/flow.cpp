// The order of the extended allowance: novelties, the value of a period, and the choice of a payment path.

#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/novelties.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

void lq26a(Context& ctx) {
    try {
        ExtendedAllowance{ctx}.run();
    } catch (const ConceptEnded&) {
        // The refund has been stored, and it is all that the concept leaves.
    }
}

void ExtendedAllowance::run() {
    // A novelty of the concept in CptReportado lifts Npag.
    const auto switch_off = keys.text<1>("Npag");
    const auto releaser = keys.text<4>("CptReportado");
    const int releases = releaser.blank() ? 0 : vosk::o_novrep(ctx, releaser);

    if (const auto early = keys.text<4>("MnjNpag"); early.is("S") && switch_off.is("S") && releases <= 0) {
        trace(" Concepto no Liquidado  por Npag ", switch_off, " MnjNpag ", early, " w_RepBas#  ", releases,
              " CptReportado ", releaser);
        return;
    }

    if (start_from_novelties()) {
        if (glo.w_hrs > 0 && glo.w_vlr == 0) valoriza();
    } else if (npag() && releases <= 0) {
        trace(" Concepto no Liquidado  por ", switch_off, " Concepto ", tbc.concepto, " Empleado ", emp.empleado);
    } else {
        liquidar();
    }

    // A month that is settled again may owe a refund although this period pays nothing.
    if (glo.w_vlr_liq > 0 || reliquida_.is("V", "F")) store();
}

// Hours reported without a value are paid against a month of 240, whatever the payroll's.
void ExtendedAllowance::valoriza() const {
    glo.w_vlr = round_to(glo.w_hrs * legal_allowance() / statute::hours_of_a_month(glo.f_final), 1);
    glo.w_vlr_liq += glo.w_vlr;
}

// The year's monthly allowance; 0, with a warning, when it is not on file.
double ExtendedAllowance::legal_allowance() const {
    const double monthly = vosk::leeresso_p(ctx, glo.ano, "SUBTRANSP");
    if (monthly > 0) return monthly;
    trace_always(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO ", glo.ano);
    return 0;
}

void ExtendedAllowance::liquidar() {
    tipcld_ = keys.text<1>("TipCld");
    if (tipcld_.blank()) tipcld_ = nom.calendario;
    if (!is_entitled_in_period() || !value_the_period()) return;

    read_storing_keys();
    if (!passes_worker_grouping()) return;
    if (vlr_sub_ <= 0) trace_always(" ATENCION vLR_SUB ", vlr_sub_, " NO DEFINIDA ");

    base_mes_ = keys.text<4>("Base_mes");
    if (!find_earnings()) return;
    n_var_per_ = keys.whole("N_Var_Per");
    agrup_cpt_bh_ = keys.grouping("Agrup_Cpt_BH");

    if (!run_grouping_paths()) {
        paga_ = payment_mode();
        if (paga_.is("T")) {
            tiempo();
        } else if (paga_.is("D")) {
            dias();
        } else if (paga_.is("MC")) {
            mes_completo();
        } else {
            minimo();
        }
    }
    glo.w_vlr_liq += due_.value;
    glo.w_hrs_liq += due_.hours;
    trace("Valor a Liquidar GLO:w_Vlr_Liq ", glo.w_vlr_liq, " Mas ", due_.value, " Por tipo pago ", paga_);
}

// The keys give the period's days in hundredths; the concept's own VALOR gives them in days.
bool ExtendedAllowance::value_the_period() {
    double days = positive_or(keys.number("Vlr_Sub") / 100, tbc.valor);
    if (keys.text<20>("AgrupEmp").is("S")) days = positive_or(keys.number("VlrAgrupEmp") / 100, days);

    subsidio_transp_ = legal_allowance();
    if (subsidio_transp_ <= 0) return false;

    const auto source = keys.text<4>("LiqESSO");
    if (source.is("F")) hours_a_month_ = statute::hours_of_a_month(glo.f_final);
    if (source.is("VF")) subsidio_transp_ = positive_or(keys.number("VlrAuxilio"), subsidio_transp_);
    const double month_hours = source.is("VF") ? statute::hours_of_a_month(glo.f_final) : hours_a_month_;

    // With "N" and "V" the figure is not days but the period's value itself.
    vlr_sub_ = source.is("N", "V") ? days : subsidio_transp_ * tnm.hrs_dia / month_hours * days;

    const double percentage = keys.number("PorcSub");
    if (tracing()) {
        trace(" TBC:VLR_SUB ", vlr_sub_, " LOC:SUBSIDIO_TRANSP ", subsidio_transp_, " TNM:HRS_DIA ", tnm.hrs_dia,
              " TNMHORS_POR_MES ", hours_a_month_, " PorcSub ", percentage, " EMP:TURNO ", emp.turno, " VlrAuxilio ",
              keys.number("VlrAuxilio"), " LiqESSO ", source);
    }
    if (percentage > 0) {
        vlr_sub_ = vlr_sub_ * percentage / 100;
        subsidio_transp_ = subsidio_transp_ * percentage / 100;
    }
    return true;
}

void ExtendedAllowance::read_storing_keys() {
    reliquida_ = keys.text<1>("Reliquida");
    agrup_rel_ = keys.grouping("Agrup_Rel");
    cpto_dev_ = keys.text<4>("Cpto_dev");
    otro_subsidio_ = keys.number("OtroSubsidio") / 100;
    cpt_otro_subsidio_ = keys.text<4>("CptOtroSubsidio");
    cpt_otro_ = keys.text<4>("CptOtro");
    propor_fact_ = keys.text<4>("ProporFact").is("S");
}

// False for an employee whose association (a company bus, say) takes the place of the allowance.
bool ExtendedAllowance::find_earnings() {
    if (keys.text<5>("TpPromedio").is("AS")) {
        const auto concept_code = keys.text<5>("CptAso");
        const auto association = keys.text<20>("EmpAsociacion");
        trace(" CptAso ", concept_code, " EmpAsociacion ", association);
        if (find_association(ctx, concept_code, association)) {
            trace_always(" Empleado ", emp.empleado, " NO LIQUIDADO POR ASOCIACION ");
            return false;
        }
    }

    earnings_.basic = earnings_.average = glo.w_salh_act * hours_a_month_ * fact_;
    trace(" Antes de Promedio Sal_Pro$ ", earnings_.average, " Fact$ ", fact_);
    promedio();

    // A part-time employee may be judged by what he would earn full time.
    if (keys.text<5>("ProyJorn").is("S") && !keys.text<4>("ProyTope").is("S", "P")
        && keys.text<4>("AplicaFactSalpro").is_exactly("", "S") && fact_ > 0) {
        earnings_.average /= fact_;
    }
    trace(" Sal_Bas$ ", earnings_.basic, " Sal_Pro$ ", earnings_.average);
    return true;
}

// A worker grouping may choose the path for its members. Each one that lists the employee runs, and the last one's
// result stands. False when none does.
bool ExtendedAllowance::run_grouping_paths() {
    bool any = false;
    const auto lists_him = [&](Key grouping_key, Key datum_key) {
        const auto grouping = keys.grouping(grouping_key);
        if (grouping.blank() || !has_datum(ctx, grouping, keys.text<4>(datum_key))) return false;
        trace(" Por ", grouping_key.name(), " ", grouping);
        any = true;
        return true;
    };

    if (lists_him("Agrup_Sctl", "Dato_Sctl")) {
        due_.value = vlr_sub_;
        ctl_tiempo();
    }
    if (lists_him("Agrup_Min", "Dato_Min")) minimo();
    if (lists_him("Agrup_Tiempo", "Dato_Tiempo")) tiempo();
    if (lists_him("Agrup_Dias", "Dato_Dias")) dias();
    return any;
}

// "T" by time, "D" by days, "MC" the full month; anything else is all or nothing by the cap.
Text<5> ExtendedAllowance::payment_mode() const {
    if (const auto mode = keys.text<5>("TpPago"); !mode.blank()) return mode;
    if (!keys.text<4>("Paga_Mes").blank()) return "MC";
    if (!keys.text<4>("Paga_Dias").blank()) return "D";
    if (!keys.text<4>("Paga_Tiempo").blank()) return "T";
    return keys.text<4>("Paga_min").blank() ? "" : "M";
}

// The whole period. An employee rehired in a month that already paid him (Agrup_Cpt_AC) also gets the days from his new
// entry; a concept with a conditioner pays those days alone in the month of the entry.
void ExtendedAllowance::mes_completo() {
    due_.value = vlr_sub_;
    if (!first_liquidation_) {
        trace(" LOC:IND_P_LIQ ", first_liquidation_, " SUBSIDIO MES COMPLETO ", due_.value);
        return;
    }

    const Day entry = emp.f_antiguedad;
    const int month = whole(glo.mes.number());
    const Day month_start = Day::of(whole(glo.ano.number()), month, 1);
    const bool paid_before = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), month_start, entry) > 0;
    const int month_days = positive_or(keys.whole("DiasMes"), 30);
    const int extra_days = month_days - entry.day() + 1;
    trace(" DiasMes ", month_days, " LOC:IND_P_LIQ ", first_liquidation_, " retiro# ", paid_before, " diasadc# ",
          extra_days);
    if (!paid_before || extra_days <= 0) return;

    due_.value = vlr_sub_ / month_days * extra_days;
    trace(" AUXILIO ADICIONAL ", due_.value);
    if (conditioner_ != Conditioner::none && entry.month() == month) return;
    due_.value += vlr_sub_;
    trace(" SUBSIDIO MES COMPLETO ", due_.value);
}

}  // namespace kavro::prorated

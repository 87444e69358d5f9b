// The payment loop, and what comes before and after it.

#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "policies/vacation/savings_refund.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq034_vacation_pay {

void VacationPay::run() {
    glo.inddinero = {};
    glo.tbw = {};

    double total = 0;
    if (start_from_novelties()) {
        novedades();
    } else {
        for (const Record& record : activar()) total += pay(record);
    }

    // A reported value, or an informed one that found no record to go with.
    if (glo.w_vlr_liq > 0) mvtliq();

    if (total > 0) {
        glo.w_vlr_liq = total;
        ahorrovaca();
        glo.tbw = {};
        empty(tbn);  // it carried each record's dates to the writer
    }
}

// The records to pay; none when the concept is not for this employee.
std::vector<Record> VacationPay::activar() {
    if (npag()) {
        trace(" Concepto no Liquidado  por Npag ", "S");
        return {};
    }
    if (keys.text<5>("CtrolFlexible").is("S") && !glo.hsltpsalario.is("F")) return {};

    glo.mlqsalpro = 0;
    DueRecords due = verextras(*this);
    if (due.records.empty()) return {};

    joined_ = due.joined;
    settings_ = {.aplicfactjor = keys.text<4>("AplicFactJor"),
                 .pagadiast = keys.text<4>("PagaDiasT"),
                 .diaspagar = keys.number("DiasPagar") / 100,
                 .salrd = keys.text<4>("SalRd"),
                 .respfsalini = keys.text<1>("RespFSalIni")};
    return std::move(due.records);
}

// Values and stores one record, and gives its value. An informed value goes with the first.
double VacationPay::pay(Record record) {
    if (keys.text<4>("PagPrimPVac").is("F")) apply_bonus_threshold(record);
    trace(" QVAC:ANO ", record.vac->ano, " QVAC:CNS ", record.vac->cns, " pagvac# ", record.pagvac, " WPPRIMAV# ",
          record.wpprimav, " QVAC:F_SAL_R ", record.f_sal_r, " QVAC:F_REG_R ", record.f_reg_r);
    if (record.pagvac == PayCode::none) return 0;

    tbn.fecha_inicio.date = record.f_sal_r;
    tbn.fecha_final.date = record.f_reg_r ? record.f_reg_r - 1 : Day{};
    work_ = {};
    liquidar(record);
    const double value = glo.w_vlr_liq;

    pagotrocptcons(record);
    graba_mvtliq();
    glo.w_vlr_liq = 0;
    glo.w_hrs_liq = 0;
    return value;
}

// Bonus rule "F": the bonus goes with the part of a vacation that brings its days to the threshold.
void VacationPay::apply_bonus_threshold(Record& record) const {
    const double threshold = days_that_earn_the_bonus(keys);
    const bool reaches_it = record.dias_t < threshold && threshold <= record.dias_t + record.vac->dias_vac;
    record.wpprimav = reaches_it && !record.vac->estado.is("", "3") ? PayCode::time : PayCode::none;
}

void VacationPay::graba_mvtliq() {
    if (glo.w_vlr_liq <= 0) return;
    const auto grbhrs = keys.text<4>("GrbHrs");
    if (grbhrs.is("N")) glo.w_hrs_liq = 0;
    if (grbhrs.is("P")) glo.w_hrs_liq = settings_.diaspagar > 0 ? work_.hours_to_pay : 0;
    trace(" GRABA_MVTLIQ GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Hrs_Liq ", glo.w_hrs_liq, " GrbHrs ", grbhrs);
    mvtliq();
}

// Valoriza "S": reported hours are worth the vacation salary, whatever value came with them.
void VacationPay::novedades() {
    if (!keys.text<4>("Valoriza").is("S") || glo.w_hrs <= 0) return;
    static const VacRow no_row;
    glo.w_vlr_liq -= glo.w_vlr;
    work_.factor = vosk::o_factor(ctx);
    salario(Record{.vac = &no_row, .f_sal_r = glo.f_inicial});
}

// Returns the savings fund with the vacation, past any restriction.
void VacationPay::ahorrovaca() {
    const auto savings_concept = keys.text<4>("CptAhorro");
    if (savings_concept.blank()) return;
    if (vosk::o_baselq(ctx, keys.grouping("AgrAhorro")) > 0) {
        trace(" Concepto Ahorro Vacacional Ya Liquidado", savings_concept);
        return;
    }
    const auto fund = fund_to_refund(ctx, savings_concept, "Hay Ahorro reportado ");
    if (!fund) return;

    prepare_refund(ctx, *fund);
    glo.w_vlr_liq += glo.valor_a;  // an earlier formula concept may have left this period's saving there
    trace(" LIQUIDA_AHE Concepto ", tbc.concepto, " W_SAL$ ", fund->balance, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    vosk::o_mvtliq(ctx);

    // The concept row is the refund's by now, so CptIntAhorro is a key of the refund concept.
    if (prepare_interest(ctx, *fund, keys.text<4>("CptIntAhorro"), commercial_if(nom.calendario.is("C")))) {
        vosk::o_mvtliq(ctx);
    }
}

}  // namespace kavro::vacation::lq034_vacation_pay

namespace kavro::vacation {

void lq034(Context& ctx) { lq034_vacation_pay::VacationPay{ctx}.run(); }

}  // namespace kavro::vacation

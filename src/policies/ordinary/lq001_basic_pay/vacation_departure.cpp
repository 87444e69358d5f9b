// The basic pay of the period that pays a vacation. The departure may lie after that period, in it or before it.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro::ordinary::basic_pay {

void VacationHours::depart() {
    days.var_sys();
    if (ctx.w_vacx == VacationState::returns_paid_ahead) return;

    if (glo.f_sal_r > glo.f_final) return saliodespuesperiodo();
    if (glo.f_sal_r >= glo.f_inicial) return salioenperiodo();
    salioantesperiodo();
}

void VacationHours::saliodespuesperiodo() {
    if (basic_stays_pending()) {
        days.dias_t_p = positive_or(days.dias_t_p, tnm.dias_p);
        days.var_sys();
        pay_whole_period();
        trace("Salida Horas por Vacaciones Sale despues y basico Pendiente ", glo.w_hrs);
        return;
    }
    // The days of the next period up to the departure are paid ahead.
    pay_until_departure(last_return_or_start());
    days.diasfeb = 0;
    if (!glo.w_f_cambio) salidasincambio();
}

void VacationHours::salidasincambio() {
    Span ahead{glo.f_final + 1, glo.f_sal_r - 1};
    if (counts_by_30() && ahead.from.day() == 31) ++ahead.from;
    if (glo.f_inicial.month() == 2) ahead.from = glo.f_final;

    const double rest_hours = !by_vector() || counter.has_working_day(ahead) ? restarotrord(*this, ahead) : 0;
    glo.w_hrs -= rest_hours;
    trace("Salida Horas por Vacaciones Despues de Ver Dias No habiles  Horas no tenidos en cuenta ", rest_hours);
}

void VacationHours::salioenperiodo() {
    if (const int sent = verenviovac(); sent > 0) {
        // They replace the count, that of earlier segments included.
        days.dias_t_p = divide(sent, sheet.hrsdia);
        glo.w_hrs = sent;
    } else if (pays_before_departure()) {
        pay_until_departure(glo.f_inicial);
        siemprefeb();
        pay_days(days.diasfeb);
    }
    if (glo.f_reg_r <= sheet.period.to && salioenprd_regresoantes()) calculafinalperiodo();
    glo.w_hrs += manejofebrero_porvac();
}

// Only whole hours count. A module without a code has sent nothing: a novelty without one is somebody's own entry.
int VacationHours::verenviovac() const {
    if (vsy.envio_vacac.blank()) return 0;
    constexpr std::string_view sendings =
        "SELECT OPERACION, HORAS FROM NVN WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ?"
        " AND ANO = ? AND MES = ? AND PERIODO = ? AND ENVIO = ? ORDER BY CONCEPTO, CCOSTO, CNSNVN";
    trace(" FILTRADO NVN PARA ENVIO DE VACACIONES ", sendings);

    int sent = 0;
    for (const auto& [operation, hours] : db.query<Text<1>, double>(sendings, emp.empleado, glo.tipo_nom, glo.clase_nom,
                                                                    glo.ano, glo.mes, glo.prd, vsy.envio_vacac)) {
        if (operation != novelty_operation::already_paid) sent = whole(sent + hours);
    }
    return sent;
}

// Pending days are an ordinary period's to pay, and the others go with the vacation. ForZa_bas_pen "S" has a vacation
// period pay both kinds, and "V" keeps any other period to the pending ones.
bool VacationHours::pays_before_departure() const {
    const auto forza = keys.text<4>("ForZa_bas_pen");
    if (is_vacation_period()) return !basic_stays_pending() || forza.is("S");
    return basic_stays_pending() || !forza.is("V");
}

// An ordinary period pays the tail; whether a special one does depends on Liq:VerificaVac and PagaCompleto.
bool VacationHours::salioenprd_regresoantes() const {
    const auto& check = glo.verificavac;
    if (!check.is("", "N", "I", "S")) return false;
    if (is_ordinary_period()) return true;
    if (check.is("I")) return false;
    if (check.is("S") || sheet.liq_vac_par == "S") return sheet.paga_completo.is("S");
    return !sheet.paga_completo.is("N");
}

void VacationHours::calculafinalperiodo() {
    if (by_vector()) return counter.contar_vfec({glo.f_reg_r, glo.f_final});
    if (!counts_by_30()) {
        // On real days the first day back is paid only on request.
        return pay_days(glo.f_final - glo.f_reg_r + (keys.text<4>("SumdiaFPrd").is("S") ? 1 : 0));
    }
    pay_tail();
    if (days.diasfeb > 0) {
        pay_days(-days.diasfeb);
        trace(" Le quito Febrero caculado en la salida DIASFEB# ", days.diasfeb);
    }
}

void VacationHours::salioantesperiodo() {
    if (is_vacation_period() && glo.verificavac.is("S")) return;

    if (glo.f_reg_r <= glo.f_final) {
        if (by_vector()) {
            counter.contar_vfec({glo.f_reg_r + 1, glo.f_final});  // without the first day back
        } else {
            pay_tail();
        }
        // The last period paid the vacation's first days as basic pay.
        if (keys.text<4>("DsctaHrsAntes").is("S")) pay_days(-days_between(glo.f_sal_r, glo.f_inicial));
        glo.w_hrs = std::max(glo.w_hrs, 0.0);
    }

    double february = manejofebrero_porvac();
    if (february == 0 && sheet.vac_par == "S") february = revfebrero_porvac(*this);
    glo.w_hrs += february;
    trace("Salida VacPar ", sheet.vac_par, " sumHORAS# ", february);
    trace("Salida dias_t_P$ ", days.dias_t_p, " GLO:w_hrs ", glo.w_hrs);
}

}  // namespace kavro::ordinary::basic_pay

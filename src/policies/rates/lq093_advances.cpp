// LQ093: advances on piece work ("A"), the recovery of the month's advances ("P"), and commissions.

#include <algorithm>

#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq093);

namespace kavro::rates {
namespace {

class Advances final : public Policy {
public:
    using Policy::Policy;

    void run() {
        glo.w_hrs_liq = 0;
        const bool reported = start_from_novelties();
        const auto respetarnvn = keys.text<1>("RespetarNVN");
        trace("RespetarNVN   ", respetarnvn, " Debug ", keys.whole("Debug"));
        if (!reported || respetarnvn.is("N")) {
            // What was reported is then only an input of the computation.
            const bool informed = glo.w_vlr_p > 0;
            glo.w_vlr_liq = informed ? glo.w_vlr_p : 0;
            glo.w_hrs_liq = informed ? glo.w_hrs_p : 0;
            liquidar();
        }
        if (glo.w_vlr_liq == 0) return;  // a negative value is stored too
        trace(" RespetarNVN  ", respetarnvn, " liquidar GLO:w_Vlr_Liq ", glo.w_vlr_liq, "  GLO:w_Hrs_Liq ",
              glo.w_hrs_liq);
        mvtliq();
    }

private:
    void liquidar() const {
        const auto kind = keys.text<1>("TipoCPT");
        const bool holds = vosk::o_conper(ctx, n_con_per);
        trace("Inicia concepto ", tbc.concepto, " Condicionador ", n_con_per, " TipoCPT ", kind, " tbc:RestVac ",
              restvac, " swconper#  ", holds);
        if (!is_due(kind, holds)) {
            trace("No Liquidado por Condicionador ", n_con_per);
        } else if (const auto off = keys.text<4>("Npag"); off == "S") {
            trace(" Concepto no Liquidado  por ", off);
        } else if (kind.is("P")) {
            anticipo_gnral();
        } else if (kind.is("A")) {
            anticipolabor();
        } else {
            vercomiciones();
        }
    }

    // The conditioner marks the periods that pay advances, so they are recovered in the others. For the other kinds
    // a conditioner that fails stops nothing unless RestVac asks for it.
    bool is_due(const Text<1>& kind, bool conditioner_holds) const {
        if (kind.is("P")) return !conditioner_holds;
        return conditioner_holds || restvac.is("", "N") || saved_by_restvac(VacationFilter::short_form);
    }

    // The period's base, as far as the commissions paid before cover it.
    void vercomiciones() const {
        const auto trigger = keys.grouping("AgrDispara");
        trace("AgrDispara ", trigger);
        trace("Tbc:N_Con_Per ", n_con_per);
        if (trigger.blank()) return;
        const double triggered = vosk::o_baselq(ctx, trigger);
        trace("Valor de la AgrDispara ", triggered);
        if (triggered <= 0) return;

        const double base = vosk::o_baselq(ctx, keys.grouping("AgrBase"));
        const double paid = vosk::o_salpro(ctx, keys.grouping("AgrComPag"), emp.f_antiguedad, glo.f_inicial);
        trace("Valor 1 ", base, " Valor 2 ", paid);
        glo.w_vlr_liq = std::min(base, paid);
    }

    // The month's reported earnings, or the minimum when that is more, less what was advanced before.
    void anticipolabor() const {
        if (glo.w_vlr <= 0) trace("NO viene reportadado ", glo.w_vlr);
        const auto advances = keys.grouping("AgrupAnticipos");
        trace(" Fecha Inicio Periodo ", glo.f_inicial, " Fin ", glo.f_final, " Mes ", glo.f_i, " al ", glo.f_f,
              " AgrupAnticipos ", advances, " AgrPagPer ", keys.grouping("AgrPagPer"), " N_Var_Per ",
              keys.whole("N_Var_Per"));
        const auto earlier = [&](vosk::Total mode) {
            return glo.f_i < glo.f_inicial ? vosk::o_salpro(ctx, advances, glo.f_i, glo.f_inicial, mode) : 0;
        };
        const double advanced = earlier(vosk::Total::values);
        const double earlier_hours = earlier(vosk::Total::hours);
        trace(" Pago Neto ", glo.w_vlr - advanced, " Valor Reportado ", glo.w_vlr, " Valor Anterior ", advanced,
              " Horas Anterior ", earlier_hours);

        const double month_pay = std::max(glo.w_vlr, advanced);
        const double minimum = controlminimo(calculahoras(earlier_hours));
        glo.w_vlr_liq = (minimum > 0 ? std::max(month_pay, minimum) : month_pay) - advanced;
        trace(" wcltl$ ", month_pay, " Tbc:VlrMinimo ", minimum, " wpagoNeto$ ", glo.w_vlr_liq, " W_VLRa$ ", advanced);
        trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    }

    struct Hours {
        double counted = 0;   // from the period's days worked; 0 when the hours were reported
        double in_month = 0;  // those of the period and of the earlier advances
    };

    // Also sets the hours of the movement.
    Hours calculahoras(double earlier) const {
        if (glo.w_hrs > 0) {
            glo.w_hrs_liq = glo.w_hrs;
            return {.in_month = glo.w_hrs + earlier};
        }
        if (keys.text<4>("CalculaHRS").is("N")) return {};

        auto day_types = keys.text<12>("DiasLab");
        if (day_types.blank()) day_types = "TND";
        const double net = vosk::o_diaslbnet(ctx, glo.f_inicial, glo.f_final, day_types) * tnm.hrs_dia;
        trace(" Horas anteriores ", earlier, " Horas netas ", net, " Horas Totales ", net + earlier, " tbc:DiasLab ",
              day_types);
        glo.w_hrs_liq = std::max(net, 0.0);
        return {glo.w_hrs_liq, net + earlier};
    }

    // The least that the month must have paid so far: all of the minimum only for a full period with reported earnings.
    double controlminimo(Hours hours) const {
        const auto source = keys.text<4>("CtlMinimo");
        const double minimum =
            source.is("VSY") ? vsy.sal_min_lega : (source.is("VAR") ? keys.number("VlrMinimo") / 100 : 0);
        if (minimum <= 0) return 0;
        if (glo.w_vlr > 0 && hours.counted == tnm.dias_p * tnm.hrs_dia) return minimum;
        const double prorated = divide(minimum, tnm.hors_por_mes) * hours.in_month;
        trace(" Tbc:VlrMinimo ", prorated, " Horas Totales ", hours.in_month);
        return prorated;
    }

    // All that was advanced in the month, unless some of it has been recovered already.
    void anticipo_gnral() const {
        const auto advances = keys.grouping("AgrupAnticipos");
        trace("Por anticipo_gnral AgrupAnticipos ", advances);
        if (advances.blank()) return;
        glo.w_vlr_liq = vosk::o_salpro(ctx, advances, glo.f_i, glo.f_f);
        trace("W_VLRa$ ", glo.w_vlr_liq);

        const auto recoveries = keys.grouping("AgrupDAnticipos");
        trace("Por anticipo_gnral AgrupDAnticipos ", recoveries, " para cintrolar si ya lo desconto");
        if (const double recovered = vosk::o_salpro(ctx, recoveries, glo.f_i, glo.f_f); recovered > 0) {
            glo.w_vlr_liq = 0;
            trace("ANTICIPO YA DESCONTADO W_VLD$ ", recovered, " EMP:EMPLEADO ", emp.empleado, " del ", glo.f_i, " al ",
                  glo.f_f);
        }
    }
};

}  // namespace

void lq093(Context& ctx) { Advances{ctx}.run(); }

}  // namespace kavro::rates

// The sources that take a percentage of a salary, or of a legal minimum.

#include <algorithm>

#include "policies/rates/keys.hpp"
#include "policies/rates/lq011_per_day_value/per_day_value.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq011);

namespace kavro::rates {

void PerDayValue::porcent_sal() const {
    const auto tpporcsal = keys.text<12>("TpPorcSal");
    trace(" --PorCent_sal TpPorcSal ", tpporcsal);
    const double percent = keys.number("PorcSal") / 100;
    if (tpporcsal.blank() || percent <= 0) return;

    const auto cap = keys.text<12>("MnjTope");
    const double fixed = tpporcsal.is("F") ? keys.number("VlrFijo") / 1000 : 0;
    double base = percentage_base(tpporcsal);
    if (tpporcsal.is("F")) trace(" Por F VlrFijo ", fixed, " w_Base_V$ ", base);
    trace(" Base ", base, " MnjTope ", cap);
    if (base <= 0) return;
    base = std::max(base, buscamin());

    const double threshold = keys.number("TopeDia") / 100;
    if (cap.is("S", "T")) {
        glo.w_vlr_liq += topedias(base * percent / 100, threshold, cap.is("S") ? keys.text<12>("DiasLab") : cap);
    } else if (cap.is("MENOR")) {
        glo.w_vlr_liq += std::max(0.0, threshold - base);  // up to a guaranteed amount
    } else if (cap.is("Mayor")) {
        topemayor(base, threshold);
    } else if (cap.is("Tope")) {
        glo.w_vlr_liq = tope(base, percent);
    } else if (cap.is("TopeSal")) {
        glo.w_vlr_liq = topesal(base, fixed);
    } else {
        glo.w_vlr_liq += base * percent / 100;
    }
    trace(" Valor liquidado", glo.w_vlr_liq);
}

double PerDayValue::percentage_base(const Text<12>& tpporcsal) const {
    if (tpporcsal.is("B", "F")) return glo.w_salh_act * tnm.hors_por_mes;
    if (tpporcsal.is("P")) return glo.w_salh_act * tnm.hrs_dia * tnm.dias_p;
    const auto grouping = keys.text<12>("AgrupBase");
    if (tpporcsal.is("V")) return glo.w_salh_act * vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    return tpporcsal.is("A") ? vosk::o_baselq(ctx, grouping) : 0;
}

// The least that the base can be.
double PerDayValue::buscamin() const {
    const auto source = keys.text<3>("CtlMinimo");
    trace(" BUSCAMIN CtlMinimo ", source, " Minimo Legal ", vsy.sal_min_lega);
    const double minimum = source.is("VSY") ? vsy.sal_min_lega : source.is("VAR") ? keys.number("VlrMinimo") : 0;
    trace(" FIN BUSCAMIN CtlMinimo ", source, " VlrMinimo ", minimum);
    return minimum;
}

// A limited daily value, for the days worked and those that the additional hours make up.
double PerDayValue::topedias(double daily, double limit, std::string_view day_types) const {
    trace(" En TopeDias Valor Dia Antes del Tope ", daily);
    if (limit > 0) daily = std::min(daily, limit);
    trace(" Valor Dia Despues del Tope ", daily, " tbc:TopeDia ", limit);

    const double extra_hours = vosk::o_baselq(ctx, keys.grouping("AgrupAdi"), vosk::Total::hours);
    const double days =
        vosk::o_diaslbnet(ctx, glo.f_inicial, glo.f_final, day_types) + divide(extra_hours, tnm.hrs_dia);
    trace(" Horas Adicionales ", extra_hours, " Dias laborados Totales ", days);
    return days * daily;
}

// The excess over a threshold, as far as the commissions paid before cover it.
void PerDayValue::topemayor(double base, double threshold) const {
    const auto grouping = keys.grouping("AgrComPag");
    if (threshold <= 0 || base <= threshold || grouping.blank()) return;
    const double paid = vosk::o_salpro(ctx, grouping, emp.f_antiguedad, glo.f_inicial);
    const double excess = base - threshold;
    trace(" En TopeMayor w_Base_V$ ", base, " tbc:TopeDia ", threshold, " wVlrComPag$ ", paid, " VlrAbono$ ", excess);
    glo.w_vlr_liq = std::min(excess, paid);
}

// The percentage up to a limit. Without the limit it is the whole base that is paid.
double PerDayValue::tope(double base, double percent) const {
    const double limit = keys.number("VlrTope");
    if (limit <= 0) return base;
    const double value = base * percent / 100;
    trace(" Valor ", value, " VlrTope ", limit);
    if (value <= limit) return value;
    trace(" Valor ", limit, " VlrTope ", limit);
    return limit;
}

// The fixed value, or else the base itself, for those who earn up to so many minimums.
double PerDayValue::topesal(double base, double fixed) const {
    const double minimum = buscamin();
    if (minimum <= 0) return base;
    const int count = positive_or(keys.whole("NroMinimo"), 1);
    trace(" TopeSal NroMinimo ", count, " TopeSal w_Base_V$ ", base, " VlrMinimo ", minimum * count);
    const double value = base > minimum * count ? 0 : positive_or(fixed, base);
    trace(" Fin TopeSal w_Base_V$ ", value, " VlrFijo ", fixed);
    return value;
}

// An entry fee: charged in the employee's first liquidation, unless he already has savings.
void PerDayValue::porcent_minimo() const {
    if (!emp.ind_p_liq.blank() && !keys.text<4>("EmpPrimLiq").is("NP")) return;
    const double share = keys.number("PorcMin") / 100;
    const double minimum = keys.number("MinimoLegal") / 100;
    if (share <= 0 || minimum <= 0) return;

    if (const auto savings_concept = keys.text<4>("CptAhorro"); !savings_concept.blank()) {
        double balance = 0;
        for (const AheRow& account : rows_of<AheRow>(ctx)) {
            if (account.cpto == savings_concept) balance += account.acumulado;
        }
        if (balance > 0) return;
    }
    glo.w_vlr_liq += minimum * share;
    trace(" En porcent_Minimo MinimoLegal ", minimum, " PorcMin ", share);
}

}  // namespace kavro::rates

// What the bonus takes from the employee's history: the years in which his vacations were earned, and his seniority.

#include <algorithm>

#include "policies/vacation/lq035_full_vacation_bonus/full_vacation_bonus.hpp"
#include "policies/vacation/seniority_row.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"

namespace kavro::vacation::lq035_full_vacation_bonus {
namespace {

// A long vacation is made of the rows of several years. One that begins on the day of the return is part of it.
bool is_of_current_vacation(const Globals& glo, const VacRow& vac) {
    return vac.f_sal_r && Span{glo.f_sal_r, glo.f_reg_r}.holds(vac.f_sal_r);
}

}  // namespace

// The number of causation years whose days reach the minimum with this vacation.
int FullVacationBonus::por_causacion(double minimum_days) const {
    trace(" POR_CAUSACION ", glo.f_sal_r, " al ", glo.f_reg_r);
    std::vector<int> years;
    for (const VacRow& vac : vacations_by_year(ctx)) {
        if (is_of_current_vacation(glo, vac) && (years.empty() || years.back() != vac.ano)) years.push_back(vac.ano);
    }
    trace("        LOC:NRO_PERIODOS ", years.size());
    return static_cast<int>(
        std::ranges::count_if(years, [&](int year) { return year_reaches_minimum(year, minimum_days); }));
}

// A year that had reached it before has had its bonus.
bool FullVacationBonus::year_reaches_minimum(int year, double minimum_days) const {
    trace("     VERIFIQUE_DIAS_VAC ", year, " del ", glo.f_sal_r, " al ", glo.f_reg_r);
    double before = 0;
    double now = 0;
    for (const VacRow& vac : rows_of<VacRow>(ctx)) {
        if (vac.ano != year || !is_of_current_vacation(glo, vac)) continue;
        before += vac.dias_t;
        now += vac.dias_vac;
    }
    trace("    Despues de VERIFIQUE_DIAS_VAC DIAS_T$ ", before, " DIAS_V$ ", now, " DIAS_TT$ ", before + now,
          " DiasVacMin ", minimum_days);
    return before < minimum_days && minimum_days <= before + now;
}

// The ordinary days of the pending vacations that begin within a year of their planned leave.
double FullVacationBonus::restadiascausacion() {
    double days = 0;
    for (const VacRow& vac : vacations_by_year(ctx)) {
        if (vac.estado != "1") continue;
        anniversary_ = anniversary(vac.f_sal_p, vac.f_sal_p.year() + 1);
        if (vac.f_sal_r >= anniversary_) continue;

        const Span away = days_away(vac.f_sal_r, vac.f_reg_r);
        trace(" para encontrar dias VSY:Clase_Dia ", vsy.clase_dia, " Fecha inicial  ", away.from, " Hasta f_fin$ ",
              away.to, " loc:F_Cump ", anniversary_, " VAC:ANO ", vac.ano, " VAC:F_SAL_R ", vac.f_sal_r,
              " VAC:F_REG_R ", vac.f_reg_r);
        for (const Day day : away) {
            if (vosk::o_tomtip(ctx, day) == vsy.clase_dia) ++days;
        }
        trace(" AL FINAL DiasReal$ ", days);
    }
    return days;
}

// The share of a year that a recent hire has served; 1 for anyone else. Days served beyond Dias_Max are not paid: a
// share of a year is never more than the whole bonus.
double FullVacationBonus::antiguedad() {
    const Day start = start_of_the_year();
    trace(" Ver Antiguedad del ", start, " AL ", glo.f_inicial);
    if (start >= emp.f_antiguedad) return 1;

    full_year_ = positive_or(keys.number("Dias_Max"), tipcld(*this).is("C") ? 360 : 365);
    days_served_ = days_served(emp.f_antiguedad, glo.f_final, calendar());
    trace(" Tipo de Calendario ", tipcld(*this), " Dias Maximo ", full_year_);
    trace(" F_FINAL ", glo.f_final, " F_ant ", emp.f_antiguedad, " DiasAntg$ ", days_served_);
    return std::min(days_served_ / full_year_, 1.0);
}

// Adds the amount of the seniority table. TpDiasTabla says up to when service counts: "CUM" the anniversary, "CVA" the
// planned leave of each pending vacation, else the end of the period. "VAC" cancels the bonus, its fixed value too.
void FullVacationBonus::vertablantg() {
    const auto table = keys.text<4>("Tbl_antg");
    if (table.blank()) return;
    const int days_per_year = positive_or(keys.whole("Dias_antg"), 365);
    const auto window = keys.text<4>("TpDiasTabla");

    if (window.is("CVA")) {
        pay_each_pending_vacation(table, days_per_year);
        trace(" tbc:TpDiasTabla ", window, " w_TAnt# ", 0, " GLO:w_vlr_liq ", glo.w_vlr_liq, " GLO:w_HRS_liq ",
              glo.w_hrs_liq);
        return;
    }
    const Span service{emp.f_antiguedad, window.is("CUM") ? anniversary_ : glo.f_final};
    trace(" ANTES DE O_TbAntg tbc:TpDiasTabla ", window, " del ", service.from, " al ", service.to);
    const TagRow* row = seniority_row(ctx, table, service, days_per_year);
    if (tracing()) trace(" Despues de Ver Tabla TpDiasTabla ", window, " PagaPrimS ", keys.text<4>("PagaPrimS"));
    trace(" Fin ctl_prim w_TAnt# ", row != nullptr);

    if (window.is("VAC")) {
        trace(" Por TpDiasTabla ", window, " Zerando w_TAnt# y GLO:w_vlr_liq ");
        glo.w_vlr_liq = 0;
    } else if (row != nullptr) {
        pag_tbl(*row);
        trace(" Fin vertablantg GLO:w_vlr_liq ", glo.w_vlr_liq, " w_TAnt# ", 1, " TAG:Var_AntG_01 ", row->var_antg_01,
              " TpDiasTabla ", window, " del ", service.from, " al ", service.to);
    }
}

// The values add up; the hours are those of the last.
void FullVacationBonus::pay_each_pending_vacation(const Text<4>& table, int days_per_year) {
    trace(" Inicio VERCUMVAC_ FILTRADO VAC ", emp.empleado);
    for (const VacRow& vac : vacations_by_year(ctx)) {
        if (vac.estado != "1") continue;
        const TagRow* row = seniority_row(ctx, table, {emp.f_antiguedad, vac.f_sal_p}, days_per_year);
        if (row != nullptr) pag_tbl(*row);
        if (tracing()) {
            trace(" Fin CUMVAC_ GLO:w_vlr_liq ", glo.w_vlr_liq, " w_TAnt# ", row != nullptr, " TAG:Var_AntG_01 ",
                  row != nullptr ? row->var_antg_01 : 0, " del ", emp.f_antiguedad, " al ", vac.f_sal_p, " PagaPrimS ",
                  keys.text<4>("PagaPrimS"));
        }
    }
}

void FullVacationBonus::pag_tbl(const TagRow& row) {
    const auto own_kind = keys.text<4>("TAGTp_Prim");
    const Text<4> kind = own_kind.blank() ? Text<4>{row.tp_prim} : own_kind;
    trace(" Inicia pag_tbl GLO:w_vlr_liq  ", glo.w_vlr_liq, " w_sal_HR$ ", hourly_, " TNM:Hrs_Dia ", tnm.hrs_dia,
          " TAG:Var_AntG_01 ", row.var_antg_01, " TAG:Tp_Prim ", row.tp_prim, " TAGTp_Prim ", own_kind);

    const SeniorityBase base{.hourly = hourly_, .share_paid = share_, .share_taken = glo.dias_vr / bonus_days_};
    if (const auto pay = seniority_pay(ctx, kind, row.var_antg_01, base)) {
        glo.w_vlr_liq += pay->value;
        glo.w_hrs_liq = pay->hours;
    }
    trace(" Fin  pag_tbl GLO:w_vlr_liq  ", glo.w_vlr_liq, " GLO:w_HRS_liq ", glo.w_hrs_liq, " w_sal_HR$ ", hourly_,
          " wDivVac$ ", share_, " TAG:Var_AntG_01 ", row.var_antg_01 / 100, " loc:tp_prim ", kind);
}

}  // namespace kavro::vacation::lq035_full_vacation_bonus

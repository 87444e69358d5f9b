// The modes, and what the reported units are worth.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/lq014_novelty_hours/novelty_hours.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq014);

namespace kavro::rates {

void NoveltyHours::run() {
    tbc.cantidad = 0;
    if (glo.tab_n.empty()) return;
    const NoveltyRows rows = novelty_rows(ctx);
    if (rows.empty()) {
        trace(" Concepto ", tbc.concepto, " ESTE CONCEPTO NO VIENE REPORTADO EN EL NVN");
        return;
    }
    if (const auto off = keys.text<4>("Npag"); off == "S") {
        trace(" Concepto no Liquidado  por ", off);
        return;
    }
    if (!passes_conditioner({.filter = VacationFilter::short_form})) return;

    liquida(rows);
    unstored_ = glo.w_vlr_liq;
    verificagrabable();
    glo.w_vlr_liq = unstored_;
    if (mode_ == Mode::as_reported || mode_ == Mode::each_row_task || is_task() || tpvalor_.is("S")) return;
    store_with_additions();
}

void NoveltyHours::liquida(NoveltyRows rows) {
    const auto liqindiv = keys.text<4>("LiqIndiv");
    if (liqindiv.is("S")) mode_ = Mode::as_reported;
    if (liqindiv.is("I")) mode_ = Mode::each_row;
    if (liqindiv.is("H")) mode_ = Mode::each_row_task;
    if (mode_ != Mode::as_reported) {
        salary_ = monthly_base();
        tpvalor_ = keys.text<4>("TpValor");
        vervlradic_ = keys.text<4>("VerVlrAdic");
    }

    make_current(ctx, rows.front());  // the first row's cost centre and loan hold for all
    if (mode_ == Mode::grouped) {
        normal(rows);
    } else {
        individual(rows);
    }
}

double NoveltyHours::monthly_base() const {
    const auto fact_pres = keys.text<4>("FACT_PRES");
    if (has_integral_salary(ctx) && !fact_pres.is("S", "D")) {
        trace("Empleado de salario Integral FACT_PRES No es S ni D ");
    }
    const double salary = round_to(salary_part(ctx, glo.w_salh_act * tnm.hors_por_mes, fact_pres), 1);

    const auto grouping = keys.grouping("Agrup_Cpt_AC");
    const auto tpbase = keys.text<4>("TpBase");
    if (grouping.blank() || !tpbase.is("P", "U")) return salary;
    const double earned = vosk::o_baselq(ctx, grouping) + vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f);
    return tpbase.is("P") ? earned : salary + earned;
}

void NoveltyHours::normal(NoveltyRows rows) {
    for (const NoveltyRow& row : rows) {
        hours_ += row.horas;
        units_ += row.valor;
    }
    tbn = rows.back();
    liquidacion();
}

void NoveltyHours::individual(NoveltyRows rows) {
    const NoveltyRow* last_valued = &rows.back();
    double units_valued = 0;
    for (const NoveltyRow& row : rows) {
        tbn = row;
        hours_ = row.horas;
        units_ = row.valor;
        if (mode_ == Mode::as_reported) {
            pay_as_reported();
        } else if (liquidacion()) {
            last_valued = &row;
            units_valued += row.valor;
        }
    }
    // For what is still to be stored.
    tbn = *last_valued;
    if (mode_ == Mode::each_row) tbc.cantidad = units_valued;
}

// A row without a value is paid by its hours.
void NoveltyHours::pay_as_reported() const {
    const double hourly = positive_or(tbc.valor, glo.w_salh_act);
    glo.w_vlr_liq = positive_or(tbn.valor, std::max(tbn.horas, 0.0) * hourly * positive_or(tbc.factor, 1));
    glo.w_hrs_liq = tbn.horas;
    o_grabmvto();
}

// False when there was nothing to value.
bool NoveltyHours::liquidacion() {
    tbc.cantidad = units_;
    if ((is_task() ? hours_ : units_) <= 0) return false;
    if (tpvalor_.is("F")) {
        fixed_value();
    } else if (is_task()) {
        task_value();
    } else {
        return buscartablatimp();
    }
    return true;
}

// The month's units at today's price, less what the month has paid for them. Units are stored as hours.
void NoveltyHours::fixed_value() const {
    const auto paid = keys.grouping("Agrup_Cpt_PA");
    const double month_units = units_ + vosk::o_salpro(ctx, paid, glo.f_i, glo.f_f, vosk::Total::hours);
    glo.w_vlr_liq = std::max(0.0, month_units * unit_value() - vosk::o_salpro(ctx, paid, glo.f_i, glo.f_f));
    glo.w_hrs_liq = units_;
    if (mode_ == Mode::each_row) store_and_clear();
}

double NoveltyHours::unit_value() const {
    if (!keys.text<4>("MnjTope").is("S")) {
        return keys.number("ValorFijo") / 100 / positive_or(keys.number("FijoPorc"), 1);
    }
    return (salary_ < keys.number("VlrTope") ? keys.number("ValorFijoC") : keys.number("ValorFijoB")) / 100;
}

// The concept's value for each hour ("L"), or once whatever the hours ("H").
void NoveltyHours::task_value() {
    glo.w_vlr_liq = std::max(0.0, tbc.valor) * (tpvalor_.is("L") ? hours_ : 1);
    glo.w_hrs_liq = hours_;
    if (mode_ == Mode::each_row_task) return store_and_clear();
    // What the registers hold afterwards is what the split posts as exempt.
    store_with_additions();
}

// What employee and company contribute for each unit, by salary range.
bool NoveltyHours::buscartablatimp() {
    const auto table = keys.text<2>("TablaImp");
    if (vervlradic_.is("A") || table.blank()) return false;
    const TimRow* range = vosk::o_tabimp(ctx, table, salary_);
    if (range == nullptr) return false;

    if (mode_ != Mode::each_row) aportetrab_ = aporteempr_ = 0;
    aportetrab_ += range->var_imp_01 * units_;
    aporteempr_ += range->var_imp_02 * units_;
    glo.w_vlr_liq = aportetrab_;
    return true;
}

void lq014(Context& ctx) { NoveltyHours{ctx}.run(); }

}  // namespace kavro::rates

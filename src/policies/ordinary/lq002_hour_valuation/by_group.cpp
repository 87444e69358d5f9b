// The grouped form: a movement for each run of rows with the same cost centre, loan and labour code.

#include "policies/common/job_salary.hpp"
#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/parameters.hpp"

namespace kavro::ordinary::hour_valuation {
namespace {

bool same_group(const NoveltyRow& first, const NoveltyRow& row) {
    return same_cost_centre_and_loan(first, row) && first.labor == row.labor;
}

// The first trade, in order of code, that the concept's novelties name for the cost centre being paid.
std::optional<Text<20>> reported_trade(Context& ctx) {
    const Globals& glo = ctx.glo;
    const auto novelties = ctx.db.query<Text<20>, Text<20>, Text<1>>(
        "SELECT OFICIO, CCOSTO, OPERACION FROM NVN WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ?"
        " AND TIPO_NOM = ? AND CLASE_NOM = ? AND CONCEPTO = ? ORDER BY CNSNVN",
        ctx.emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom, ctx.tbc.concepto);

    std::optional<Text<20>> first;
    for (const auto& [trade, cost_centre, operation] : novelties) {
        if (cost_centre != glo.w_ccosto || operation == novelty_operation::already_paid) continue;
        if (!first || trade < *first) first = trade;
    }
    return first;
}

// A trade has one monthly salary, or one for each union relation; 0 when it has none for this employee.
double trade_salary(Context& ctx, const Text<20>& code) {
    const OsaRow* row = job_salary_row(ctx, code);
    return row != nullptr ? row->sal_mes : 0;
}

}  // namespace

// A row that is not valued still ends a group.
void HourValuation::liquida_nvn(NoveltyRows rows) {
    for_each_run(rows, same_group, [&](NoveltyRows run) {
        Group group;
        for (const NoveltyRow& row : run) {
            make_current(ctx, row);
            if (is_valued(row)) valoriza(group, row);
        }
        liq_ccosto(group);
    });
}

void HourValuation::valoriza(Group& group, const NoveltyRow& row) {
    trace(" Posicion ", &row - glo.tab_n.data() + 1, " GLO:N_NVN ", glo.n_nvn(), " TBN:Horas ", row.horas,
          " TBN:Valor ", row.valor, " TBN:Labor ", row.labor, " TBN:Ccosto ", row.ccosto);
    group.labour_value += calculabor(row);

    const NoveltyAmount amount = searches_absences_ ? buscarausprd(row) : NoveltyAmount{row.horas, row.valor};
    if (amount.value > 0) {
        group.reported.hours += amount.hours;
        group.reported.value += amount.value;
        return;
    }
    HoursAtBase& hours = change_day_ ? tipo_cambio(group, row) : group.unsplit;
    hours.worked += amount.hours;
    hours.to_pay += amount.hours * shift_surcharge(row);
}

// The side of the salary change on which a row falls. Only Fcambio "I" pays the day of the change at the previous base.
HourValuation::HoursAtBase& HourValuation::tipo_cambio(Group& group, const NoveltyRow& row) const {
    const Day last_day_before = fcambio_.is("I") ? change_day_ : change_day_ - 1;
    return fcambio_.is("A") || date_of(row) <= last_day_before ? group.before_change : group.after_change;
}

// The row's hours as reported, at the rate of its labour code. With LabPorSalHrs the rate is in hourly salaries.
double HourValuation::calculabor(const NoveltyRow& row) const {
    if (!keys.text<1>("CalcuLabor").is("S") || is_blank(leervsv(ctx, "Tge:Labor"))) return 0;
    const double rate = to_number(vosk::vertge(ctx, "Tge:Labor", row.labor, "Tge:LabValor"));
    if (rate <= 0) return 0;
    return row.horas * rate * (keys.text<4>("LabPorSalHrs").is("S") ? glo.w_salh_act : 1);
}

// Values, caps and stores a group, whose last row is current.
void HourValuation::liq_ccosto(const Group& group) {
    const NoveltyAmount amount = value_group(group);
    glo.w_vlr_liq = amount.value;
    glo.w_hrs_liq = amount.hours;
    if (base_.paid_once) base_.in_place_of_rows = NoveltyAmount{};

    tope();
    if (glo.w_vlr_liq > 0) store();
    flexible();
}

NoveltyAmount HourValuation::value_group(const Group& group) const {
    const double hourly = buscarsalofi().value_or(base_.current);
    const double at_bases =
        group.before_change.to_pay * base_.previous + (group.after_change.to_pay + group.unsplit.to_pay) * hourly;
    const double unsplit_hours = group.reported.hours + group.unsplit.worked;
    tell_if_unpriced(at_bases);
    const NoveltyAmount of_rows{group.before_change.worked + group.after_change.worked + unsplit_hours,
                                at_bases * payment_factor_ * additional_factor_ + group.reported.value};
    trace(" GLO:w_Hrs_BasA ", group.before_change.worked, " GLO:w_Hrs_BasD ", group.after_change.worked,
          " GLO:w_Hrs_Liq ", of_rows.hours, " GLO:w_Vlr_Liq ", of_rows.value, " w_SalhAct$ ", hourly, " WFCTPAG$ ",
          payment_factor_, " LOC:FACTOR ", additional_factor_, " W_HRS$ ", group.reported.hours, " W_HRS2$ ",
          group.unsplit.worked);

    if (keys.text<1>("CalcuLabor").is("S")) return {unsplit_hours, group.labour_value};
    return base_.in_place_of_rows.value_or(of_rows);
}

// The hourly salary of the trade that was worked, for a concept that pays it in place of the employee's own.
std::optional<double> HourValuation::buscarsalofi() const {
    if (keys.text<4>("Saloficio").is("", "N")) return std::nullopt;
    trace_always(" nvn  ", "Empleado ", emp.empleado, " Concepto ", tbc.concepto, " Ccosto ", glo.w_ccosto);

    const auto trade = reported_trade(ctx);
    const double monthly = trade ? trade_salary(ctx, *trade) : 0;
    if (monthly <= 0) return std::nullopt;
    trace(" OSA:Sal_Mes  ", monthly, " Oficio ", *trade);
    return divide(monthly, tnm.hors_por_mes);
}

}  // namespace kavro::ordinary::hour_valuation

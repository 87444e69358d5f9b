// Finding the employee's benefit row, and the three kinds of benefit.

#include "policies/common/affiliation_percentage.hpp"
#include "policies/common/minimum_wage_cap.hpp"
#include "policies/prorated/lq010_benefits/benefit.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/parameters.hpp"

namespace kavro::prorated {

// Salary types: "F" flexible and "I" by indicators name their template; "N" has no benefits.
void Benefit::plantilabenef() {
    glo.w_vlr_liq = 0;
    if (glo.hsltpsalario.is("N")) return;

    const Text<12> plan = glo.hsltpsalario.is("F", "I") ? Text<12>{glo.hslcnmed} : buscarplantilla();
    const double previous = previous_amount();
    const EmpcRow* row = benefit_row(plan, tbc.concepto);
    trace(" GLO:HSLTPSALARIO ", glo.hsltpsalario, " LOC:HSLCNMED ", plan, " EMPC:VALOR ",
          row != nullptr ? row->valor : 0, " EMPC1:VALOR ", previous);
    if (row == nullptr) return;

    row_conditioner = row->cond_per;
    if (row_conditioner > 0 && !vosk::o_conper(ctx, row_conditioner) && !restricciovac()) return;
    if (glo.hsltpsalario.is("I")) {
        indicadores(*row);
        return;
    }

    // A hire is no salary change. An amount split at one is already in proportion to its days.
    const bool salary_changed = glo.w_f_cambio && emp.f_antiguedad < glo.f_inicial;
    cpt_grabado_ = keys.text<4>("CptGrabado");
    if (row->calculado.number() == 1) {
        beneficiocalculado();
        if (salary_changed) return;
    } else if (row->valor > 0) {
        if (salary_changed && pay_split_at_salary_change(row->valor, previous)) return;
        if (!keys.text<4>("TpVlrEMPC").is("P")) valorfijo(row->valor);
    }
    proporcion();
}

// The employee's last template by number, whatever its dates and state.
Text<12> Benefit::buscarplantilla() const {
    Text<12> last;
    for (const EmpbRow& plan : rows_of<EmpbRow>(ctx)) last = std::max(last, plan.cnsempb);
    return last;
}

const EmpcRow* Benefit::benefit_row(const Text<12>& plan, const Text<4>& concept_code) const {
    return find_row(rows_of<EmpcRow>(ctx),
                    [&](const EmpcRow& row) { return row.cnsempb == plan && row.concepto == concept_code; });
}

// The benefit before a salary change, which the template of that time may keep under another concept (CptEMPC).
double Benefit::previous_amount() const {
    if (!glo.w_f_cambio || glo.hslcnsempba.blank()) return 0;

    const auto earlier_code = keys.text<4>("CptEMPC");
    if (const EmpcRow* row = benefit_row(glo.hslcnsempba, earlier_code.blank() ? tbc.concepto : earlier_code)) {
        return row->valor;
    }
    trace_always(" Para el concepto ", tbc.concepto, " pantilla anterior no encontrada GLO:HSLCNSEMPBA ",
                 glo.hslcnsempba);
    return 0;
}

bool Benefit::pay_split_at_salary_change(double amount, double previous) {
    const double split = cambio_sal(amount, previous);
    if (split > 0) glo.w_vlr_liq += split;
    return split > 0;
}

// What the company saves in contributions on the part of a flexible salary that is not salary. Both the whole salary
// and its salary part stop at the cap, so without a cap there is no benefit. Only absences reduce it.
void Benefit::beneficiocalculado() {
    if (!glo.hsltpsalario.is("F")) return;

    const double rate = verporcentje(ctx, trace);
    const double cap = tope_salarios(ctx, trace);
    const double salary = salariointegral();
    const double whole_base = std::min(salary, cap);
    const double salary_base = std::min(salary * glo.hslporcdesal / 100, cap);
    const double day_value = divide((whole_base - salary_base) * rate, days_to_pay_);

    window = review.is("M") ? month_of(glo) : period_of(glo);
    not_paid.absences = 0;
    buscarausvacinc();
    if (!keys.text<3>("TipoDiasRest").is("A", "AI", "T")) {
        // The search did not look for absences; those of the last day type count all the same.
        Text<1> last_type;
        DayTypes{*this}.for_each([&](std::string_view type) { last_type = type; });
        search_absences(last_type);
    }

    days_to_pay_ -= not_paid.absences;
    glo.w_vlr_liq = day_value * days_to_pay_;
    trace(" VlrTop$ ", cap, " Variable2$ ", whole_base, " Variable3$ ", salary_base, " Porctje$ ", rate, " Valordia$ ",
          day_value, " DIAST$ ", days_to_pay_, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

// The row holds the indicator's budget and its weight in percent; the salary history, the least fulfilment that pays.
void Benefit::indicadores(const EmpcRow& row) {
    if (reported_value_ <= 0) return;
    glo.w_hrs_liq = 0;
    if (row.valorliq <= 0) return;

    const double fulfilment = reported_value_ / row.valorliq * 100;
    if (!exceeds(glo.hslporcdesal, fulfilment)) glo.w_vlr_liq = period_salary() * fulfilment * row.valor / 10000;
    trace(" LOC:REPORTADO ", reported_value_, " EMPC:VALORLIQ ", row.valorliq, " LOC:CUMPLIM ", fulfilment,
          " GLO:HSLPORCDESAL ", glo.hslporcdesal, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

}  // namespace kavro::prorated

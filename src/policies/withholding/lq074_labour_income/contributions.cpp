// The mandatory health contribution: as liquidated, or as an employee variable declares it.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::withholding {

void Withholding::ded_salud() {
    health.deduction = base_agr(keys.grouping("Agrup_Cpt_Sl"));

    const Text<20> variable = keys.text<20>("Prf:VaribSldObl");
    if (variable.blank()) return;
    if (!by_table() || !keys.text<4>("DedSalProc").is("S")) {
        var_emv(variable);
    } else if (const Text<4> grouping = keys.grouping("Agrup_Cpt_Sal"); !grouping.blank()) {
        health.deduction = health.declared = base_agr(grouping);
    }
}

// An employee without the variable keeps the contribution that was liquidated.
void Withholding::var_emv(const Text<20>& variable) {
    const EmvRow* row = find_row(rows_of<EmvRow>(ctx), [&](const EmvRow& emv) { return emv.variable_.is(variable); });
    if (row == nullptr) {
        trace_always(options.missing_health_line, emp.empleado, " SIN VARIABLE DE USUARIO PARA SALUD REVISE ERROR() ",
                     "No existe ", variable);
        return;
    }
    health.declared = row->dato.number();
    health.deduction = health.declared > 0 ? prorated_health(health.declared) : health.declared;
}

// Unlike a declared deduction, the contribution meets no cap, so every code prorates it here.
double Withholding::prorated_health(double monthly) const {
    switch (spread) {
        case Spread::by_periods:
        case Spread::by_hours_first:
        case Spread::by_hours_twice:
        case Spread::by_all_hours:
        case Spread::by_all_hours_once: return proyecta_valor(monthly);
        case Spread::none: return month.hours_paid == 0 ? 0 : monthly;
        case Spread::by_position:
            if (keys.text<4>("VacenBase").is("P")) {
                const bool leaves_or_returns =
                    glo.w_vac == VacationState::leaves || glo.w_vac == VacationState::returns;
                return prorated(monthly, leaves_or_returns ? month.hours_paid_now : month.hours_paid);
            }
            break;
        default: break;
    }
    return prorated_declared(monthly);
}

}  // namespace kavro::withholding

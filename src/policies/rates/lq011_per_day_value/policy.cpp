// Who gets the concept, and the order of its sources.

#include "policies/common/worker_grouping.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/lq011_per_day_value/per_day_value.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"

// Checks whether the employee gets the concept, then runs the sources one after another on the
// shared register glo.w_vlr_liq. Most add to what they find there, but some assign it, so their
// order is part of the result.
KAVRO_KEYS_READ_HERE(lq011);

namespace kavro::rates {

void PerDayValue::liquidar() {
    if (!is_eligible()) return;
    if (tracing()) {
        trace(" VlrDef ", keys.text<12>("VlrDef"), " DiasNetos ", keys.text<12>("DiasNetos"), " TpDia ",
              keys.text<12>("TpDia"), " DiasLab ", keys.text<12>("DiasLab"), " TpPorcSal ", keys.text<12>("TpPorcSal"),
              " PorcMin ", keys.number("PorcMin") / 100, " DisparaCPT ", keys.text<4>("DisparaCPT"));
    }

    vlr_def();
    // A whole period away ends the run here, dropping what vlr_def added and skipping the later
    // sources.
    if (dias_netos() == Presence::away_whole_period) {
        glo.w_vlr_liq = 0;  // not even an informed value is paid
        return;
    }
    dias();
    porcent_sal();
    porcent_minimo();
    // Must follow the sources above, whose sum it replaces once it stores movements; tabla then
    // adds on top.
    disparacpt();
    tabla();
}

bool PerDayValue::is_eligible() const {
    if (npag()) {
        trace("Concepto ", tbc.concepto, " no Liquidado  por Npag ", "S");
        return false;
    }
    if (!passes_conditioner({.names_concept = true, .refusal = " No Liquidado por Condicionador N_Con_Per "})) {
        return false;
    }
    return (tbc.agrup_trab.blank() || in_worker_grouping(ctx)) && passes_employee_filter();
}

// A list of the employees who get the concept or, with MnjAgr "E", of those who do not.
bool PerDayValue::passes_employee_filter() const {
    const auto grouping = keys.text<12>("AgrEmp");
    if (grouping.blank()) return true;

    const auto mode = keys.text<12>("MnjAgr");
    const auto datum = keys.text<12>("AgrDato");
    const bool listed = std::ranges::any_of(
        rows_of<OgrRow>(ctx), [&](const OgrRow& row) { return row.agrupacion == grouping && row.dato == datum; });
    trace(" MnjAgr ", mode, " Empleado ", emp.empleado, " AgrEmp ", grouping, " AgrDato ", datum, " error# ", !listed);
    // Being listed and mode "E" must differ: a listed employee passes unless the mode is "E", an
    // unlisted one passes only with "E".
    return listed != mode.is("E");
}

void lq011(Context& ctx) { PerDayValue{ctx}.run(); }

}  // namespace kavro::rates

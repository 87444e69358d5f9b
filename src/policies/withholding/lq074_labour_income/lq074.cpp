// LQ074: withholding on labour income by procedure 1 or 2, with its record.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::withholding {
namespace {

constexpr Options lq074_options{.extended_codes = true,
                                .alias_switch = true,
                                .rules_of_2023 = true,
                                .single_stage_caps = true,
                                .open_month_proration = true,
                                .own_rounding = true,
                                .procedure_1_concept = true,
                                .trace_indent = "   ",
                                .missing_health_line = " --VAR_EMV EMPLEADO "};

}  // namespace

RecordedWithholding::RecordedWithholding(Context& context) : Withholding{context, lq074_options} {}

void RecordedWithholding::run() {
    open_summary();
    const bool computed = !start_from_reported() && liquidar();
    // Without a percentage nothing is withheld, but what the month has withheld is still given back.
    if (computed && lacks_percentage() && !withholding_row) glo.w_vlr_liq = 0;
    if (tbc.redondeo.is("M") && own_keys.text<5>("MeftRetMes").is("N")) {
        glo.w_vlr_liq = round_to(glo.w_vlr_liq, 1000);
        month_tax = glo.w_vlr_liq;
    }
    crear_meft();
    store_result();
}

// Computes and settles the tax; false when the concept is not for this employee or period.
bool RecordedWithholding::liquidar() {
    groupings.cpt_rft = keys.grouping("Cpt_Rft");
    if (emp.procedimto.blank() || (keys.text<4>("SoloProc1").is("S") && !by_table())) {
        trace(" No liquidado por Procedimiento ", emp.procedimto);
        return false;
    }
    if (!is_due()) return false;
    procesonormal();
    settle();
    return true;
}

void lq074(Context& ctx) { RecordedWithholding{ctx}.run(); }

}  // namespace kavro::withholding

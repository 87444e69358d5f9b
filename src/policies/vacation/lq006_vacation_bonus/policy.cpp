// Whether the bonus is due, and the bonus as a value or a percentage.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq006_vacation_bonus/vacation_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/seniority_row.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"

// Decides whether the vacation bonus is due, settles its type and size, and adds its value to
// glo.w_vlr_liq. liquidar() values the types "V" and "P" here and hands "D" to tipo_prom(). The
// checks depend on glo.w_prima_v, which a vacation-pay concept such as lq005 raises or clears, so
// that concept has to run first.
KAVRO_KEYS_READ_HERE(lq006);

namespace kavro::vacation::lq006_vacation_bonus {

void VacationBonus::liquidar() {
    if (npag()) {
        trace(" Concepto no Liquidado  por ", "S");
        return;
    }
    if (!is_due()) return;

    // Hours left in the shared state must not go with this bonus; of the three types only "D" can
    // set them again, through igual().
    glo.w_hrs_liq = 0;
    const Text<4> type = glo.tp_prim.blank() ? keys.text<4>("Tp_Prima") : Text<4>{glo.tp_prim};
    if (type.blank()) {
        trace.missing_setting(
            " No liquidado por Tipo de Prima   No Indicada en la Clase de Nomina ni en la variable Tp_Prima");
        return;
    }
    // Size falls back apart from type, so a class may give "D" and leave the number to Dias_Prima.
    // It is an amount for "V", a percentage for "P" and days for "D".
    const double size = positive_or(glo.prim_vac, keys.number("Dias_Prima"));
    if (size <= 0) {
        trace.missing_setting(
            " No liquidado por Dias de Prima   No Indicada en la Clase de Nomina ni en la variable Dias_Prima");
        return;
    }
    trace(" Tp_Prima  ", type, " Dias_Prima  ", size, " Promedio ", keys.text<4>("Promedio"));

    if (type == "V") {
        glo.w_vlr_liq += size;
        add_seniority_amount();
    } else if (type == "P") {
        // At 10 an hour, 120 hours in the period and a size of 50, this adds 10 * 120 * 50 / 100 =
        // 600.
        glo.w_vlr_liq += glo.w_salh_act * hours_of_a_period(ctx) * size / 100;
    } else if (type == "D") {
        tipo_prom(size);
    }
}

bool VacationBonus::is_due() const {
    const bool eligible = glo.w_prima_v != 0 && (!has_integral_salary(ctx) || keys.text<1>("Pm2Ps3") == "I");
    const int minimum_days = keys.whole("topeMin");
    trace(" GLO:w_Prima_V = ", glo.w_prima_v, " loc:pagaPrim ", eligible, " topeMin ", minimum_days, " GLO:Dias_VR ",
          glo.dias_vr);
    // With topeMin 10, a vacation of 9 days earns nothing and one of 10 passes. Zero or less turns
    // the minimum off.
    if (minimum_days > 0 && glo.dias_vr < minimum_days) return false;
    if (eligible && versipagaprima()) return true;

    trace(" No liquidado por loc:pagaPrim = ", 0, " GLO:w_Prima_V ", glo.w_prima_v);
    return false;
}

// The bonus is paid with the vacation, unless Pm1Ps1 "R" makes it wait for the return.
bool VacationBonus::versipagaprima() const {
    const auto pm1ps1 = keys.text<1>("Pm1Ps1");
    const bool waits = pm1ps1 == "R";
    trace(" Inicia versipagaprima  loc:pagaPrim ", !waits, " GLO:W_VAC ", glo.w_vac, " Pm1Ps1 ", pm1ps1, " Pm1Ps2 ",
          keys.text<1>("Pm1Ps2"));
    // The answer counts only when the bonus waits; otherwise it just feeds the trace.
    const bool falls_due = any_segment([&] { return falls_due_now(); });
    trace(" fin versipagaprima  loc:pagaPrim ", !waits || falls_due, " PAGAPRIMA$ ", falls_due);
    return !waits || falls_due;
}

// On the return or, with "D" in either key, when the vacation is paid in money.
bool VacationBonus::falls_due_now() const {
    const auto pm1ps1 = keys.text<1>("Pm1Ps1");
    const auto pm1ps2 = keys.text<1>("Pm1Ps2");
    const bool on_return = pm1ps1 == "R" && period_days(ctx).holds(glo.f_reg_r);
    trace(" Inicia VERVACACIONES Pm1Ps1 ", pm1ps1, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Inicial ", glo.f_inicial,
          " GLO:F_Final ", glo.f_final, " PAGAPRIMA$ ", on_return);
    // A "D" in Pm1Ps1 changes only the trace, as versipagaprima() does not wait then. With "R"
    // there, "D" in Pm1Ps2 releases the bonus of a vacation in money before the return.
    const bool due = on_return || ((pm1ps1 == "D" || pm1ps2 == "D") && glo.ind_dinero == "1");
    trace(" Inicia VERVACACIONES Pm1Ps2 ", pm1ps2, " GLO:Ind_Dinero ", glo.ind_dinero, " PAGAPRIMA$ ", due);
    return due;
}

// With a seniority table, the whole bonus, its fixed value too, is only for a vacation of which nothing was taken yet.
void VacationBonus::add_seniority_amount() {
    const auto table = keys.text<4>("Tbl_antg");
    if (table.blank()) return;

    const bool untouched_vacation = std::ranges::any_of(rows_of<VacRow>(ctx), [](const VacRow& vac) {
        return (vac.estado == "1" || vac.ind_dinero == "1") && vac.dias_t <= 0;
    });
    if (!untouched_vacation) {
        // Clears the whole running value, not just the size that liquidar() added.
        glo.w_vlr_liq = 0;
        return;
    }
    const TagRow* row =
        seniority_row(ctx, table, {emp.f_antiguedad, glo.f_final}, positive_or(keys.whole("Dias_antg"), 365));
    // Without a usable row the fixed value stands alone.
    if (row == nullptr || !row->tp_prim.is_exactly("V", "P", "D")) return;
    if (const auto pay = seniority_pay(ctx, row->tp_prim, row->var_antg_01, {.hourly = glo.w_salh_act})) {
        glo.w_vlr_liq += pay->value;
    }
}

}  // namespace kavro::vacation::lq006_vacation_bonus

namespace kavro::vacation {

void lq006(Context& ctx) { lq006_vacation_bonus::VacationBonus{ctx}.run(); }

}  // namespace kavro::vacation

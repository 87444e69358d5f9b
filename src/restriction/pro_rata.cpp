// Vacation days at the concept's rate for the period.

#include "restriction/call.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::restriction {

// Scales the value by hours: 80 hours of a 3000 value for 240 hours give 1000. Without hours
// w_vlr_pro keeps its old amount, so callers clear it first.
void Call::value_hours(double hours_of_the_value) {
    if (glo.w_hrs <= 0) return;
    glo.w_vlr = divide(glo.w_hrs * glo.w_vlr_liq, hours_of_the_value);
    glo.w_vlr_pro = round_to(glo.w_vlr, 1);
}

void Call::proporc() {
    glo.w_hrs = (glo.f_reg_r - glo.f_sal_r) * tnm.hrs_dia;
    const bool longer_than_a_period = glo.w_hrs > period_hours();
    // The concept keeps its whole value here, though w_hrs already holds the vacation's hours.
    if (!longer_than_a_period && returns_in_period()) return;

    vlr_neto();
    if (longer_than_a_period && glo.f_sal_r <= glo.f_final) {
        replace_value(glo.w_vlr_pro);
    } else {
        add_to_value(glo.w_vlr_pro);
    }
}

// A return on the day after the period gives 0 hours, and the cleared w_vlr_pro adds 0.
void Call::total() {
    glo.w_vlr_pro = 0;
    glo.w_hrs = (glo.f_reg_r - (glo.f_final + 1)) * tnm.hrs_dia;
    vlr_neto();
    add_to_value(glo.w_vlr_pro);
}

void vlr_neto(Context& ctx) { Call{ctx}.vlr_neto(); }
void proporc(Context& ctx) { Call{ctx}.proporc(); }
void total(Context& ctx) { Call{ctx}.total(); }

}  // namespace kavro::restriction

// Who is cut off from the bonus, and the limits of its base and value.

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/salary.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

// A pension that began after Fecha_Corte earns no bonus, unless it began by Fecha_Corte2 and is a small one.
bool ServiceBonus::passes_pensioner_cut_off() const {
    const Day cut_off{keys.whole("Fecha_Corte")};
    if (!cut_off || emp.f_jubilado <= cut_off) return true;

    const Day second_cut_off{keys.whole("Fecha_Corte2")};
    const int minimum_wages = keys.whole("NroSalMin");
    const bool excepted = emp.f_jubilado <= second_cut_off && minimum_wages > 0
                       && !exceeds(monthly_salary(ctx) * vosk::o_factor(ctx), minimum_wages * vsy.sal_min_lega);
    if (!excepted) {
        trace(" No liquidado por EMP:F_Jubilado ", emp.f_jubilado, " Fecha_Corte ", cut_off, " Fecha_Corte2 ",
              second_cut_off);
    }
    return excepted;
}

// The key Tptope says what the limit in minimum wages is for:
//
//     "M", "MY"   the least, and the most, that the current salary may be
//     "PR"        the most that `compared` may be
//     "P"         a cap on the value
//
// With any other code the base has a floor instead.
void ServiceBonus::tope(double compared) {
    const auto type = keys.text<5>("Tptope");
    if (!type.is("M", "MY", "P", "PR")) {
        topedias();
        return;
    }
    if (keys.text<21>("SalariosTope").blank()) return;

    value_limit_ = limit_in_minimum_wages();
    const bool excluded = (type.is("M") && exceeds(value_limit_, monthly_salary(ctx)))
                       || (type.is("MY") && exceeds(monthly_salary(ctx), value_limit_))
                       || (type.is("PR") && exceeds(compared, value_limit_));
    if (excluded) base_ = 0;
    trace(" TOPEVALOR Tptope ", type, " VlrTop$ ", value_limit_, " Loc:PromMes ", base_);
}

double ServiceBonus::limit_in_minimum_wages() const {
    const auto wage = keys.text<21>("SalariosTope");
    const double number = positive_or(keys.number("NSalTope"), 2);
    if (wage.is("SalFijo")) return number;
    if (wage.is("Convencional")) return number * vsy.sal_min_conv;
    return number * (wage.is("Legal") ? vsy.sal_min_lega : vsy.sal_min_empr);
}

// The base of DiasTope days, a month unless it is set, is at least TopePrima.
void ServiceBonus::topedias() {
    const double floor = keys.number("TopePrima");
    if (floor <= 0) return;
    const double days = positive_or(keys.number("DiasTope"), divide(tnm.hors_por_mes, tnm.hrs_dia));
    if (base_ * days <= floor) base_ = divide(floor, days);
}

}  // namespace kavro::vacation::lq092_service_bonus

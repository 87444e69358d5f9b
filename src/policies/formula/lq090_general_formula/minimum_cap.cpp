// What comes between the base and the operation: the minimum cap, and the percentage of a team leader.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"

namespace kavro::formula {
namespace {

// PROYECTETOPEMIN: a month paid in part owes that part of the minimum.
double proyectetopemin(const Formula& f, double minimum) {
    const auto paid_hours = f.keys.grouping("AgrupHrsPag");
    if (paid_hours.blank()) return minimum;

    double hours = f.current(paid_hours, Total::hours);
    if (!f.keys.text<4>("SumeHrsPagant").is("N")) hours += f.paid(paid_hours, {f.glo.f_i, f.glo.f_final}, Total::hours);
    hours += f.hrsvac;
    return hours > 0 && hours < f.tnm.hors_por_mes ? minimum / f.tnm.hors_por_mes * hours : minimum;
}

// DIASPROYECT: the minimum of the days worked in the month. A month of 31 days raises it.
double diasproyect(const Formula& f, double minimum) {
    const auto day_types = f.keys.text<12>("DiasLab");
    if (day_types.blank()) return minimum;

    const double hours = vosk::o_diaslbnet(f.ctx, f.glo.f_i, f.glo.f_f, day_types) * f.tnm.hrs_dia;
    return hours > 0 ? divide(minimum, f.tnm.hors_por_mes) * hours : minimum;
}

// What the base lacks to reach the minimum. Whoever earned nothing, or has no basic hours, gets no top-up.
double top_up(const Formula& f, double base, double minimum) {
    if (denoised(base) >= minimum || denoised(base) <= 0) return 0;
    const auto basic = f.keys.grouping("AgrupBasico");
    if (!basic.blank() && f.current(basic, Total::hours) <= 0) return 0;
    return diasproyect(f, proyectetopemin(f, minimum)) - base;
}

}  // namespace

double topemin(const Formula& formula, double base) {
    const double minimum = formula.keys.number("TopeMin");
    if (minimum <= 0) return base;
    if (formula.tptope.is("M")) return top_up(formula, base, minimum);
    return denoised(base) > minimum ? base : 0;
}

double revporofi(const Formula& formula) {
    if (formula.keys.text<4>("RevPorOfi") != "S") return 0;
    const Text<151> job = vosk::o_traedst_dtx(formula.ctx, formula.emp.oficio, "Oficio").descripcion;
    return contains(job.upper(), "LIDER") ? formula.keys.number("OtroPorcentaje") : 0;
}

}  // namespace kavro::formula

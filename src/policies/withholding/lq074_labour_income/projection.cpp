// From the part of the month that has been paid to a whole month, and back.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::withholding {

double Withholding::prorated(double monthly, double hours) const { return divide(monthly, tnm.hors_por_mes) * hours; }

double Withholding::for_month_so_far(double monthly) const { return prorated(monthly, month.hours); }

double Withholding::for_whole_month(double amount) const { return divide(amount, month.hours) * tnm.hors_por_mes; }

// The projection that ProyMes asks for: "A" for everyone, "S" for procedure 1.
double Withholding::proyecta(double amount) const {
    const Text<1> proymes = keys.text<1>("ProyMes");
    const bool project = !month.closes && (proymes.is("A") || (proymes.is("S") && by_table()));
    return project ? for_whole_month(amount) : amount;
}

// The projection that ProyectarRet asks for. It goes to the month of the employee's own working day.
double Withholding::proyectaord(double amount) const {
    bool project = false;
    switch (projection) {
        case Projection::open_month:
        case Projection::with_health: project = !month.closes; break;
        case Projection::table_open_month: project = by_table() && !month.closes; break;
        case Projection::table_every_period: project = by_table(); break;
        case Projection::none:
        case Projection::table_base: break;
    }
    return project ? for_whole_month(amount) * month.working_day : amount;
}

// The base of the limits on savings. A monthly payroll has nothing to project.
double Withholding::proyectabasegrv(double amount) const {
    if (!by_table()) return amount;
    if (pm1ps3.is("T") && tnm.dias_p < 30) amount = divide(amount, month.hours) * month.period_hours;
    return !month.closes && projects_short_period() ? for_whole_month(amount) : amount;
}

bool Withholding::projects_short_period() const { return tnm.dias_p < 30 && keys.text<1>("Pm1Ps1").is("P"); }

}  // namespace kavro::withholding

// The days of the year that have been paid, and those still to come.

#include "policies/withholding/lq74p_annualised/annualised.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::withholding {

void AnnualisedWithholding::count_days() {
    switch (calculation) {
        case Calculation::months:
            days_paid = 1;
            days_to_come = keys.whole("NroMeses");
            break;
        case Calculation::annual:
        case Calculation::yearly_table:
            days_paid = calculo_dias();
            days_to_come = days_of({glo.f_final + 1, day_key("FFinAno")});
            break;
        case Calculation::monthly_table:
        case Calculation::credits: break;  // a month is not projected
    }
    trace(" LOC:DIASPAG ", days_paid, " LOC:DIASPRY ", days_to_come);
}

// An employee hired during the year has the days of his earlier employments in it, and no days are added for him.
double AnnualisedWithholding::calculo_dias() const {
    if (emp.f_antiguedad > year_start) return verificaremr() + days_to_period_end(emp.f_antiguedad);
    const double added = keys.number("SumDiasPaga");
    const int days = days_to_period_end(year_start);
    return added > 0 ? truncated(days + added) : days;
}

// The days of the earlier employments that fall in the year.
int AnnualisedWithholding::verificaremr() const {
    int days = 0;
    for (const EmrRow& row : rows_of<EmrRow>(ctx)) {
        if (row.f_retiro < year_start || row.f_antiguedad > glo.f_final) continue;
        days += days_of(Span{row.f_antiguedad, row.f_retiro}.within({year_start, glo.f_final}));
    }
    return days;
}

// On the 30-day calendar a period that ends on 28 or 29 February completes the month.
int AnnualisedWithholding::days_to_period_end(Day from) const {
    const bool ends_february = is_commercial() && glo.f_final.month() == 2 && glo.f_final.day() >= 28;
    return days_of({from, glo.f_final}) + (ends_february ? 30 - glo.f_final.day() : 0);
}

// Both ends count. It is negative for dates in the wrong order.
int AnnualisedWithholding::days_of(Span dates) const {
    return is_commercial() ? commercial_days(dates.from, dates.to, MonthEnd::capped) : dates.to - dates.from + 1;
}

bool AnnualisedWithholding::is_commercial() const {
    const Text<1> calendar = keys.text<1>("TipCld");
    return (calendar.blank() ? nom.calendario : calendar).is("C");
}

double AnnualisedWithholding::periods_in(double days) const {
    return divide(days, positive_or(keys.whole("DiasPRd"), whole(tnm.dias_p)));
}

}  // namespace kavro::withholding

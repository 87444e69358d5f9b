// The extended allowance by days: the ordinary days of a window, less those that do not earn it, at a day's value.
#pragma once

#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::prorated {

class DayCount : Routine {
public:
    explicit DayCount(ExtendedAllowance& allowance) : Routine{allowance}, allowance_{allowance} {}

    // Counts as CtlDiasMes says, and makes the result the allowance's. An unknown mode leaves that as it was.
    void run();

private:
    // day_count.cpp
    void count_day_by_day();
    void count_period();
    void count_calendar_month();
    void count_previous_month(Day last_day);
    double month_divisor() const;
    void vervac();
    void revfeb() const;
    int manejofebrero() const;
    int days_of_window(int february_days) const;
    void hallarord();
    int vervar() const;
    int days_of_type(std::string_view type) const;
    int mnjfebrero() const;
    void trace_february(Day month_end, int days_added) const;
    void calculalq(double divisor);
    void recompose_negative(double day_value, int subtracted);

    // days_not_worked.cpp
    void restbas();
    void subtract_by_type(const Text<4>& form);
    double ausenciaxdia(std::string_view type) const;
    void novedad_nor();
    Span conditioned(Span search) const;
    bool searches_all_days() const { return keys.text<5>("DiasNetos") == "S"; }
    template <class Step>
    void for_each_searched_type(Step step) const;
    void subtract_absences();
    void subtract_vacations();
    int buscavac_acu(Span search) const;
    void busdiaslab();
    double hours_of_sunday_grouping() const;

    ExtendedAllowance& allowance_;
    double his_day_ = tnm.hrs_dia * allowance_.fact_;  // the employee's hours a day
    DayTypes types_{*this};
    Span window_ = period_of(glo);

    int ordinary_days_ = 0;
    int absences_ = 0;  // days; also any others that are lost and have no count of their own
    int incapacities_ = 0;
    int vacations_ = 0;
    int lost_sundays_ = 0;
    int before_entry_ = 0;
};

}  // namespace kavro::prorated

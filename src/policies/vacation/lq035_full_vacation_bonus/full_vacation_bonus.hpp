// LQ035: the vacation bonus with all its options.
//
// It decides when the bonus is due and its days (policy.cpp, causation.cpp), which share of them is paid and by what
// type (value.cpp), and at which salary (salary_base.cpp). The concept's keys win over the class's type and days.
#pragma once

#include <optional>

#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/tables/declarations.hpp"

KAVRO_KEYS_READ_HERE(lq035);

namespace kavro::vacation::lq035_full_vacation_bonus {

class FullVacationBonus final : public Policy {
public:
    using Policy::Policy;

    void run();

private:
    // policy.cpp
    void liquidar();
    bool is_eligible() const;
    std::optional<bool> falls_due();
    bool anniversary_in_period();
    bool extra_vacation_falls_due();
    double diasprima() const;
    bool passes_yearly_control(double minimum_days);
    bool has_enough_days(double minimum_days);

    // value.cpp
    void pagarprima(const Text<4>& type);
    std::optional<double> share_paid(const Text<4>& divisor, double full_vacation);
    double share_of_days(const Text<4>& divisor, double full_vacation) const;
    std::optional<double> share_by_hours(double full_vacation) const;
    double verausencias();
    bool pay_by_type(const Text<4>& type);
    void pay_days(double days);
    bool pay_agreed_value();
    bool pay_value(double value);
    double value_by_minimum_wages() const;
    void tabimp();
    void add_extra_and_minimum(const Text<4>& divisor);

    // causation.cpp
    int por_causacion(double minimum_days) const;
    bool year_reaches_minimum(int year, double minimum_days) const;
    double restadiascausacion();
    double antiguedad();
    void vertablantg();
    void pay_each_pending_vacation(const Text<4>& table, int days_per_year);
    void pag_tbl(const TagRow& row);

    // salary_base.cpp
    bool set_hourly_base(double absence_days);
    double monthly_base(double absence_days) const;
    double hsl_caus() const;
    double opromsal(double absence_days) const;
    Day average_end() const;
    void ahorro();

    Calendar calendar() const { return commercial_if(tipcld(*this) == "C"); }

    // The key DiaSlrPrm: the length of the year that is averaged.
    int days_of_the_year() const { return positive_or(keys.whole("DiaSlrPrm"), days_of_a_year(calendar())); }
    Day start_of_the_year() const { return days_before(glo.f_inicial, days_of_the_year(), calendar()); }

    double bonus_days_ = 0;      // days of bonus; by type, also a value or a percentage
    int years_paid_ = 1;         // causation years that are paid at once
    Day anniversary_{};          // the last one worked out, for the seniority window "CUM"
    double share_ = 1;           // of the bonus days, the part that is paid
    double absence_factor_ = 1;  // what absences leave of it
    double hourly_ = 0;          // salary of an hour
    int days_served_ = 0;        // by a recent hire, for the divisors "AN" and "PT"
    double full_year_ = 0;       // the days that they are set against
};

}  // namespace kavro::vacation::lq035_full_vacation_bonus

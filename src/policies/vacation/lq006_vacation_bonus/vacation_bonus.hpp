// LQ006: the bonus that goes with a vacation, once a vacation-pay concept has been liquidated for the employee.
//
// Its type and size are those of the payroll or vacation class, and the concept's keys only where the class has none.
#pragma once

#include <optional>

#include "policies/policy.hpp"

namespace kavro::vacation::lq006_vacation_bonus {

class VacationBonus final : public StandardPolicy {
public:
    using StandardPolicy::StandardPolicy;

private:
    // policy.cpp: whether it is due, and types "V" and "P".
    void liquidar() override;
    bool is_due() const;
    bool versipagaprima() const;
    bool falls_due_now() const;
    void add_seniority_amount();

    // by_days.cpp: type "D".
    void tipo_prom(double bonus_days);
    void igual(double bonus_days, double current_rate);
    double buscarcrs(double current_rate) const;
    std::optional<double> averaged_rate(double rate) const;
    Span average_window() const;
    double higher_of_average(double rate) const;
    double with_shares(double rate, double values, Span window) const;
    double days_paid(double bonus_days);
    double ctl_hosras() const;

    double div_vac_ = 1;  // for the trace: the days that a part of a vacation earns, else 1
};

}  // namespace kavro::vacation::lq006_vacation_bonus

// LQ092: the service bonus of a semester or a year.
//
//     value = base x days to pay x days worked / days of the period
//
// The base is usually the average daily salary. Keys and tables can replace each of the four terms.
#pragma once

#include <optional>

#include "policies/policy.hpp"
#include "policies/vacation/service_days.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq092_service_bonus {

class ServiceBonus final : public Policy {
public:
    using Policy::Policy;

    void run();

private:
    // policy.cpp
    void liquidar();
    bool is_eligible() const;
    bool read_terms();
    void pay();

    // period.cpp
    bool set_period();
    void read_dates();
    Day period_end() const;
    bool dates_are_days_of_month() const;
    void respect_seniority();
    void controlacontrato();
    void recount();
    Calendar calendar() const { return commercial_if(tipcld(*this).is("C")); }

    // days_worked.cpp
    bool count_days_worked();
    bool keep_whole_months();
    void settle_days_worked();
    void take_days_from_hours(double hours);
    bool exceeds_absence_limit(Key grouping, Key limit) const;
    double paid_in_period(std::string_view grouping, vosk::Total mode) const;

    // base.cpp
    bool set_base();
    void take_average();
    AverageKeys average_keys() const;
    void review_days(AverageKeys& average) const;
    Text<1> average_calendar() const;

    // limits.cpp
    bool passes_pensioner_cut_off() const;
    void tope(double compared);
    double limit_in_minimum_wages() const;
    void topedias();

    // tables.cpp
    double buscartag() const;
    bool tablaimptos(double prepared_value);
    bool dias_tabla();
    double consolidacion() const;

    // reliquidation.cpp
    void reliquidate();

    // The terms of the formula.
    double base_ = 0;
    double days_to_pay_ = 0;  // for a full period
    double days_worked_ = 0;
    int period_days_ = 0;

    // The dates.
    Span period_{};            // the part of the bonus period that counts for the employee
    bool recounted_ = false;   // one of its ends was moved for him
    Span absence_window_{};    // in which absences are looked for
    Span earlier_payments_{};  // in which a reliquidation looks for what was paid
    Day average_end_{};
    Day extra_average_end_{};
    int average_days_ = 0;

    // What the later steps need of the earlier ones.
    int earlier_employment_days_ = 0;
    double absence_days_ = 0;
    double days_before_absences_ = 0;
    std::optional<double> days_of_the_average_;  // the days worked as the average counted them, when one was taken
    double value_limit_ = 0;                     // for Tptope "P"
};

}  // namespace kavro::vacation::lq092_service_bonus

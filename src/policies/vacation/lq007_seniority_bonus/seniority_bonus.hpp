// LQ007: the bonus for years of service, from the seniority table.
//
// A series of checks decides whether it is paid in this period (payment_checks.cpp), the anniversary finds the table's
// row (anniversary.cpp), and the row's type turns its figure into money (policy.cpp).
#pragma once

#include <optional>

#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/tables/declarations.hpp"

KAVRO_KEYS_READ_HERE(lq007);

namespace kavro::vacation::lq007_seniority_bonus {

class SeniorityBonus final : public StandardPolicy {
public:
    using StandardPolicy::StandardPolicy;

private:
    // What a row's figure is multiplied by.
    struct Base {
        double hourly = 0;      // salary of an hour; with Tipo_Sal "L", a grouping's whole value
        double units = 0;       // hours of which a percentage is taken, or the share of a full seniority
        double from_table = 0;  // a range table's figure, in hundredths
        bool in_range = false;  // the range table had a row
    };

    // policy.cpp
    void liquidar() override;
    void use_cut_off_dates();
    void set_reference_day();
    Base verporce() const;
    void tablaimp(Base& base, double amount) const;
    double por_factor_antiguedad() const;
    void tipo_sal(Base& base) const;
    double o_promsala() const;
    void pay(const TagRow& row, const Base& base);

    // payment_checks.cpp
    bool passes_controls() const;
    bool ctrolvac() const;
    bool ctrolpag() const;
    bool choose_table();
    bool verificapagoprima();
    bool fits_salary_kind() const;

    // anniversary.cpp
    void verausencias();
    const TagRow* ctl_prim();
    Day service_start() const;
    Day table_start() const;
    Day ausafeccum() const;
    std::optional<Day> deferred(Day start) const;
    std::optional<Day> deferred_a_fortnight(Day start) const;
    int days_credited() const;
    const TagRow* por_o_tbtag(Day start, Day search_from) const;
    const TagRow* row_by_service_time();
    void controlant();

    Calendar calendar() const { return commercial_if(tipcld(*this) == "C"); }

    // The length of a year of service, as the search for an anniversary reads it.
    double days_per_year() const { return positive_or(keys.number("DiasAno") / 100, 365); }

    Text<2> table_{};                  // class of the seniority table
    Day reference_day_{};              // the average ends on it, and an anniversary is due from it on
    bool paid_with_vacation_ = false;  // the last anniversary is due whenever it fell
    int average_days_ = 0;             // length of the average; 0 for a year
    double absence_days_ = 0;          // those that the key APlicaAu counts
};

}  // namespace kavro::vacation::lq007_seniority_bonus

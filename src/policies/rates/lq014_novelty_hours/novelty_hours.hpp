// LQ014: units reported in novelties (meals, pieces, tasks), valued together or row by row. The reported value is the
// number of units; only the mode that pays rows as reported takes it as money.
#pragma once

#include "policies/common/novelty_rows.hpp"
#include "policies/policy.hpp"

namespace kavro::rates {

class NoveltyHours final : public Policy {
public:
    using Policy::Policy;

    void run();

    // The storing step, with this policy's trace line.
    void mvtliq() const;

private:
    // The key LiqIndiv.
    enum class Mode {
        grouped,       // one valuation of all rows
        as_reported,   // "S"
        each_row,      // "I"
        each_row_task  // "H": only tasks are stored under the concept
    };

    // Valuation.
    void liquida(NoveltyRows rows);
    double monthly_base() const;
    void normal(NoveltyRows rows);
    void individual(NoveltyRows rows);
    void pay_as_reported() const;
    bool liquidacion();
    void fixed_value() const;
    double unit_value() const;
    void task_value();
    bool buscartablatimp();
    bool is_task() const { return tpvalor_.is("L", "H"); }

    // Storing.
    void o_grabmvto() const;
    void store_and_clear() const;
    void verificagrabable();

    // Additional values.
    void store_with_additions();
    void recargos() const;
    void dominical() const;
    bool post_fraction(Key concept_key, Key factor_key) const;
    void auxilio_empresa();

    Mode mode_ = Mode::grouped;
    Text<4> tpvalor_{};      // how a unit is valued
    Text<4> vervlradic_{};   // the kind of additional value
    double salary_ = 0;      // the monthly base that tables and caps compare
    double hours_ = 0;       // reported hours being valued
    double units_ = 0;       // reported value being valued
    double unstored_ = 0;    // what the valuation left to be stored; 0 while it runs
    double aportetrab_ = 0;  // the employee's contribution, from the range table
    double aporteempr_ = 0;  // the company's
};

}  // namespace kavro::rates

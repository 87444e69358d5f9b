// LQ010: a benefit of the employee's template (EMPB, EMPC): a fixed amount, the social-security saving on the flexible
// part of his salary, or a payment for meeting an indicator.
#pragma once

#include "policies/prorated/day_proration/day_proration.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/tables/declarations.hpp"
#include "shared/tables/payroll_types.hpp"

KAVRO_KEYS_READ_HERE(lq010);

namespace kavro::prorated {

class Benefit final : DayProration {
public:
    explicit Benefit(Context& context) : DayProration{context, {.traces_rows_held = true}} {}

    void run();

private:
    // flow.cpp
    void liquida(bool reported);
    bool restricciovac() override;
    void store();
    void manejodia31(double before_restriction);

    // templates.cpp
    void plantilabenef();
    Text<12> buscarplantilla() const;
    const EmpcRow* benefit_row(const Text<12>& plan, const Text<4>& concept_code) const;
    double previous_amount() const;
    bool pay_split_at_salary_change(double amount, double previous);
    void beneficiocalculado();
    void indicadores(const EmpcRow& row);

    // values.cpp
    void valorfijo(double amount);
    void apply_salary_cap(double amount);
    double cambio_sal(double amount, double previous) const;
    void proporcion();
    double salariointegral() const;
    void factorigualdad();

    // proration.cpp

    // How entry and retirement change the days of the period.
    struct EntryDays {
        bool apply = false;
        int not_worked = 0;  // negative for the days that a first liquidation still owes
    };
    void restausincvac();
    EntryDays veringreso() const;
    void controlingreso();

    double period_salary() const { return tnm.dias_p * tnm.hrs_dia * hourly_salary_; }

    // A day of an amount of the period: a fortnight's amount has fifteen days, a month's thirty.
    double one_day_of(double amount) const { return divide(amount, tnm.dias_p); }

    double hourly_salary_ = 0;         // a flexible salary at 100 %
    double reported_value_ = 0;        // held aside to combine with the benefit; for an indicator, what was achieved
    double days_to_pay_ = tnm.dias_p;  // what the entry control starts from
    Text<4> cpt_grabado_;              // the taxable concept

    // The entry control: "A" within the proration, "S" at the end, when the concept row may be the taxable concept's.
    Text<1> ctl_ing_ = keys.text<1>("Ctl_Ing");
};

}  // namespace kavro::prorated

// LQ74P: withholding on the income of the year, as Panama has it.
//
// The pay to date is projected over the days still to come. The year's tax on that, less what has been withheld, is
// spread over the payments of the year, thirteen by default. The other kinds of TipCalc use a table more directly.
#pragma once

#include "policies/withholding/keys.hpp"
#include "policies/withholding/tax_policy.hpp"
#include "shared/tables/declarations.hpp"

KAVRO_KEYS_READ_HERE(lq74p);

namespace kavro::withholding {

// The key TipCalc.
enum class Calculation {
    annual,         // any other code
    months,         // "M": the pay to date, times a number of months
    monthly_table,  // "E": the month's pay, less a grouping of deductions
    yearly_table,   // "E1": the year's pay, less the personal expenses of a worker variable
    credits,        // "C": the month's pay; the deductions come off the tax
};

class AnnualisedWithholding final : TaxPolicy {
public:
    explicit AnnualisedWithholding(Context& context) : TaxPolicy{context} {}

    void run();

private:
    // tax.cpp
    static Calculation calculation_of(const Text<3>& tipcalc);
    void liquidar();                          // computes the withholding
    double deducciones(double income) const;  // the deductions
    double family_deductions() const;
    void retencion(double base, double deductions);   // the tax, by the table
    void ret_panama(const TimRow& row, double base);  // the period's share of the year's tax
    double pagos() const;                             // the withholding already made
    double payments_left() const;

    // days.cpp
    void count_days();
    double calculo_dias() const;  // the days paid in the year
    int verificaremr() const;     // those of earlier employments
    int days_to_period_end(Day from) const;
    int days_of(Span dates) const;
    bool is_commercial() const;
    double periods_in(double days) const;

    // income.cpp
    double total_income() const;
    double earned(Key grouping) const;
    double paid_between(std::string_view grouping, Span dates) const;
    Span dates_so_far() const;
    double utilidades() const;  // the profit shares

    Day day_key(Key key) const { return Day{keys.whole(key)}; }

    const Calculation calculation = calculation_of(keys.text<3>("TipCalc"));
    const Day year_start = day_key("FIniAno");
    double days_paid = 0;     // in the year so far
    double days_to_come = 0;  // from the period's end to the year's
};

}  // namespace kavro::withholding

// LQ012: what the employee's membership of a fund, a union or a plan (ASE) earns or costs him: a fixed value or a
// percentage of a base, prorated, then passed through a chain of controls.
#pragma once

#include "policies/prorated/day_proration/day_proration.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/tables/employee_records.hpp"

KAVRO_KEYS_READ_HERE(lq012);

namespace kavro::prorated {

class Association final : DayProration {
public:
    explicit Association(Context& context);

    void run();

private:
    // flow.cpp
    void liquida(bool reported);
    bool passes_conditioner_or_entry();
    bool buscapriliq() const;
    bool restricciovac() override;
    bool vacation_rule_allows() const;
    bool read_excess_concept();
    bool settle_month();
    void store();
    void write_movement() const;

    // fixed_value.cpp
    void lqaso();
    bool row_applies();
    void prorate_by_hours();
    void valorfijo();
    void fijo_base_horas(bool over_the_month);
    double periodoanterior(const Text<4>& grouping) const;

    // proration.cpp
    void restausincvac(const Text<1>& form);
    int search_with_pending_days();
    int search_previous_month();
    double hallarbscprd();
    double period_pay_at_two_salaries() const;

    // percentage_bases.cpp
    void porcentaje();
    double grouping_base(const Text<4>& grouping) const;
    double named_base(const Text<4>& type);
    double base_horas() const;
    double promedio() const;
    double basev(const Text<4>& grouping) const;
    double suma_mes() const;
    double salariointegral(double amount) const;
    void capped_deduction();
    double tope_deduc(double deduction) const;
    void split_contribution();
    double flexible(double monthly_salary) const;

    // controls.cpp
    void vertope(double cap);
    void controlingreso();
    void verificadias();
    void controltope();
    void controlausencias();
    void caso_tabla_imp(std::string_view absences);
    void caso_valdoria(std::string_view absences);
    void propor_bristen();

    double percent_of(double base) const { return base * ase.porcent / 100; }

    // A control may hand the amount to another concept, whose keys are read from then on. These stay the first one's.
    Text<20> vacation_rule_ = keys.text<20>("RestVac");
    Text<1> tipcld_ = keys.text<1>("TipCld");     // "C": the 30-day calendar
    Text<4> otro_cpt_ = keys.text<4>("OtroCpt");  // the code that movements are stored under
    Text<1> tipo_cpt_ = keys.text<1>("TipoCpt");  // and their type
    Text<4> campo_2_;                             // the concept that takes the excess over the cap

    // With NnvPenComp "S" the informed value is kept out of the computation and the restriction, and is paid once.
    struct Pending {
        double value = 0;
        double hours = 0;
    };
    bool informed_apart_ = keys.text<4>("NnvPenComp").is("S");
    Pending pending_;

    double hourly_salary_ = 0;  // a flexible salary at 100 %
    double day_value_ = 0;      // one ordinary day of a prorated fixed value
    double fact_ = 0;           // the working-day factor; 0 until an association row applies
};

}  // namespace kavro::prorated

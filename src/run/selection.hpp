// Which employees a run is about.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/conditions.hpp"
#include "shared/employee_queue.hpp"

namespace kavro::run {

struct Run;

// GLO:IND_CONVENIO, the host's agreement switch, as a number. It can be on in a normal cycle too.
int ind_convenio(const Globals& glo);

// What the host asked for, as it stood when the run started.
class Selection {
public:
    // Fails the run on a classification that it does not know, or a condition that could reach beyond the filter. The
    // host's condition is evaluated here, so the selection is made before the run's transaction begins.
    Selection(Context& ctx, std::string_view argument);

    Text<20> clasifica;  // the classification; "NO" for everyone
    Text<20> desde;      // lower end of its range
    Text<20> hasta;      // upper end of its range

    // The cycle by collective agreement: the switch at 1 and the classification "CONVENIO".
    bool by_agreement = false;

    std::optional<Text<20>> rerun;  // the one employee of a re-run

    // A text column within the range, both ends included.
    Sql in_range(std::string_view column) const;

    // What the classification asks of an EMP row; nothing when it takes everyone.
    std::optional<Sql> restriction() const;

    // That, in words: "Dpto from 10 to 20", "the condition DPTO = '99'", "employee "C3" and Dpto from 10 to 20".
    std::string described() const;

private:
    std::string_view column_;
    std::string condition_;                           // the host's
    std::optional<std::vector<std::string>> chosen_;  // the employees for whom the host's condition held
};

// ARMA_FILTROEMP: the condition on EMP that every selection and every clearing starts from.
Sql arma_filtroemp(const Run& run);

// The rows of a table that belong to the employees of that filter.
Sql of_selected_employees(const Run& run, std::string_view table);

// An employee of the payroll that a run by state passes over, though his payroll may expect him paid: one whose state
// is not retired, or one who retires in the period (or later, or on no day) and has no novelty of the period.
struct PassedOver {
    std::string employee;
    Text<1> estado;
    Day f_retiro;
};
std::vector<PassedOver> passed_over_by_state(Run& run);

EmployeeQueue select_emp(Run& run);  // everyone, by surname; without the retired when they have their own pass
EmployeeQueue porvalores_reportados(Run& run);  // those with novelties in the period, by code
EmployeeQueue por_vac(Run& run);                // those with a vacation to pay, by code
EmployeeQueue select_retired(Run& run);         // the retired with novelties in the period, by code

}  // namespace kavro::run

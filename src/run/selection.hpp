// Which employees a run is about.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/conditions.hpp"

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

    // That, in words: "Dpto from 10 to 20", "the condition DPTO = '99'".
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

// SYF:QEMP: the codes of the employees to liquidate, as they are stored, in the order of liquidation.
using EmployeeQueue = std::vector<std::string>;

EmployeeQueue select_emp(Run& run);  // everyone, by surname; without the retired when they have their own pass
EmployeeQueue porvalores_reportados(Run& run);  // those with novelties in the period, by code
EmployeeQueue por_vac(Run& run);                // those with a vacation to pay, by code
EmployeeQueue select_retired(Run& run);         // the retired with novelties in the period, by code

// Those who retired in the period and are in neither the first pass nor the retired pass, by code, with the day.
struct Leaver {
    std::string employee;
    Day f_retiro;
};
std::vector<Leaver> leavers_left_out(Run& run);

}  // namespace kavro::run

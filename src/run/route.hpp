// The route that prepares one employee for the concept loop, and its steps.
#pragma once

#include <span>

#include "run/state.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::run {

// RUTA_LIQ: builds the employee's salary, vacation and novelty state, and liquidates his concepts.
void ruta_liq(Run& run);

// BUSCAR_ACU: starts glo.w_t_dev from what the month's closed periods leave free for deductions.
void buscar_acu(Run& run);

// MATRICULAESE: queues the employee's social-security affiliations.
void matriculaese(Run& run);

// Sets the salary variables. False, with a message, when the employee has no salary.
bool establish_salary(Run& run);
// Whether an employee with those salary rows has a salary in a period that ends on that day, as the route finds it.
bool has_salary(Run& run, std::span<const HslRow> salaries, Day last_day);

// CARGA_NOV: loads the employee's novelties that this run liquidates.
void carga_nov(Run& run);

// RESTAR_: takes off a novelty the hours of a day that was not worked. One object serves one employee.
class NoveltySubtraction : public Step {
public:
    using Step::Step;

    // `rotating`: the novelty is a shift under day rotation. True when the hours were reduced.
    bool restar_(NvnRow& nvn, bool rotating);

private:
    struct TimeOff;

    bool applies_to(const NvnRow& nvn) const;
    TimeOff time_off(const NvnRow& nvn, const Text<4>& causes);
    double ausencias_(const NvnRow& nvn, std::string_view day_type);
    int vacaciones_(const NvnRow& nvn, std::string_view day_type);
    bool vencimiento_(const NvnRow& nvn) const;
    bool ingreso_(const NvnRow& nvn) const;

    std::vector<Text<4>> qhcprel_;  // the concepts reduced so far
};

// REVISA_TOPE of the run: caps the overtime of each day, and pays the excess at once as a bonus.
void revisa_tope_extras(Run& run);

// Ends the period early at a contract's expiry or a retirement. When the contract cut it, gives the day on which the
// period now ends; otherwise none.
Day limit_period(Run& run);

// O_CPTOS: liquidates the employee's concepts. `contract_end` is what limit_period gave.
void o_cptos(Run& run, Day contract_end);

}  // namespace kavro::run

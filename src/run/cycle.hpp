// The steps that lead from a prepared run to each employee's route, roughly in the order in which they are taken.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <unordered_map>

#include "run/state.hpp"
#include "shared/tables/declarations.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::run {

struct Standing;
struct Holder;

// VERIFICA_ENVIOS: asks whether to go on when some module has sent nothing to the period.
void verifica_envios(Run& run);

// Loads the calendar, the groupings, the Sundays, the allowances and the day types.
void load_caches(Run& run);

// CARGARTAB_D: loads the day types of a calendar class.
void cargartab_d(Run& run, const Text<2>& clasednh);

// CICLOEMPLEADOS: one cycle over the selection. False when it ends the run: a vacation run with nobody to pay.
bool cicloempleados(Run& run);

// The cycle by collective agreement.
void agreement_cycle(Run& run);

// Tells the host, in the run's report, that the selection takes none of the payroll's employees or agreement rows:
// most likely a slip. The run is done all the same, and has paid nobody.
void tell_nobody_selected(Run& run, std::string_view whom);

// Whether ACU holds the run's own period for an employee of its selection: asked of each one paid, told of after the
// first cycle with what else the payroll's earlier periods left open that this run's figures depend on.
bool period_closed_already(Run& run, const std::string& code);
void report_earlier_periods(Run& run);

// What the run must know of the set-up before its first employee, to tell a slip in the rule's own words.
void watch_set_up(Run& run);

// Tells the slips of the set-up that the selection's rows hold: codes that name what no table holds, and rows that
// contradict each other. The rules pay them as they are.
void report_set_up(Run& run);

// A slip of the current employee's own rows, which the route meets as it reads them: of no concept.
void tell_slip_of_employee(Context& ctx, std::string_view text);

// Whether the concept master (CPT) holds the code.
bool is_known_concept(Context& ctx, std::string_view code);

// The current employee lacks the affiliation to a service (and entity, when it is named) that the current concept
// needs. Silent for the pension service of one who pays no pension on purpose: a pensioner (EMP.F_JUBILADO, or a
// contributor type of TCOT marked PENSIONADO) or one whose contributor type pays none (COT_PENSION 0).
void tell_missing_affiliation(Context& ctx, std::string_view service, std::string_view entity);

// MANEJOPROMARIT: averages the first cycle's movements of the concepts marked for it.
void manejopromarit(Run& run);

// Earlier results. Messages go at the start of every cycle.
void limpiarmlq(Run& run);  // clears its results; the current employee's alone when the mark says so
void limpiarmlq(Run& run, std::span<const std::string> employees);  // clears those employees' results
// Those of the selection who have movements in the period, each in turn.
void for_each_holder(Run& run, const std::function<void(const Holder&)>& each);

// Rows of a table by their employee's code, in the table's order, and those of one employee.
template <class Row>
using Owned = std::unordered_map<std::string, std::vector<Row>>;
template <class Row>
std::span<const Row> rows_in(const Owned<Row>& rows, std::string_view employee) {
    const auto own = rows.find(std::string{trimmed(employee)});
    return own != rows.end() ? std::span<const Row>{own->second} : std::span<const Row>{};
}
// The salary rows up to the period's last day of the employees whom the condition on HSL.EMPLEADO names.
using SalaryRows = Owned<HslRow>;
SalaryRows salaries_to_period_end(Run& run, const Sql& of_employees);
void borra_mgl(Run& run);                            // clears all messages
void borra_meft(Run& run, const Sql& of_employees);  // clears those employees' withholding records

// Liquidates the current employee: whole, or once for each structure that he had in the period.
void liquidate_in_segments(Run& run);
// Whether a structure change (DTRV) gives an employee a segment of the period, with Liq:RevDTRV S.
bool makes_segment(const Run& run, const DtrvRow& change);

// An employee who is not split has just the first segment. One cleared alone as his turn comes is cleared before the
// first of his segments that is paid, and only then.
enum class Segment { first, later };

// VALIEMP_: liquidates the person's alias periods and then the current employee, segment or agreement row.
void valiemp_(Run& run, Segment segment = Segment::first);

// ALIAS_: liquidates the open periods of the person's other records, and leaves them in the alias queue.
void alias_(Run& run, Segment segment);

// Liquidates the current record from a clean state, if it is to be paid in the period. False when it is not.
bool check_and_liquidate(Run& run, Segment segment);

// Whether the run pays an employee in the period, and how: what the continuation finds of him. The clearing of earlier
// results asks the same of the stored records, so that a run deletes the results of those whom it pays again.
struct Admission {
    bool continues = true;              // SEGUIR#: he passes the continuation
    bool restricted = false;            // but is on the restriction list that Liq:RestInc leaves out
    Retirement ret = Retirement::none;  // under which retirement he is paid
    bool settlement_sought = false;     // GLO:INDRET: his final settlement was looked up
    bool up_to_retirement = false;      // GLO:CTROLRET: he is paid up to a retirement in the period
    LqeRow settlement{};                // the settlement last looked up; empty when it was not found
    std::optional<int> cnslqe;          // the number of the last one found
    bool unsettled = false;  // he retired in the period, or later, without a settlement that liq:CtrolRet takes
    std::string why_not;     // why he is not paid, in the report's words

    bool liquidates() const { return continues && !restricted; }
};

// Why the run does not pay an employee whom the continuation lets through, in the report's words.
constexpr std::string_view without_salary = "no salary in HSL for the period (Empleado sin salario definido)";

// What the rule reads of an employee's record.
struct Standing {
    std::string empleado;  // as stored
    Text<1> estado;
    Day f_retiro;
    Day f_antiguedad;
    Text<1> ind_p_liq;
    Text<20> docto_ident;

    static Standing of(const EmpRow& employee);
    // Those columns of EMP, in that order, and a row of them.
    static constexpr std::string_view columns =
        "EMP.EMPLEADO, EMP.ESTADO, EMP.F_RETIRO, EMP.F_ANTIGUEDAD, EMP.IND_P_LIQ, EMP.DOCTO_IDENT";
    static Standing read(ResultRow& row);
};

// An employee of the selection who holds earlier results of the period, with what decides whether he is paid again.
struct Holder {
    Standing standing;
    std::span<const LqeRow> settlements;  // his final settlements, when he is retired
    std::span<const HslRow> salaries;     // his salary rows up to the period's last day
    bool split = false;                   // he is liquidated in structure segments, each judged as it comes
};

// Whether the trace follows the rule: the continuation's does, the clearing's look ahead does not.
enum class Admitting { traced, quiet };

// The rule, of an employee in those days, with his final settlements (LQE).
Admission admit(Run& run, const Standing& employee, std::span<const LqeRow> settlements, Span days,
                Admitting admitting);

// DISTRIBUIRHSL: reports how the employee's pay by production compares with the minimum wage.
void distribuirhsl(Run& run);

}  // namespace kavro::run

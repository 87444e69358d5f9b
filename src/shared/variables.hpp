// The state through which the run, the policies, the restrictions and VOSK talk to one another.
//
// The variables are grouped by who sets them and how long they last. Globals joins the groups, so a variable is read
// without naming its group (ctx.glo.w_vlr_liq), while a group can be handled as one:
//
//     Restore<VacationVariables> keep{ctx.glo};
//     reset<ResultRegisters>(ctx.glo);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/day.hpp"
#include "runtime/text.hpp"
#include "shared/average_keys.hpp"
#include "shared/queues.hpp"
#include "shared/tables/declarations.hpp"
#include "shared/vacation_state.hpp"

namespace kavro {

struct VacationSegment;

// Set by the host before a run.
struct HostVariables {
    Text<1> tipnmn{};                 // kind of run: "N" normal, "P" vacations, "V" reported values, "D" additional
    Text<1> tipprc{};                 // "R": a re-run of one employee
    Text<20> e_d{};                   // the employee of a re-run; during any run, the one being processed
    Text<1> ind_convenio{};           // "1": liquidate by collective agreement
    std::string filtrado{};           // the condition on EMP of a "WEB" selection
    Text<30> usuario{};               // the user, stored with the movements
    Text<20> ciausr{};                // the user's company
    Text<60> proceso_web{};           // name of the host program; it tells the web host from the desktop one
    Text<60> cnfopcion{};             // the host's version, for the trace
    Text<1> asks_nothing{};           // "1": a host that shows no box, as the web host
    std::vector<ConceptRow> tab_c{};  // the concepts, in the order of liquidation
    int n_cpt = 0;                    // how many of them to liquidate, from the first; it may exceed their number
};

// What names a pay period.
struct PeriodKey {
    Text<4> tipo_nom{};   // payroll type
    Text<4> clase_nom{};  // payroll class
    Text<4> ano{};        // year, four digits
    Text<2> mes{};        // month, two digits
    Text<2> prd{};        // period, two digits
};

// The period being liquidated. An alias, a segment, a retirement or a policy may move or narrow it for a while.
struct PeriodVariables : PeriodKey {
    Day f_inicial{};         // first day of the period, or of the employee's part of it
    Day f_final{};           // last day of the same
    Day f_i{};               // first day of the period's month
    Day f_f{};               // last day of the period's month
    Day f_cierre{};          // closing day
    int prdact = 0;          // rank among the month's ordinary periods, from 1
    int prdmes = 0;          // number of ordinary periods in the month
    Text<1> tipoperiodo{};   // blank: ordinary; "V": vacations; "D": final settlements
    Text<2> mes_contable{};  // accounting month, stored with the movements
};

// Set by the driver when a run starts.
struct RunVariables {
    Day ffintem{};                    // the period's last day, before anything narrows or moves it
    Text<10> vac31{};                 // parameter VAC:DIA31: how a vacation counts and pays a 31st
    Text<4> verificavac{};            // parameter Liq:VerificaVac: checks on vacations paid in advance
    Text<5> cpagpervac{};             // parameter liq:CPagPerVAC: "S" filters the concepts of a vacation period
    std::vector<CalendarRow> qcpr{};  // the calendar periods of every payroll
    std::vector<GroupingRow> qcad{};  // the members of every grouping
    std::vector<DayTypeRow> tab_d{};  // the days around the period, in order; by employee when the calendar is his own
};

// The benefits of the payroll class. With VSY.MNJ_VACAC "E" the employee's vacation class gives the first four.
struct ClassVariables {
    Text<1> bas_pen_v{};     // "S": the basic pay up to a departure stays pending when the vacation is paid
    double dias_vac = 0;     // days of a full vacation
    double prim_vac = 0;     // days or value of the vacation bonus; a policy may replace it for one employee
    Text<1> tp_prim{};       // type of vacation bonus: "V", "P" or "D"
    double dias_p_serv = 0;  // days of the service bonus
    Text<1> tipo_p_serv{};   // type of service bonus: "B" or "P"
};

// Under which agreement or structure the employee is liquidated. The cycle sets these before it processes him.
struct AssignmentVariables {
    Text<12> convenio{};  // collective agreement; blank outside the agreement cycle
    Text<20> dptoind{};   // his own department, while an agreement's replaces it
    int inddtrv = 0;      // 1: his period is split at a change of structure
};

// What one employee's liquidation builds up. All of it is reset for each employee (reset_for_employee).
struct EmployeeVariables {
    int indret = 0;    // 1: he is retired, and his final settlement was looked up
    int ctrolret = 0;  // 1: he is paid up to a retirement inside the period
    int cnslqe = 0;    // number of his final settlement

    double w_t_dev = 0;    // earnings less deductions so far; only the movement writer adds to it
    double qcued = 0;      // what rounding has taken off his earnings
    double qpoci = 0;      // what rounding has taken off his deductions
    double horas_bas = 0;  // basic hours paid
    double horas_dfs = 0;  // Sunday and holiday hours paid
    double topehrs = 0;    // hours so far of the concepts that share one cap
    double mdlvlrdia = 0;  // value of a day by the last association concept, for its restriction
    int prcrestan = 0;     // percentage of extra savings left for a later concept

    // Left by the vacation pay for the vacation bonus.
    int w_prima_v = 0;    // 1: vacation pay has been liquidated
    Text<1> inddinero{};  // "1": it was paid in money
    double nvactom = 0;   // number of vacations counted
    double vacesp = 0;    // days of the unpaid ones from the control year on
    double vacpcom = 0;   // number of unpaid years before the control year
    int vacextcump = 0;   // 1: the anniversary of an extra vacation falls in the period
    int diasvacext = 0;   // days still due on such vacations
    int cnsvacext = 0;    // key of that VAC row

    std::vector<NoveltyRow> tab_n{};  // his novelties; those of one concept stand together, in order of concept
    std::vector<MovementRow> qmlq{};  // his movements so far, pending ones left out

    // The number of his novelties.
    int n_nvn() const { return static_cast<int>(tab_n.size()); }
};

// The employee's salary, set by the route. The initial values are those that the route starts from.
struct SalaryVariables {
    double salario = 0;         // salary of one period; of the month in an advance payroll
    double w_sala_act = 0;      // current salary
    double w_salh_act = 0;      // current hourly salary
    double w_salh_ant = 0;      // hourly salary before a change inside the period
    Day w_f_cambio{};           // day of that change; none without one
    double factor_ant = 1;      // working-day factor before that change
    Text<12> hslcnsempba{};     // benefit plan before that change
    Text<1> hsltpsalario{};     // salary type: "H" by template, "F" and "I" by plan, "D" and "M" by subjects
    double hslfct = 0;          // factor of the salary template
    Text<40> hslcnmed{};        // the template or plan, for the types that have one
    double hslporcdesal = 100;  // flexible percentage of a salary by plan
    double hslplus = 100;       // plus percentage of a salary by plan
    Text<20> motivohsl{};       // reason for the last salary change
    int otramnd = 0;            // 1: the salary is in another currency
    Text<3> moneda{};           // the payroll's currency, or that other one
    double tasa = 1;            // exchange rate
    double w_dscto_min = 0;     // minimum-deduction percentage
};

// The employee's vacation in the period: what vosk::o_vacaci sets besides the segment queue. Reset for each employee.
struct VacationVariables {
    VacationState w_vac = VacationState::none;  // his state; during a segment walk, the segment's
    Day f_sal_r{};                              // leave day; the concept loop sets it afresh for each concept
    Day f_reg_r{};                              // first day back; likewise
    Text<1> ind_dinero{"0"};                    // "1": days are paid in money
    double dias_vr = 0;                         // days of the vacation
    double dias_din = 0;                        // days paid in money
};

// What a policy hands to the movement writer. The concept loop starts them afresh for each concept.
struct ResultRegisters {
    double w_vlr_liq = 0;     // value of the concept
    double w_hrs_liq = 0;     // its hours, or days
    Text<20> w_ccosto{};      // cost centre; it starts as the employee's
    MovementReference tbw{};  // loan, instalment and associated concept
    double mlqbase = 0;       // base stored with the movement
    double mlqpro_base = 0;   // rate on that base
    double mlqsalpro = 0;     // average salary stored with the movement
    double w_vlr_aso = 0;     // value of the associated concept
    Text<1> w_nvp_est{};      // "1": store the movement as pending
};

// What the concept loop tells the policy about the current concept.
struct ConceptVariables {
    int sinn_con_per = 1;  // 0: the key ManejConPer "S" lets the concept skip its conditioner
    Text<2> clase_antg{};  // class of the seniority table; it starts as the payroll class's
};

// What a routine leaves for its caller. They outlast a concept, and are reset for each employee.
struct WorkingRegisters {
    double w_vlr = 0;       // value reported for the concept; afterwards a working value
    double w_hrs = 0;       // hours reported for the concept; afterwards working hours
    double w_vlr_p = 0;     // value informed for the concept
    double w_hrs_p = 0;     // hours informed for the concept
    double w_hrs_basa = 0;  // hours before a salary change: reported ones, or those that the basic pay subtracts
    double w_hrs_basd = 0;  // the same from the change on
    double w_vlr_pro = 0;   // prorated value of a restriction
    double valor_a = 0;     // informed value that one concept leaves for a later one
    double qgcig = 0;       // second result of vosk::o_promsal (days worked) and of vosk::o_ibcama (fund value)
    Text<250> string{};     // "1" before a restriction call; still "1" afterwards means "store the movement"
};

struct Globals : HostVariables,
                 PeriodVariables,
                 RunVariables,
                 ClassVariables,
                 AssignmentVariables,
                 EmployeeVariables,
                 SalaryVariables,
                 VacationVariables,
                 ResultRegisters,
                 ConceptVariables,
                 WorkingRegisters {};

// Gives one group its initial values and leaves the others alone.
template <class Group>
void reset(std::type_identity_t<Group>& variables) {
    variables = Group{};
}

// Empties a row where it stands, which costs less than assigning an empty one: that builds a whole row and moves each
// of its texts over, and the current rows are emptied for every employee and concept. For an object of its own only,
// not for one of the groups above, which live inside Globals.
template <class Row>
void empty(Row& row) noexcept {
    static_assert(std::is_nothrow_default_constructible_v<Row>);
    std::destroy_at(&row);
    std::construct_at(&row);
}

// The engine's own shared state, which no host sets or reads.
struct LibraryState {
    // Loaded for the run.
    Text<21> prfclase_timp{};           // class of the tax table, as the withholding profile had it at the start
    std::vector<SundayRow> qdomingo{};  // the weeks from 60 days before the period to its end, in order
    std::vector<AxeRow> qaxe;           // the payroll's open allowances, in order of N_AUXILIO
    std::vector<AxtRow> qaxt;           // the allowance types, in order of AUXILIO
    std::vector<AverageRow> qproma{};   // the first cycle's averages, in order of concept; empty during that cycle

    // Kept through a person's alias periods and his own liquidation.
    std::vector<AliasRow> qalias{};  // his alias periods, in order of employee code and period
    AliasRow alias{};                // the one being liquidated; empty outside an alias period

    // Kept through the structure segments of one liquidation of the employee in the period, which all stand in MLQ.
    std::map<int, double> garnished{};  // what it has deducted for each garnishment order (EBE), by its number

    // Reset for each employee.
    std::vector<VacationSegment> gloqvac;        // his vacation segments, in order of leave day
    std::vector<AffiliationRow> qese{};          // his affiliations, one for each entity and service, in that order
    std::vector<EmpcRow> qempc;                  // the rows of his benefit plan
    int n_rcall = 0;                             // 1: his vacation was paid before, so restricted concepts are dropped
    VacationState w_vacx = VacationState::none;  // returns_paid_ahead once the basic pay has counted such a segment
    DayVector vectorfecha{};                     // working day vector; whoever counts on it fills it first
    AverageKeys locgrpprs{};                     // working keys of an average; whoever fills them clears them first

    // Set for each concept.
    AffiliationRow affiliation{};  // the row of qese that the concept loop, or LQ67C, matched for it; else empty
};

}  // namespace kavro

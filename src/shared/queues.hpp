// The rows of the queues that one part of the engine fills and another reads. The queues themselves are vectors in
// shared/variables.hpp; one that holds whole rows of a table uses that table's row type and is not listed here.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "runtime/day.hpp"
#include "runtime/text.hpp"

namespace kavro {

// Concept types. A deduction is stored as a positive amount; only its type tells it from an earning.
inline constexpr std::string_view earning = "1";
inline constexpr std::string_view deduction = "2";

// What a novelty does to its concept.
namespace novelty_operation {
inline constexpr std::array<std::string_view, 3> reported{"", "7", "8"};  // paid in place of the computation
inline constexpr std::string_view informed = "2";                         // the computation starts from it
inline constexpr std::string_view associated = "3";                       // charged against an associated concept
inline constexpr std::string_view already_paid = "5";                     // paid apart, and never loaded
}  // namespace novelty_operation

// A concept to liquidate (TAB_C). The current one is a copy, so what a policy changes lasts for that concept only.
struct ConceptRow {
    Text<1> tipo{};           // earning or deduction
    int prioridad = 0;        // place in the order of liquidation
    Text<4> concepto{};       // code; per-concept keys are read, and movements stored, under it
    Text<30> descripcion{};   // name, shown as progress
    Text<1> dsct_pend{};      // "S": stored as pending when a restriction withholds it
    Text<1> mod_prest{};      // "S": a loan concept
    Text<1> acumula{};        // accumulation flag, stored with the movement
    double tiempo = 0;        // fixed time or quantity
    double valor = 0;         // fixed amount, days or rate, by policy
    double factor = 0;        // factor or percentage, by policy
    Text<5> pol_period{};     // policy that liquidates it
    Text<5> pol_restric{};    // restriction that applies around a vacation; blank for none
    Text<20> agrup_trab{};    // worker grouping that conditions it
    Text<20> dato{};          // value of that grouping
    Text<4> asociacion{};     // association code
    Text<10> tabla{};         // class of its range table
    int promprorrateo = 0;    // the key PROMPRORRATEO, set by the concept loop
    Text<8> redondeo{};       // rounding code, set by the concept loop
    double cantidad = 0;      // quantity result, stored with the movement
    int cns_vorga = 0;        // its identifier in the VORGA module
    Text<20> codigo_vorga{};  // its code in the VORGA module
    double porcentaje = 0;    // percentage, stored by the day-by-day pay
};

// A novelty of the employee in the period (TAB_N). The movement writer copies dates, percentages, fund values and
// organisational fields from the current one, so a policy also uses it to hand those over.
struct NoveltyRow {
    Text<4> concepto{};               // its concept
    double horas = 0;                 // hours or quantity, after subtractions and overtime caps
    double valor = 0;                 // value
    Text<1> operacion{};              // see novelty_operation
    Text<20> ccosto{};                // cost centre
    Text<12> n_prestamo{};            // loan or order number
    Text<3> cuota_p{};                // instalment
    Day f_p_liq{};                    // day on which it is liquidated
    Day f_novedad{};                  // day on which it happened
    Text<4> cpto_asoc{};              // associated concept
    Text<5> labor{};                  // labour code
    Text<4> turno{};                  // shift
    Text<20> area{};                  // area
    Text<20> dpto{};                  // department
    Text<20> oficio{};                // job
    Text<20> grupo{};                 // group
    Text<20> subgrupo{};              // subgroup
    Text<20> ubicacion{};             // location
    Text<20> nivel{};                 // level
    Text<20> suc_cia{};               // branch of the company
    Text<20> seccion{};               // section
    Text<20> division{};              // division
    Text<20> subdivision{};           // subdivision
    Text<20> proyecto{};              // project
    Day fechamoneda{};                // day of the exchange rate
    double tasa = 0;                  // exchange rate
    Text<20> producto{};              // product
    Text<20> rel_laboral{};           // labour relation
    Text<20> rel_sindical{};          // union relation
    Text<12> convenio{};              // collective agreement
    Text<4> cptconvenio{};            // concept of the agreement
    double base = 0;                  // base of the amount
    DateTime fecha_inicio{};          // start
    DateTime fecha_final{};           // end
    double porc_f_solidaridad = 0;    // percentage of the solidarity fund
    double porc_f_subsistencia = 0;   // percentage of the subsistence fund
    double porcentaje = 0;            // percentage
    int sal_int = 0;                  // integral-salary flag
    int tipo_incapacidad = 0;         // type of incapacity
    double valor_f_solidaridad = 0;   // value of the solidarity fund
    double valor_f_subsistencia = 0;  // value of the subsistence fund
    int altoriesgopension = 0;        // the employee's high-risk pension flag
    double cantidad = 0;              // quantity
    double dias = 0;                  // days
    int cnsnvn = 0;                   // key of its NVN row

    bool is_reported() const {
        return std::ranges::any_of(novelty_operation::reported, [this](auto code) { return operacion == code; });
    }
    bool is_informed() const { return operacion == novelty_operation::informed; }
};

// What the movement being stored refers to (TBW).
struct MovementReference {
    Text<12> n_prestamo{};  // loan or order number
    Text<3> cuota_p{};      // instalment
    Text<4> cpto_asoc{};    // associated concept
};

// A movement already stored for the employee (QMLQ).
struct MovementRow {
    Text<4> concepto{};   // its concept
    double horas = 0;     // hours
    double valor = 0;     // value
    double cantidad = 0;  // quantity
};

// A period of the payroll calendar (QCPR).
struct CalendarRow {
    Text<4> tipo{};         // payroll type
    Text<4> clase{};        // payroll class
    Text<4> ano{};          // year
    Text<2> mes{};          // month
    Text<2> periodo{};      // period
    Day f_ini{};            // first day
    Day f_fin{};            // last day
    Text<1> tipoperiodo{};  // kind of period; blank for an ordinary one
};

// A concept's part in a grouping (QCAD).
struct GroupingRow {
    Text<4> agrupacion{};  // the grouping
    Text<4> concepto{};    // the concept
    Text<1> signo{};       // "+" adds; anything else subtracts
    double porcent = 0;    // percentage of the concept that counts
};

// The type of one calendar day (TAB_D).
struct DayTypeRow {
    Day fchdia{};        // the day
    Text<1> tipdia{};    // its type
    Text<1> ind_fest{};  // holiday flag; blank on an ordinary day
};

// A social-security affiliation of the employee (QESE).
struct AffiliationRow {
    Text<20> emp_ss{};    // entity, or the family fund's code
    Text<20> servicio{};  // service; "CF" for the family fund
    Text<12> sal_fijo{};  // salary type, as digits
    double sal_rep = 0;   // salary reported
    Text<1> estado{};     // "R": retired from it
    Text<1> sertipo{};    // type of service: "R" occupational risk, "C" family fund
    double aporte = 0;    // rate of the work centre or of the family fund; 0 for any other type
};

// What the policies have found out about a week's Sunday. The numbers show in traces.
enum class LostSunday : int {
    no = 0,
    posted = 1,      // its deduction has been stored
    not_worked = 2,  // it fell in an absence, incapacity or vacation, so it is not deducted again
};

// A week and its Sunday (QDOMINGO). The dates are the run's; the marks are the employee's.
struct SundayRow {
    Day fi{};                                // the Monday
    Day ff{};                                // the last day of the week
    Day fdomingo{};                          // the Sunday
    Text<4> tipdia{};                        // type of the day: "D"
    Text<4> cpt{};                           // mark: concept under which the lost Sunday was stored
    double horas = 0;                        // mark: hours lost
    LostSunday domperdido = LostSunday::no;  // mark: whether it is lost
    std::vector<Text<4>> surcharged{};       // mark: the surcharge concepts that have paid it

    // A Sunday is surcharged once for each concept, whichever policy and novelty row comes to it.
    bool is_surcharged(const Text<4>& surcharge) const {
        return std::ranges::any_of(surcharged, [&](const auto& paid) { return paid == surcharge; });
    }

    void clear_marks() {
        cpt = Text<4>{};
        horas = 0;
        domperdido = LostSunday::no;
        surcharged.clear();
    }
};

// A concept's average movement in the run's first cycle (QPROMA).
struct AverageRow {
    Text<4> concepto{};   // the concept, in upper case
    double promarit = 0;  // the sum of its movements over their number
};

// A period of another record of the same person that overlaps the run's period (QALIAS).
struct AliasRow {
    Text<21> empleado{};  // employee code of that record
    Text<4> tipo{};       // its payroll type
    Text<4> clase{};      // its payroll class
    Text<4> ano{};        // year
    Text<2> mes{};        // month
    Text<2> periodo{};    // period
    Day f_inicial{};      // first day
    Day f_final{};        // last day
    Text<4> otipo{};      // the run's payroll type
    Text<4> oclase{};     // the run's payroll class
    Text<4> oano{};       // the run's year
    Text<2> omes{};       // the run's month
    Text<2> oprd{};       // the run's period
    int liquida = 0;      // 1: the period is open and ordinary, so it is liquidated and counts in the bases
    Text<1> estadoo{};    // state of the employee record that it came from; "R" retired
};

}  // namespace kavro

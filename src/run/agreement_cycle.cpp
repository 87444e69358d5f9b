// The cycle by collective agreement. It liquidates each row of EMPV (an employee under an agreement) and then each of
// EMPZ (a further, numbered spell of his), with the structure and the seniority that the row carries.
#include <map>
#include <set>

#include "run/cycle.hpp"
#include "run/route.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

constexpr Question delete_results{.name = question_names::replace_results,
                                  .caption = "Liquidacion de Nomina",
                                  .text = "Existe Mvto liquidado - Borrar y Continuar ?",
                                  .web_line = "Existe Mvto liquidado - Borrar y Continuar !! POR WEB",
                                  .refusal = "Proceso no Continuado en CICLOEMPV"};

// The widths at which the rows' codes are read: as codes, since one held as bytes would find none of the rows that the
// run looks up by it.
constexpr std::size_t agreement_width = decltype(EmpvRow::convenio)::width;
constexpr std::size_t employee_width = decltype(EmpvRow::empleado)::width;

// Names an agreement row. The row itself is wide, so it is read only when its turn comes.
struct Membership {
    std::string convenio;  // the agreement
    std::string empleado;  // the employee
    int cnsempz = 0;       // the number of an EMPZ row; 0 for EMPV

    auto operator<=>(const Membership&) const = default;
};

// What tells the two tables apart while their rows are selected.
struct Source {
    std::string_view table;
    std::string_view number;  // the column, or constant, that numbers a row
    std::string_view label;   // of the statement in the trace
};

constexpr Source empv_rows{"EMPV", "0", "FILTRADO CARGAR QEMPV "};
constexpr Source empz_rows{"EMPZ", "CNSEMPZ", "FILTRADO CARGAR QEMPZ "};

template <class Row>
void take_structure(EmpRow& emp, const Row& row) {
    emp.ccosto = row.ccosto;
    emp.area = row.area;
    emp.dpto = row.dpto;
    emp.oficio = row.oficio;
    emp.grupo = row.grupo;
    emp.subgrupo = row.subgrupo;
    emp.ubicacion = row.ubicacion;
    emp.suc_cia = row.suc_cia;
    emp.seccion = row.seccion;
    emp.nivel = row.nivel;
    emp.proyecto = row.proyecto;
    emp.division = row.division;
    emp.subdivision = row.subdivision;
}

// The movements of some agreement rows, a statement's worth of codes at a time: an EMPV row's carry its agreement and
// no number, an EMPZ row's its number. The statements bind the codes that it holds, so it stays where it is made.
struct RowMovements {
    RowMovements(const Sql& movements, const std::vector<Membership>& empv, const std::vector<Membership>& empz) {
        for (const Membership& member : empv) by_agreement[member.convenio].push_back(member.empleado);
        for (const auto& [agreement, employees] : by_agreement) {
            by_statements(employees, [&](std::span<const std::string> few) {
                statements.push_back(
                    movements & Sql{"TEXT_OF(MLQ.CONVENIO) = TEXT_OF(?) AND COALESCE(MLQ.CNSEMPZ, 0) = 0", {agreement}}
                    & of_employees("MLQ", few));
            });
        }
        for (std::size_t from = 0; from < empz.size(); from += codes_a_statement) {
            Sql numbers{"MLQ.CNSEMPZ IN (?", {empz[from].cnsempz}};
            for (std::size_t at = from + 1; at < std::min(empz.size(), from + codes_a_statement); ++at)
                numbers = numbers + Sql{", ?", {empz[at].cnsempz}};
            statements.push_back(movements & (numbers + ")"));
        }
    }
    RowMovements(const RowMovements&) = delete;
    RowMovements& operator=(const RowMovements&) = delete;

    std::map<std::string, std::vector<std::string>> by_agreement;  // the EMPV rows' employees, by agreement
    std::vector<Sql> statements;
};

class AgreementCycle : public Step {
public:
    using Step::Step;

    void liquidate() {
        cargar_cnv();
        const std::vector<Membership> qempv = select_rows(empv_rows);
        const std::vector<Membership> qempz = select_rows(empz_rows);
        trace(" RECORDS QEMPV ", qempv.size(), " QEMZ ", qempz.size());
        if (qempv.empty() && qempz.empty() && !has_rows_in_range()) tell_nobody_selected(run, "agreement row");

        run.delmlq = Clearing::none;
        const Restore retired{run.retempv, settles()};
        cicloempv(qempv, qempz);

        show_stage(ctx, "Creando Filtros ..... un momento ");
        expect_employees(ctx, qempv.size() + qempz.size());
        trace("-------INICIANDO LECTURA DEL QEMPV RECORDS(QEMPV) ", qempv.size(), " GLO:E_D ", glo.e_d);
        for (const Membership& member : qempv) liquidate_empv(member);
        trace("-------FINALIZA LECTURA DEL QEMPV RECORDS(QEMPV) ", qempv.size());

        trace("-------INICIANDO LECTURA DEL QEMPZ PARA EL CONVENIO ", glo.convenio, " RECORDS(QEMPZ) ", qempz.size(),
              " GLO:E_D ", glo.e_d);
        for (const Membership& member : qempz) liquidate_empz(member);
    }

private:
    bool agreements_have_periods() const { return settings.empxcontr != "S"; }

    // A period of settlements takes the retired rows, and only those; any other takes the rest.
    bool settles() const { return run.period.tipoperiodo == "D"; }
    bool takes_state(std::string_view estado) const { return (trimmed(estado) == "R") == settles(); }

    void cargar_cnv() {
        if (!agreements_have_periods()) return;
        const Sql statement = Sql{"SELECT CONVENIO, ESTADO_NOM FROM CPV WHERE ANO = ? AND MES = ? AND PERIODO = ?",
                                  {glo.ano, glo.mes, glo.prd}}
                            & run.selection.in_range("CPV.CONVENIO");
        for_each_row(statement, [&](ResultRow& row) {
            const std::string code{trimmed(row.code(0, agreement_width))};
            auto& agreements = is_blank(row.text(1)) ? open_ : closed_;
            agreements.emplace(code);
        });
    }

    bool valida_cpr(const std::string& convenio) const {
        return !agreements_have_periods() || (open_.contains(convenio) && !closed_.contains(convenio));
    }

    // The earlier movements of exactly the rows that the cycle pays again: a row that it skips, for its period, its
    // state, its settlement or its employee's, keeps its own. Pending movements do not count as earlier results, but
    // go with them.
    void cicloempv(const std::vector<Membership>& qempv, const std::vector<Membership>& qempz) {
        const Records records = records_of(qempv, qempz);
        const RowMovements rows{of_period("MLQ", glo) & not_passed_to_accounting(), paid_again(qempv, records),
                                paid_again(qempz, records)};
        std::set<std::string> holders;
        for (const Sql& some : rows.statements) {
            const Sql search = "SELECT DISTINCT MLQ.EMPLEADO FROM MLQ WHERE IS_BLANK(MLQ.ESTADO)" & some;
            trace(" BuscarMLQEMPV FILTRADO MLQ ", search.shown());
            for_each_row(search, [&](ResultRow& row) { holders.emplace(row.code(0, employee_width)); });
        }
        trace(" HayMLQ# ", !holders.empty());
        if (holders.empty()) return;

        confirm_replacing(ctx, trace, delete_results, static_cast<long>(holders.size()));
        if (ctx.report.replaces_earlier_results()) ctx.report.replaced_results(static_cast<long>(holders.size()));
        show_stage(ctx, "Borrando Liquidacion Anterior LimpiarMLQEMPV");
        for (const Sql& some : rows.statements) limpiarmlqempv(some);
        vosk::forget_run_movements(ctx);
    }

    // What the rule reads of the employees' own records, and their salaries, by their codes as stored.
    struct Record {
        Standing standing;
        std::vector<HslRow> salaries;
    };
    using Records = std::map<std::string, Record, std::less<>>;
    Records records_of(const std::vector<Membership>& qempv, const std::vector<Membership>& qempz) {
        std::set<std::string> codes;
        for (const auto* queue : {&qempv, &qempz}) {
            for (const Membership& member : *queue) codes.insert(member.empleado);
        }
        const std::vector<std::string> employees{codes.begin(), codes.end()};
        Records records;
        by_statements(employees, [&](std::span<const std::string> few) {
            const Sql statement =
                Sql{joined("SELECT ", Standing::columns, " FROM EMP WHERE ")} + of_employees("EMP", few);
            for_each_row(statement, [&](ResultRow& row) {
                Standing employee = Standing::read(row);
                std::string code = employee.empleado;
                records.emplace(std::move(code), Record{std::move(employee), {}});
            });
            SalaryRows salaries = salaries_to_period_end(run, of_employees("HSL", few));
            for (auto& [code, record] : records) {
                const auto own = salaries.find(std::string{trimmed(code)});
                if (own != salaries.end()) record.salaries = std::move(own->second);
            }
        });
        return records;
    }

    // The rows whose employee the continuation lets through, and the route for his salary, as they will when each
    // row's turn comes.
    std::vector<Membership> paid_again(const std::vector<Membership>& members, const Records& records) {
        const Span days{run.period.f_inicial, run.period.f_final};
        std::vector<Membership> paid;
        for (const Membership& member : members) {
            const auto record = records.find(member.empleado);
            if (record == records.end()) continue;  // a row whose employee is missing is not paid
            const Record& employee = record->second;
            const Admission admission = admit(run, employee.standing, {}, days, Admitting::quiet);
            if (admission.liquidates() && has_salary(run, employee.salaries, days.to)) paid.push_back(member);
        }
        return paid;
    }

    bool has_rows_in_range() {
        return std::ranges::any_of(std::initializer_list<Source>{empv_rows, empz_rows}, [&](const Source& source) {
            return count("SELECT COUNT(*)" + from_rows_in_range(source)) > 0;
        });
    }

    Sql from_rows_in_range(const Source& source) const {
        const Sql rows =
            Sql{joined(" FROM ", source.table, " WHERE TIPO_NOM = ? AND CLASE_NOM = ?"), {glo.tipo_nom, glo.clase_nom}}
            & run.selection.in_range("CONVENIO");
        return run.selection.rerun ? rows & of_employee(source.table, *run.selection.rerun) : rows;
    }

    // A withholding record names no agreement, so it is found through its employee's movements while they last.
    void limpiarmlqempv(const Sql& movements) {
        borra_meft(run, "MEFT.EMPLEADO IN " + subquery("SELECT MLQ.EMPLEADO FROM MLQ WHERE " + movements));
        const Sql deletion = "DELETE FROM MLQ WHERE " + movements;
        trace("BORRADO MLQ ", deletion.shown());
        execute(deletion);
    }

    // The rows to liquidate, by agreement, employee and number.
    std::vector<Membership> select_rows(const Source& source) {
        const Sql statement = Sql{joined("SELECT CONVENIO, EMPLEADO, ", source.number, ", ESTADO, F_RETIRO")}
                            + from_rows_in_range(source);
        trace(source.label, statement.shown());

        std::vector<Membership> members;
        for_each_row(statement, [&](ResultRow& row) {
            Membership member{std::string{trimmed(row.code(0, agreement_width))},
                              std::string{row.code(1, employee_width)}};
            row.read(2, member.cnsempz);
            const Text<1> estado = row.text(3);
            trace(" EMP:EMPLEADO ", member.empleado, " CONVENIO ", member.convenio, " ESTADO ", estado, " PERIODO ",
                  glo.ano, glo.mes, glo.prd, " F_RETIRO ", row.date_time(4), " CPR:TIPOPERIODO ", cpr.tipoperiodo);
            if (takes_state(estado)) members.push_back(std::move(member));
        });
        std::ranges::sort(members);
        members.erase(std::unique(members.begin(), members.end()), members.end());
        std::erase_if(members, [&](const Membership& member) { return !is_payable(member); });
        return members;
    }

    bool is_payable(const Membership& member) {
        if (settles() && !buscar_lqe(member)) return false;
        if (valida_cpr(member.convenio)) return true;
        trace_always("********** EMPLEADO ", member.empleado,
                     " NO SE LIQUIDA PORQUE PERIODO NO EXISTE O CERRADO - REVISE");
        return false;
    }

    // Whether the row has a settlement to pay in this period.
    bool buscar_lqe(const Membership& member) {
        const std::string period = joined(glo.ano, glo.mes, glo.prd);
        Sql statement{
            "SELECT COUNT(*) FROM LQE WHERE EMPLEADO = ? AND TEXT_OF(CONVENIO) = TEXT_OF(?) AND PER_PRO_ACUM = ? AND "
            "ESTADO = '1'",
            {member.empleado, member.convenio, period}};
        if (member.cnsempz > 0) statement = statement & Sql{"CNSEMPZ = ?", {member.cnsempz}};
        if (tracing()) trace("FILTRADO BUSCAR LQE ", statement.shown());
        return count(statement) > 0;
    }

    void liquidate_empv(const Membership& member) {
        for (const EmpvRow& row : db.select<EmpvRow>("WHERE EMPLEADO = ? AND TEXT_OF(CONVENIO) = TEXT_OF(?) AND "
                                                     "TIPO_NOM = ? AND CLASE_NOM = ? ORDER BY F_INI",
                                                     member.empleado, member.convenio, glo.tipo_nom, glo.clase_nom)) {
            if (!takes_state(row.estado) || !enter(member)) continue;
            const Restore turn{ctx.trace.employee(), std::string{trimmed(emp.empleado.view())}};
            ctx.empv = row;
            trace("-------INICIANDO LIQUIDACION EMPLEADO EMPV ", emp.empleado, " CONVENIO ", glo.convenio, " NUMERO ",
                  ctx.progress.valores + 1, " EMPZ:CNSEMPZ ", ctx.empz.cnsempz, " EMPV:CCOSTO ", row.ccosto,
                  " EMP:CCOSTO ", emp.ccosto);
            if (is_numbered_agreement()) {
                trace_structure("  VER_EST_ EMPLEADO ", row);
                take_structure(emp, row);
            }
            valiemp_(run);
            vosk::end_of_turn(ctx);
        }
    }

    void liquidate_empz(const Membership& member) {
        if (!enter(member)) return;
        const Restore turn{ctx.trace.employee(), std::string{trimmed(emp.empleado.view())}};
        const EmpzRow& row = ctx.empz = db.first<EmpzRow>("WHERE CNSEMPZ = ?", member.cnsempz).value_or(EmpzRow{});

        // The policies read the dates of either kind of row from EMPV.
        ctx.empv = {.f_retiro = row.f_retiro,
                    .f_antiguedad = row.f_antiguedad,
                    .area = row.area,
                    .dpto = row.dpto,
                    .ccosto = row.ccosto,
                    .proyecto = row.proyecto};
        trace("-------INICIANDO LIQUIDACION EMPZ EMPLEADO ", emp.empleado, " CONVENIO ", glo.convenio, " NRO ",
              row.cnsempz, " QEMPZ:EMPLEADO_ ", member.empleado, " EMPZ:F_ANTIGUEDAD ", row.f_antiguedad,
              " EMPZ:F_RETIRO ", row.f_retiro, " EMPZ:ESTADO ", row.estado, " EMP:ESTADO ", emp.estado, " Diasperido$ ",
              tnm.dias_p);
        trace_structure("  VER_EST_EMPZ EMPLEADO ", row);
        take_structure(emp, row);
        emp.clase_emp = row.clase_emp;
        valiemp_(run);
        vosk::end_of_turn(ctx);
    }

    // Makes the row's employee and agreement current. The agreement outlasts the cycle: the averages go by the last
    // one.
    bool enter(const Membership& member) {
        if (!fetch_employee(member.empleado)) return false;
        glo.convenio = member.convenio;
        glo.dptoind = is_numbered_agreement() && agreements_have_periods() ? emp.dpto : Text<20>{};
        return true;
    }

    bool is_numbered_agreement() const { return glo.convenio.number() != 0; }

    template <class Row>
    void trace_structure(std::string_view label, const Row& row) const {
        trace(label, emp.empleado, " CCOSTO ", emp.ccosto, " -> ", row.ccosto, " DPTO ", emp.dpto, " -> ", row.dpto,
              " AREA ", emp.area, " -> ", row.area);
    }

    // QCPV: the agreements of the range that have the period, by whether it is still open for payroll.
    std::set<std::string> open_;
    std::set<std::string> closed_;
};

}  // namespace

void agreement_cycle(Run& run) { AgreementCycle{run}.liquidate(); }

}  // namespace kavro::run

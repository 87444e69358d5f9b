// The cycle by collective agreement. It liquidates each row of EMPV (an employee under an agreement) and then each of
// EMPZ (a further, numbered spell of his), with the structure and the seniority that the row carries.
#include <set>

#include "run/cycle.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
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

class AgreementCycle : public Step {
public:
    using Step::Step;

    void liquidate() {
        cargar_cnv();
        cicloempv();
        const std::vector<Membership> qempv = select_rows(empv_rows);
        const std::vector<Membership> qempz = select_rows(empz_rows);
        trace(" RECORDS QEMPV ", qempv.size(), " QEMZ ", qempz.size());
        if (qempv.empty() && qempz.empty() && !has_rows_in_range()) tell_nobody_selected(run, "agreement row");

        show_stage(ctx, "Creando Filtros ..... un momento ");
        expect_employees(ctx, qempv.size() + qempz.size());
        run.delmlq = Clearing::none;
        const Restore retired{run.retempv, settles()};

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

    // Pending movements do not count as earlier results, but go with them.
    void cicloempv() {
        Sql movements = of_period("MLQ", glo) & run.selection.in_range("MLQ.CONVENIO") & not_passed_to_accounting()
                      & of_employees_paid_here();
        for (const std::string& convenio : closed_)
            movements = movements & Sql{"TEXT_OF(MLQ.CONVENIO) <> TEXT_OF(?)", {convenio}};

        const Sql search = "SELECT COUNT(*) FROM MLQ WHERE IS_BLANK(MLQ.ESTADO)" & movements;
        trace(" BuscarMLQEMPV FILTRADO MLQ ", search.shown());
        const bool haymlq = count(search) > 0;
        trace(" HayMLQ# ", haymlq);
        if (!haymlq) return;

        const std::vector<std::string> replaced = taken_up(movements);
        if (replaced.empty()) return;
        confirm_replacing(ctx, trace, delete_results, static_cast<long>(replaced.size()));
        by_statements(replaced,
                      [&](std::span<const std::string> few) { limpiarmlqempv(movements & of_employees("MLQ", few)); });
        vosk::forget_run_movements(ctx);
    }

    // The employees of those movements whom the run's kind takes up. It will not liquidate the others again, so
    // their results stay.
    std::vector<std::string> taken_up(const Sql& movements) {
        const Sql statement =
            "SELECT DISTINCT MLQ.EMPLEADO, HOLDER.ESTADO FROM MLQ"
            " LEFT JOIN EMP HOLDER ON HOLDER.EMPLEADO = MLQ.EMPLEADO WHERE "
            + movements;
        std::vector<std::string> employees;
        for_each_row(statement, [&](ResultRow& row) {
            if (run.takes_up(Text<1>{row.text(1)})) employees.emplace_back(row.code(0, employee_width));
        });
        return employees;
    }

    // An agreement row may pay in this payroll an employee whom the filter leaves out, as his own record is in another.
    Sql of_employees_paid_here() const {
        Sql employees = "(" + of_selected_employees(run, "MLQ");
        for (const Source& source : {empv_rows, empz_rows}) {
            employees = employees + " OR MLQ.EMPLEADO IN " + subquery("SELECT EMPLEADO" + from_rows_in_range(source));
        }
        return employees + ")";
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
        show_stage(ctx, "Borrando Liquidacion Anterior LimpiarMLQEMPV");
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

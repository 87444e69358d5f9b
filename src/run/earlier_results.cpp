// What an earlier run of the period left must go before it is liquidated again: movements, the loans opened for
// negative balances, messages and withholding records.
#include <algorithm>
#include <span>
#include <unordered_map>

#include "run/cycle.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/structure.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

class EarlierResults : public Step {
public:
    // Those of the whole selection, or of the current employee when the mark says so, or of the employees named.
    explicit EarlierResults(Run& state, std::span<const std::string> employees = {})
        : Step{state}, employees_{employees} {}

    // A statement for each table that the rules read, for all the holders at once.
    void each_holder(const std::function<void(const Holder&)>& each) {
        trace_time(" ANTES BuscarMLQ Glo:HraIni ", ctx.progress.hraini);
        const Sql condition = holders();
        std::vector<Standing> found;
        for_each_row(Sql{joined("SELECT ", Standing::columns, " FROM EMP WHERE ")} + condition,
                     [&](ResultRow& row) { found.push_back(Standing::read(row)); });
        trace("FILTRADO MLQ ", condition.shown(), " HayMLQ# ", !found.empty());
        trace_time(" despues BuscarMLQ Glo:HraIni ", ctx.progress.hraini);
        if (found.empty()) return;

        const Sql of_holders = " IN " + subquery(Sql{"SELECT EMP.EMPLEADO FROM EMP WHERE "} + condition);
        // Whether a retired employee is paid depends on his final settlement, unless the agreement's row settles him.
        const auto settlements =
            ind_convenio() != 0
                ? Owned<LqeRow>{}
                : owned<LqeRow>(&LqeRow::empleado,
                                "LQE.EMPLEADO IN "
                                    + subquery(Sql{"SELECT EMP.EMPLEADO FROM EMP WHERE NOT IS_BLANK(EMP.ESTADO) AND "}
                                               + condition));
        const auto salaries = salaries_to_period_end("HSL.EMPLEADO" + of_holders);
        const auto changes = settings.revdrtv.is("S")
                               ? owned<DtrvRow>(&DtrvRow::codigoentidad, "DTRV.CODIGOENTIDAD" + of_holders)
                               : Owned<DtrvRow>{};
        for (Standing& standing : found) {
            const std::string code{trimmed(standing.empleado)};
            const auto own_changes = rows_in(changes, code);
            const bool split =
                std::ranges::any_of(own_changes, [&](const DtrvRow& row) { return makes_segment(run, row); });
            each(Holder{std::move(standing), rows_in(settlements, code), rows_in(salaries, code), split});
        }
    }

    SalaryRows salaries_to_period_end(const Sql& of_employees) {
        return owned<HslRow>(&HslRow::empleado, Sql{"HSL.F_AUMENTO <= ?", {run.period.f_final}} & of_employees);
    }

    void clear() {
        show_stage(ctx, "Borrando Liquidacion Anterior LimpiarMLQ");
        boorasaldorojo();

        trace_time(" Antes LimpiarMLQ Glo:HraIni ", ctx.progress.hraini);
        const Sql statement = "DELETE FROM MLQ WHERE " + movements();
        if (tracing()) trace(" LimpiarMLQ BORRADO MLQ ", statement.shown(), " DELMLQ# ", run.delmlq);
        execute(statement);
        forget_cleared_movements();
        trace(" ALIAS# ", run.alias);

        trace(" IR BORRA_MGL ");
        if (some_employees()) {
            execute("DELETE FROM MGL WHERE " + owners("MGL"));
        } else {
            borra_mgl(run);
        }
        trace(" IR BORRA_MEFT ");
        borra_meft(run, owners("MEFT"));

        trace_time(" Despues LimpiarMLQ Glo:HraIni ", ctx.progress.hraini);
        if (settings.debugtime) trace_always("FILTRADO MLQ ", statement.shown());
    }

private:
    // The employees of the selection who have movements in the period.
    Sql holders() const {
        const Sql his_movements =
            subquery("SELECT 1 FROM MLQ WHERE MLQ.EMPLEADO = EMP.EMPLEADO" & of_period("MLQ", glo));
        return ("EXISTS " + his_movements) & arma_filtroemp(run);
    }

    template <class Row>
    Owned<Row> owned(Text<20> Row::*employee, const Sql& which) {
        Owned<Row> rows;
        db.each<Row>("WHERE " + which.text + Row::table().order_by(), which.values,
                     [&](Row& row) { rows[std::string{(row.*employee).view()}].push_back(std::move(row)); });
        return rows;
    }

    // Agreement movements outlive a clearing with the agreement switch on.
    void forget_cleared_movements() {
        if (!one_employee()) return vosk::forget_run_movements(ctx);
        vosk::movements_cleared(ctx, emp.empleado, ind_convenio() == 1 ? vosk::Cleared::some : vosk::Cleared::all);
    }

    bool one_employee() const { return run.delmlq == Clearing::each_employee; }

    // One employee is cleared by his code alone: an alias record may well lie outside the run's filter.
    Sql owners(std::string_view table) const {
        if (one_employee()) return of_employee(table, emp.empleado);
        if (employees_.empty()) return of_selected_employees(run, table);
        return of_employees(table, employees_);
    }

    // Messages of the whole selection go with the cycle's start.
    bool some_employees() const { return one_employee() || !employees_.empty(); }

    // With the agreement switch on, what was paid under an agreement is the agreement cycle's to clear.
    Sql movements() const {
        const Sql condition = of_period("MLQ", glo) & owners("MLQ");
        return ind_convenio() == 1 ? condition & "IS_BLANK(MLQ.CONVENIO)" : condition;
    }

    // These loans are found through their movements, so they go first.
    void boorasaldorojo() {
        if (!is_turned_on(settings.saldorojo)) return;

        const std::string remark = joined("Saldo Rojo ", glo.ano, glo.mes, glo.prd, " O_Mvtliq");
        const Sql statement =
            Sql{"SELECT N_PRESTAMO FROM MSP WHERE TEXT_OF(OBSERVACION) = ? AND N_PRESTAMO IN ", {remark}}
            + subquery("SELECT MLQ.N_PRESTAMO FROM MLQ WHERE NOT IS_BLANK(MLQ.N_PRESTAMO)" & movements());
        if (tracing()) trace(" BOORAsaldorojo LOC:FILTRADO  ", statement.shown());

        std::vector<std::string> loans;
        for_each_row(statement, [&](ResultRow& row) { loans.emplace_back(row.text(0)); });
        for (const std::string& loan : loans) {
            db.execute("DELETE FROM MSP WHERE N_PRESTAMO = ?", loan);
            trace("BORRAndo msp  ", loan);
        }
        if (!loans.empty()) forget_rows<MspRow>(ctx);
    }

    std::span<const std::string> employees_;
};

}  // namespace

void for_each_holder(Run& run, const std::function<void(const Holder&)>& each) {
    EarlierResults{run}.each_holder(each);
}

SalaryRows salaries_to_period_end(Run& run, const Sql& of_employees) {
    return EarlierResults{run}.salaries_to_period_end(of_employees);
}

void limpiarmlq(Run& run) { EarlierResults{run}.clear(); }

void limpiarmlq(Run& run, std::span<const std::string> employees) {
    by_statements(employees, [&](std::span<const std::string> few) { EarlierResults{run, few}.clear(); });
}

void borra_mgl(Run& run) { run.ctx.db.execute("DELETE FROM MGL"); }

// Records of any other type were not written by a run.
void borra_meft(Run& run, const Sql& of_employees) {
    Step step{run};
    const Sql statement =
        "DELETE FROM MEFT WHERE MEFT.TIPO IN ('MLQ', 'PROM')" & of_period("MEFT", step.glo) & of_employees;
    if (step.tracing()) step.trace("delete del meft clasificado FILTRADO  ", statement.shown());
    step.execute(statement);
}

}  // namespace kavro::run

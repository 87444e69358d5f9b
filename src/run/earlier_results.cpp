// What an earlier run of the period left must go before it is liquidated again: movements, the loans opened for
// negative balances, messages and withholding records.
#include <span>
#include <unordered_map>

#include "run/cycle.hpp"
#include "shared/tables/loans.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

class EarlierResults : public Step {
public:
    // Those of the whole selection, or of the current employee when the mark says so, or of the employees named.
    explicit EarlierResults(Run& state, std::span<const std::string> employees = {})
        : Step{state}, employees_{employees} {}

    void each_holder(const std::function<void(const Standing&, std::span<const LqeRow>)>& each) {
        trace_time(" ANTES BuscarMLQ Glo:HraIni ", ctx.progress.hraini);
        const Sql condition = holders();
        std::vector<Standing> found;
        for_each_row(Sql{joined("SELECT ", Standing::columns, " FROM EMP WHERE ")} + condition,
                     [&](ResultRow& row) { found.push_back(Standing::read(row)); });
        trace("FILTRADO MLQ ", condition.shown(), " HayMLQ# ", !found.empty());
        trace_time(" despues BuscarMLQ Glo:HraIni ", ctx.progress.hraini);

        const auto settlements = settlements_of_retired(condition);
        for (const Standing& holder : found) {
            const auto own = settlements.find(std::string{trimmed(holder.empleado)});
            each(holder, own != settlements.end() ? std::span<const LqeRow>{own->second} : std::span<const LqeRow>{});
        }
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

    // Whether a retired employee is paid depends on his final settlement, unless the agreement's row settles him.
    std::unordered_map<std::string, std::vector<LqeRow>> settlements_of_retired(const Sql& of_holders) {
        std::unordered_map<std::string, std::vector<LqeRow>> settlements;
        if (ind_convenio() != 0) return settlements;
        const Sql retired =
            "LQE.EMPLEADO IN "
            + subquery(Sql{"SELECT EMP.EMPLEADO FROM EMP WHERE NOT IS_BLANK(EMP.ESTADO) AND "} + of_holders);
        db.each<LqeRow>("WHERE " + retired.text, retired.values,
                        [&](LqeRow& row) { settlements[std::string{row.empleado.view()}].push_back(std::move(row)); });
        return settlements;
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

void for_each_holder(Run& run, const std::function<void(const Standing&, std::span<const LqeRow>)>& each) {
    EarlierResults{run}.each_holder(each);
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

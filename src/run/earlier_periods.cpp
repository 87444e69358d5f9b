// What the payroll's closings left wrong, which this run's figures depend on: the movements of the month's earlier
// periods that the paid history (ACU) lacks or holds twice, those of this very period that it holds already, and
// employees who are paid as if for the first time again.
#include <algorithm>

#include "run/cycle.hpp"
#include "run/selection.hpp"
#include "shared/blocks.hpp"

namespace kavro::run {
namespace {

// A period of the payroll that ended before this run's began; M is its movement.
constexpr std::string_view earlier_movements =
    "MLQ M JOIN CPR C ON C.TIPO_NOM = M.TIPO_NOM AND C.CLASE_NOM = M.CLASE_NOM AND C.ANO = M.ANO AND C.MES = M.MES"
    " AND C.PERIODO = M.PERIODO";

class EarlierPeriods : public Step {
public:
    using Step::Step;

    bool closed_already(const std::string& code) {
        if (const auto turn = current_turn(ctx)) return closed_in_turn(code, *turn);
        return closed_in_selection(code);
    }

    void report() {
        report_period_closed_already();
        if (ctx.report.month_history_read()) {
            report_unclosed_periods();
            report_periods_closed_twice();
        }
        report_paid_from_hire();
    }

private:
    const PeriodVariables& own = run.period;  // whatever an alias or a segment did to the shared one

    Sql ended_before_this_run() const {
        return Sql{"M.TIPO_NOM = ? AND M.CLASE_NOM = ? AND C.F_FIN < ? AND IS_BLANK(M.ESTADO)",
                   {own.tipo_nom, own.clase_nom, own.f_inicial}};
    }

    // The month's figures (the contributions, the withholding, the month's allowances) read ACU for those days.
    void report_unclosed_periods() {
        const Sql not_in_acu =
            "NOT EXISTS (SELECT 1 FROM ACU A WHERE A.EMPLEADO = M.EMPLEADO AND A.TIPO_NOM = M.TIPO_NOM"
            " AND A.CLASE_NOM = M.CLASE_NOM AND A.ANO = M.ANO AND A.MES = M.MES AND A.PERIODO = M.PERIODO)";
        const Sql statement = Sql{joined("SELECT M.ANO, M.MES, M.PERIODO, COUNT(DISTINCT M.EMPLEADO) FROM ",
                                         earlier_movements, " WHERE M.ANO = ? AND M.MES = ? AND "),
                                  {own.ano, own.mes}}
                            + (ended_before_this_run() & of_selected_employees(run, "M") & not_in_acu)
                            + " GROUP BY M.ANO, M.MES, M.PERIODO ORDER BY M.ANO, M.MES, M.PERIODO";
        for_each_row(statement, [&](ResultRow& row) {
            ctx.report.note_period(Undone::unclosed_period, joined(row.text(0), '-', row.text(1), '-', row.text(2)),
                                   whole(row.number(3)),
                                   "MLQ holds movements that ACU lacks, and this run's month figures leave them out");
        });
    }

    // A closing dates its movements in the month of their period or later; a total of the month's days counts those
    // dated in it.
    Sql of_month_on() const { return Sql{"A.F_P >= ?", {own.f_i}}; }

    // A period that is run again after its closing finds its own movements in ACU, and every figure of the month that
    // ACU feeds counts them beside those that the run pays again: the closing must be undone first. The run tells of
    // those whom it paid, so it asks of each when it pays him; as it writes nothing to ACU or EMP, the answer is what
    // it was before the first employee.
    Sql of_own_period() const {
        return of_month_on()
             & Sql{"A.TIPO_NOM = ? AND A.CLASE_NOM = ? AND A.ANO = ? AND A.MES = ? AND A.PERIODO = ?",
                   {own.tipo_nom, own.clase_nom, own.ano, own.mes, own.prd}};
    }

    // The employees of the selection whose period ACU holds.
    Sql closed_of_selection() const {
        const Sql in_acu = "EXISTS (SELECT 1 FROM ACU A WHERE A.EMPLEADO = EMP.EMPLEADO AND " + of_own_period() + ")";
        return "SELECT EMP.EMPLEADO FROM EMP WHERE " + (arma_filtroemp(run) & in_acu);
    }

    // An employee of the block, whose period ACU holds or not.
    struct InAcu {
        bool closed = false;
    };

    // In his own turn he is asked with his block of the queue, whose paid history the turn then reads from the same
    // pages of ACU's index. His later segments and his aliases, paid in his turn, are asked once each.
    bool closed_in_turn(const std::string& code, std::pair<int, std::size_t> turn) {
        auto& answers = run.closed_answers;
        if (answers.turn != turn) {
            answers.turn = turn;
            answers.of_turn.clear();
        }
        for (const auto& [asked, closed] : answers.of_turn) {
            if (asked == code) return closed;
        }
        const bool closed = asked_now(code);
        answers.of_turn.emplace_back(code, closed);
        return closed;
    }

    // Those of these employees whose period ACU holds, as ACU holds their codes. A queue holds only employees of the
    // selection, so one of its employees is asked of ACU alone: EMP's rows, and the selection's list of codes when the
    // host chose them, would only make each statement dearer.
    Sql in_acu(std::span<const std::string> codes) const {
        return "SELECT DISTINCT A.EMPLEADO FROM ACU A WHERE " + (of_employees("A", codes) & of_own_period());
    }

    bool asked_now(const std::string& code) {
        const auto read_block = [&](std::span<const std::string> codes, PartsByEmployee<InAcu>& parts,
                                    RowBudget& budget) {
            const Sql statement = in_acu(codes);
            BlockRows rows{parts, budget};
            db.for_each_row(statement.text, statement.values, [&](ResultRow& row) {
                if (InAcu* part = rows.part_of(row.text(0))) part->closed = true;
            });
            return rows.all_owned();
        };
        if (const auto part = from_block<InAcu, InAcu>(ctx, code, read_block)) return part->closed;
        return asked_alone(code);
    }

    // One of a block that holds look-alike codes, or of a queue read a turn at a time, is asked alone, and ACU's rows
    // are his by the database's own comparison of codes, as they are to his paid history. An alias, who may be outside
    // the selection, is asked with its filter, and by his code as EMP holds it.
    bool asked_alone(const std::string& code) {
        bool closed = false;
        if (is_turn_of(ctx, code)) {
            const Sql statement = in_acu(std::span{&code, 1});
            db.for_each_row(statement.text, statement.values, [&](ResultRow& /*any*/) { closed = true; });
        } else {
            const Sql statement = closed_of_selection() & Sql{"EMP.EMPLEADO = ?", {code}};
            db.for_each_row(statement.text, statement.values,
                            [&](ResultRow& row) { closed = closed || row.text(0) == code; });
        }
        return closed;
    }

    // The agreement cycle goes through its rows without a queue, reading each alone, so there is no block read to
    // join: the whole selection is asked once, at its first employee paid.
    bool closed_in_selection(const std::string& code) {
        auto& found = run.closed_answers.of_selection;
        if (!found) {
            found.emplace();
            for_each_row(closed_of_selection(), [&](ResultRow& row) { found->emplace(row.text(0)); });
        }
        return found->contains(code);
    }

    void report_period_closed_already() {
        const auto employees = static_cast<long>(run.paid_closed_already.size());
        if (employees == 0) return;
        ctx.report.note_period(Undone::paid_twice, joined(own.ano, '-', own.mes, '-', own.prd), employees,
                               "ACU holds its movements already, so this run's month figures count them twice; undo "
                               "its closing (its movements out of ACU) and run it again");
    }

    // A period closed twice has each movement in ACU twice, where MLQ holds it once.
    void report_periods_closed_twice() {
        const Sql copies =
            Sql{joined("SELECT A.EMPLEADO, A.ANO, A.MES, A.PERIODO, A.CONCEPTO, A.VALOR, A.HORAS, COUNT(*) AS HELD"
                       " FROM ACU A JOIN CPR C ON C.TIPO_NOM = A.TIPO_NOM AND C.CLASE_NOM = A.CLASE_NOM"
                       " AND C.ANO = A.ANO AND C.MES = A.MES AND C.PERIODO = A.PERIODO WHERE "),
                {}}
            + (of_selected_employees(run, "A") & of_month_on()
               & Sql{"A.TIPO_NOM = ? AND A.CLASE_NOM = ? AND A.ANO = ? AND A.MES = ? AND C.F_FIN < ?",
                     {own.tipo_nom, own.clase_nom, own.ano, own.mes, own.f_inicial}})
            + " GROUP BY A.EMPLEADO, A.ANO, A.MES, A.PERIODO, A.CONCEPTO, A.VALOR, A.HORAS HAVING COUNT(*) > 1";
        const std::string made_once =
            "(SELECT COUNT(*) FROM MLQ M WHERE M.EMPLEADO = D.EMPLEADO AND M.TIPO_NOM = ? AND M.CLASE_NOM = ?"
            " AND M.ANO = D.ANO AND M.MES = D.MES AND M.PERIODO = D.PERIODO AND M.CONCEPTO = D.CONCEPTO"
            " AND M.VALOR = D.VALOR AND M.HORAS = D.HORAS AND IS_BLANK(M.ESTADO))";
        const Sql statement =
            Sql{"SELECT D.ANO, D.MES, D.PERIODO, COUNT(DISTINCT D.EMPLEADO) FROM "} + subquery(copies)
            + Sql{joined(" D WHERE ", made_once, " BETWEEN 1 AND D.HELD - 1"), {own.tipo_nom, own.clase_nom}}
            + " GROUP BY D.ANO, D.MES, D.PERIODO ORDER BY D.ANO, D.MES, D.PERIODO";
        for_each_row(statement, [&](ResultRow& row) {
            ctx.report.note_period(Undone::paid_twice, joined(row.text(0), '-', row.text(1), '-', row.text(2)),
                                   whole(row.number(3)),
                                   "ACU holds its movements twice, so this run's month figures count them twice; "
                                   "take the second copy out of ACU and run this period again");
        });
    }

    // A blank IND_P_LIQ makes the rules pay from the hire date, as they do an employee's first period.
    void report_paid_from_hire() {
        const Sql paid_before =
            Sql{joined("EXISTS (SELECT 1 FROM ", earlier_movements, " WHERE M.EMPLEADO = EMP.EMPLEADO AND ")}
            + ended_before_this_run() + ")";
        const Sql statement = "SELECT EMP.EMPLEADO FROM EMP WHERE IS_BLANK(EMP.IND_P_LIQ) AND "
                            + (arma_filtroemp(run) & paid_before) + " ORDER BY EMP.APELLIDO, EMP.EMPLEADO";
        const std::string_view why =
            "IND_P_LIQ is blank though MLQ holds his movements of an earlier period, so he is paid from his hire date "
            "again";
        for_each_row(statement, [&](ResultRow& row) {
            const std::string employee{row.text(0)};
            ctx.report.note_paid_from_hire(employee, why);
            trace_always(" employee ", employee, ": ", why);
        });
    }
};

}  // namespace

bool period_closed_already(Run& run, const std::string& code) { return EarlierPeriods{run}.closed_already(code); }
void report_earlier_periods(Run& run) { EarlierPeriods{run}.report(); }

}  // namespace kavro::run

// What the payroll's earlier periods left open, which this run's figures depend on: the movements of the month's
// earlier periods that the paid history (ACU) lacks, and employees who are paid as if for the first time again.
#include "run/cycle.hpp"
#include "run/selection.hpp"

namespace kavro::run {
namespace {

// A period of the payroll that ended before this run's began; M is its movement.
constexpr std::string_view earlier_movements =
    "MLQ M JOIN CPR C ON C.TIPO_NOM = M.TIPO_NOM AND C.CLASE_NOM = M.CLASE_NOM AND C.ANO = M.ANO AND C.MES = M.MES"
    " AND C.PERIODO = M.PERIODO";

class EarlierPeriods : public Step {
public:
    using Step::Step;

    void report() {
        if (ctx.report.month_history_read()) report_unclosed_periods();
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
            std::string period{row.text(0)};
            period += joined('-', row.text(1));
            period += joined('-', row.text(2));
            ctx.report.note_unclosed_period(
                period, whole(row.number(3)),
                "MLQ holds movements that ACU lacks, and this run's month figures leave them out");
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

void report_earlier_periods(Run& run) { EarlierPeriods{run}.report(); }

}  // namespace kavro::run

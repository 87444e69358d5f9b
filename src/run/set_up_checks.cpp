// The slips of a set-up that the rules pay through without a word: a code that names what no table holds, and rows
// that contradict each other. What the rules meet as they go (a grouping, a range table, an employee's own rows as his
// route reads them) is told where they meet it, from memory; here is the rest, a few statements a run over the
// selection, not one for each employee. Each cause is told once, with how many employees it touches. What the rules
// pay for it stays as they pay it.
#include <unordered_set>

#include "run/cycle.hpp"
#include "run/selection.hpp"
#include "runtime/number.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/lookup.hpp"

namespace kavro::run {
namespace {

class SetUpChecks : public Step {
public:
    using Step::Step;

    void report() {
        novelties_name_known_codes();
        retirements_after_hires();
        payrolls_exist();
        hires_of_the_period_unpaid();
        one_minimum_wage();
    }

private:
    const PeriodVariables& own = run.period;  // whatever an alias or a segment did to the shared one

    // Each row of the statement is a cause: the columns that name it, then how many employees it touches and the
    // first of them.
    template <class Words>
    void tell_each(const Sql& statement, int naming_columns, Words words) {
        for_each_row(statement, [&](ResultRow& row) {
            const auto [concept_code, text] = words(row);
            const long employees = whole(row.number(naming_columns));
            const std::string first{trimmed(row.text(naming_columns + 1))};
            ctx.report.note_slip(concept_code, text, employees, first);
            trace_always(" set-up: ", text, " (employees: ", employees, ", the first ", first, ')');
        });
    }

    void tell(std::string_view text) {
        ctx.report.note_slip({}, text, 0, {});
        trace_always(" set-up: ", text);
    }

    // A novelty whose employee or period the payroll lacks is never paid. Both looks go by the index of the
    // novelties, which starts with the employee, and read none of their rows.
    void novelties_name_known_codes() {
        if (!run.selection.rerun && !run.selection.restriction()) {
            const Sql unknown =
                Sql{"SELECT COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM NVN"
                    " WHERE NVN.ANO = ? AND NVN.MES = ? AND NVN.PERIODO = ?",
                    {own.ano, own.mes, own.prd}}
                + " AND NOT EXISTS (SELECT 1 FROM EMP WHERE EMP.EMPLEADO = NVN.EMPLEADO) HAVING COUNT(*) > 0";
            tell_each(unknown, 0, [&](ResultRow&) {
                return std::pair{std::string{},
                                 std::string{"novelties of the period name an employee whom EMP lacks, and are not "
                                             "paid; correct EMPLEADO in NVN"}};
            });
        }
        const Sql no_period = Sql{"NOT EXISTS (SELECT 1 FROM CPR WHERE CPR.TIPO_NOM = ? AND CPR.CLASE_NOM = ?",
                                  {own.tipo_nom, own.clase_nom}}
                            + " AND CPR.ANO = NVN.ANO AND CPR.MES = NVN.MES AND CPR.PERIODO = NVN.PERIODO)";
        const Sql month = Sql{"NVN.ANO = ? AND NVN.MES = ? AND NVN.PERIODO <> ?", {own.ano, own.mes, own.prd}};
        tell_each(Sql{"SELECT NVN.PERIODO, COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM EMP JOIN NVN ON "
                      "NVN.EMPLEADO = EMP.EMPLEADO WHERE "}
                      + (arma_filtroemp(run) & month & no_period) + " GROUP BY NVN.PERIODO ORDER BY NVN.PERIODO",
                  1, [&](ResultRow& row) {
                      return std::pair{
                          std::string{},
                          joined("novelties are filed under period ", own.ano, '-', own.mes, '-', trimmed(row.text(0)),
                                 ", which the calendar (CPR) of payroll type ", own.tipo_nom, ", class ", own.clase_nom,
                                 " lacks, and are never paid; file them under one of its periods")};
                  });
    }

    // One rehired in his own row may keep the date of his last retirement: it stops nothing while his state is blank
    // and the date lies before the period.
    void retirements_after_hires() {
        const Sql retired_before_hire =
            Sql{"EMP.F_RETIRO < EMP.F_INGRESO AND (NOT IS_BLANK(EMP.ESTADO) OR "
                "EMP.F_RETIRO >= ?)",
                {own.f_inicial}};
        tell_each(Sql{"SELECT COUNT(*), MIN(EMP.EMPLEADO) FROM EMP WHERE "}
                      + (arma_filtroemp(run) & retired_before_hire) + " HAVING COUNT(*) > 0",
                  0, [](ResultRow&) {
                      return std::pair{std::string{},
                                       std::string{"a retirement (EMP.F_RETIRO) dated before the hire (F_INGRESO), so "
                                                   "he is not paid; correct one of the two dates"}};
                  });
    }

    // An employee of the payroll's type under a class that is none, or the other way round, is in no payroll.
    void payrolls_exist() {
        const Sql statement{
            "SELECT COUNT(*), MIN(EMP.EMPLEADO) FROM EMP WHERE (EMP.TIPO_NOM = ? OR EMP.CLASE_NOM = ?)"
            " AND (IS_BLANK(EMP.ESTADO) OR EMP.F_RETIRO >= ?)"
            " AND (NOT EXISTS (SELECT 1 FROM TNM WHERE TNM.TIPO_NOM = EMP.TIPO_NOM)"
            " OR NOT EXISTS (SELECT 1 FROM CNM WHERE CNM.CLASE_NOM = EMP.CLASE_NOM)) HAVING COUNT(*) > 0",
            {own.tipo_nom, own.clase_nom, own.f_inicial}};
        tell_each(statement, 0, [&](ResultRow&) {
            return std::pair{std::string{},
                             joined("an employee whose payroll type (EMP.TIPO_NOM) or class (CLASE_NOM) TNM or CNM "
                                    "lacks, so no run pays him; correct them in EMP, as type ",
                                    own.tipo_nom, " and class ", own.clase_nom, " are written")};
        });
    }

    // IND_P_LIQ marks one whom a period has paid: a hire of the period is then paid the whole period.
    void hires_of_the_period_unpaid() {
        const Sql hired_in_period = Sql{"EMP.F_INGRESO > ? AND EMP.F_INGRESO <= ? AND NOT IS_BLANK(EMP.IND_P_LIQ)",
                                        {own.f_inicial, own.f_final}};
        tell_each(Sql{"SELECT COUNT(*), MIN(EMP.EMPLEADO) FROM EMP WHERE "} + (arma_filtroemp(run) & hired_in_period)
                      + " HAVING COUNT(*) > 0",
                  0, [](ResultRow&) {
                      return std::pair{std::string{},
                                       std::string{"hired within the period but marked as paid before (EMP.IND_P_LIQ "
                                                   "not blank), so he is paid the whole period; blank IND_P_LIQ"}};
                  });
    }

    // Some rules read the minimum wage from the system record, others from the year's legal values.
    void one_minimum_wage() {
        const int year = whole(to_number(own.ano));
        for (const EssoRow* row : vosk::rows_with<&EssoRow::codigo>(ctx, "SALARIOS")) {
            if (whole(to_number(row->ano)) != year || std::abs(row->valor - vsy.sal_min_lega) < 0.005) continue;
            if (row->valor == 0 || vsy.sal_min_lega == 0) continue;
            tell(joined("the minimum wage of ", year, " is ", grouped_text(row->valor), " in ESSO (SALARIOS) but ",
                        grouped_text(vsy.sal_min_lega),
                        " in VSY.SAL_MIN_LEGA, and rules read one or the other; make the two equal"));
        }
    }
};

}  // namespace

void watch_set_up(Run& run) {
    // The withholding's table class is the profile's, and the report names the profile when it is missing.
    if (all_rows<PrfRow>(run.ctx).empty()) run.ctx.report.no_withholding_profile();
}

void report_set_up(Run& run) { SetUpChecks{run}.report(); }

void tell_slip_of_employee(Context& ctx, std::string_view text) {
    ctx.report.note(Undone::set_up_slip, ctx.emp.empleado.view(), {}, text);
    ctx.trace.write({" set-up: ", text});
}

bool is_known_concept(Context& ctx, std::string_view code) {
    struct KnownConcepts {
        explicit KnownConcepts(Context& ctx) {
            for (const CptRow& row : all_rows<CptRow>(ctx)) codes.emplace(trimmed(row.concepto.view()));
        }
        std::unordered_set<std::string> codes;
    };
    const auto& known = ctx.per_run.get<KnownConcepts>(ctx).codes;
    return known.contains(std::string{trimmed(code)});
}

void tell_missing_affiliation(Context& ctx, std::string_view service, std::string_view entity) {
    const auto& services = all_rows<SerRow>(ctx);
    const SerRow* of = find_row(services, [&](const SerRow& row) { return row.servicio.is(service); });
    // One who draws his pension pays nothing to a pension fund.
    const bool pensioner = ctx.emp.f_jubilado && ctx.emp.f_jubilado <= ctx.glo.f_final;
    if (pensioner && of != nullptr && of->tipo.is("P")) return;
    ctx.trace.write_slip({"no affiliation (ESE) to service ", trimmed(service),
                          is_blank(entity) ? std::string{} : joined(", entity ", trimmed(entity)),
                          ", which the concept needs, so it is not liquidated; add the affiliation, or, for one who "
                          "draws his pension, set EMP.F_JUBILADO"});
}

}  // namespace kavro::run

// The slips of a set-up that the rules pay through without a word: a code that names what no table holds, and rows
// that contradict each other. Each check is one statement over the selection's rows, not one for each employee; each
// cause is told once, with how many employees it touches. What the rules pay for it stays as they pay it.
#include "run/cycle.hpp"
#include "run/selection.hpp"
#include "runtime/number.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/lookup.hpp"

namespace kavro::run {
namespace {

// The novelties of the month in the payroll of the run, those paid apart left out.
constexpr std::string_view novelties_of_the_month =
    "NVN.TIPO_NOM = ? AND NVN.CLASE_NOM = ? AND NVN.ANO = ? AND NVN.MES = ? AND TEXT_OF(NVN.OPERACION) <> '5'";

class SetUpChecks : public Step {
public:
    using Step::Step;

    void report() {
        groupings_name_known_concepts();
        novelties_name_known_codes();
        one_salary_a_date();
        retirements_after_hires();
        payrolls_exist();
        vacations_return_after_leaving();
        hires_of_the_period_unpaid();
        affiliations_name_known_services();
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
            const int employees = naming_columns;
            const std::string first{trimmed(row.text(employees + 1))};
            ctx.report.note_slip(concept_code, text, whole(row.number(employees)), first);
            trace_always(" set-up: ", text, " (", whole(row.number(employees)), " employees, first ", first, ')');
        });
    }

    void tell(std::string_view text) {
        ctx.report.note_slip({}, text, 0, {});
        trace_always(" set-up: ", text);
    }

    Sql of_the_month() const {
        return Sql{std::string{novelties_of_the_month}, {own.tipo_nom, own.clase_nom, own.ano, own.mes}};
    }

    // A total leaves out a member that no concept is: most often a code mistyped.
    void groupings_name_known_concepts() {
        const auto& concepts = all_rows<CptRow>(ctx);
        std::vector<std::pair<std::string, std::string>> told;
        for (const CadRow& row : all_rows<CadRow>(ctx)) {
            if (row.agrupacion.blank()
                || find_row(concepts, [&](const CptRow& cpt) { return cpt.concepto == row.concepto; }))
                continue;
            std::pair<std::string, std::string> named{trimmed(row.agrupacion.view()), trimmed(row.concepto.view())};
            if (std::ranges::find(told, named) != told.end()) continue;
            told.push_back(named);
            tell(joined("grouping ", named.first, " in CAD names concept ", named.second,
                        ", which CPT lacks, so its totals leave it out; correct the code in CAD"));
        }
    }

    // A novelty whose employee, concept or period the payroll lacks is never paid.
    void novelties_name_known_codes() {
        if (!run.selection.rerun && !run.selection.restriction()) {
            const Sql no_employee =
                "NOT EXISTS (SELECT 1 FROM EMP WHERE EMP.EMPLEADO = NVN.EMPLEADO AND EMP.TIPO_NOM = NVN.TIPO_NOM"
                " AND EMP.CLASE_NOM = NVN.CLASE_NOM)";
            const Sql statement = "SELECT COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM NVN WHERE "
                                + (of_period("NVN", own) & "TEXT_OF(NVN.OPERACION) <> '5'" & no_employee)
                                + " HAVING COUNT(*) > 0";
            tell_each(statement, 0, [&](ResultRow&) {
                return std::pair{std::string{}, joined("novelties of the period name an employee whom payroll type ",
                                                       own.tipo_nom, ", class ", own.clase_nom,
                                                       " lacks in EMP, and are not paid; correct EMPLEADO in NVN")};
            });
        }
        const Sql no_concept = "NOT EXISTS (SELECT 1 FROM CPT WHERE CPT.CONCEPTO = NVN.CONCEPTO)";
        tell_each(Sql{"SELECT NVN.CONCEPTO, COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM NVN WHERE "}
                      + (of_period("NVN", own) & "TEXT_OF(NVN.OPERACION) <> '5'" & no_concept
                         & of_selected_employees(run, "NVN"))
                      + " GROUP BY NVN.CONCEPTO ORDER BY NVN.CONCEPTO",
                  1, [&](ResultRow& row) {
                      return std::pair{std::string{},
                                       joined("novelties of the period name concept ", trimmed(row.text(0)),
                                              ", which CPT lacks, and are not paid; correct CONCEPTO "
                                              "in NVN")};
                  });
        const Sql no_period =
            "NOT EXISTS (SELECT 1 FROM CPR WHERE CPR.TIPO_NOM = NVN.TIPO_NOM AND CPR.CLASE_NOM = NVN.CLASE_NOM"
            " AND CPR.ANO = NVN.ANO AND CPR.MES = NVN.MES AND CPR.PERIODO = NVN.PERIODO)";
        tell_each(Sql{"SELECT NVN.PERIODO, COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM NVN WHERE "}
                      + (of_the_month() & no_period & of_selected_employees(run, "NVN"))
                      + " GROUP BY NVN.PERIODO ORDER BY NVN.PERIODO",
                  1, [&](ResultRow& row) {
                      return std::pair{
                          std::string{},
                          joined("novelties are filed under period ", own.ano, '-', own.mes, '-', trimmed(row.text(0)),
                                 ", which the calendar (CPR) of payroll type ", own.tipo_nom, ", class ", own.clase_nom,
                                 " lacks, and are never paid; file them under one of its periods")};
                  });
    }

    // Of two salaries on one date the rules take one, and the other is never paid.
    void one_salary_a_date() {
        const Sql twice = Sql{"(SELECT HSL.EMPLEADO FROM HSL WHERE HSL.F_AUMENTO <= ? AND ", {own.f_final}}
                        + of_selected_employees(run, "HSL")
                        + " GROUP BY HSL.EMPLEADO, HSL.F_AUMENTO HAVING COUNT(*) > 1) D";
        tell_each(Sql{"SELECT COUNT(DISTINCT D.EMPLEADO), MIN(D.EMPLEADO) FROM "} + twice + " HAVING COUNT(*) > 0", 0,
                  [](ResultRow&) {
                      return std::pair{std::string{},
                                       std::string{"two salary rows (HSL) of one employee on one date: the rules take "
                                                   "the one of the higher CNSHSL; keep one row a date"}};
                  });
    }

    void retirements_after_hires() {
        tell_each(Sql{"SELECT COUNT(*), MIN(EMP.EMPLEADO) FROM EMP WHERE "}
                      + (arma_filtroemp(run) & "EMP.F_RETIRO < EMP.F_INGRESO") + " HAVING COUNT(*) > 0",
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

    // One that the run reads: pending, or leaving or back within the period.
    void vacations_return_after_leaving() {
        const Sql touches_period =
            Sql{"(VAC.ESTADO = '1' OR VAC.F_SAL_R BETWEEN ? AND ? OR VAC.F_REG_R BETWEEN ? AND ?)",
                {own.f_inicial, own.f_final, own.f_inicial, own.f_final}};
        tell_each(Sql{"SELECT COUNT(DISTINCT VAC.EMPLEADO), MIN(VAC.EMPLEADO) FROM VAC WHERE "}
                      + ("VAC.F_REG_R < VAC.F_SAL_R" & touches_period & of_selected_employees(run, "VAC"))
                      + " HAVING COUNT(*) > 0",
                  0, [](ResultRow&) {
                      return std::pair{std::string{},
                                       std::string{"a vacation (VAC) whose return (F_REG_R) comes before its "
                                                   "departure (F_SAL_R), so no day of it is paid as vacation; "
                                                   "correct the dates"}};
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

    void affiliations_name_known_services() {
        const Sql no_service = "NOT EXISTS (SELECT 1 FROM SER WHERE SER.SERVICIO = ESE.SERVICIO)";
        tell_each(Sql{"SELECT ESE.SERVICIO, COUNT(DISTINCT ESE.EMPLEADO), MIN(ESE.EMPLEADO) FROM ESE WHERE "}
                      + (no_service & of_selected_employees(run, "ESE"))
                      + " GROUP BY ESE.SERVICIO ORDER BY ESE.SERVICIO",
                  1, [](ResultRow& row) {
                      return std::pair{std::string{},
                                       joined("affiliations (ESE) to service ", trimmed(row.text(0)),
                                              ", which SER lacks, have no type or rate; correct SERVICIO in ESE")};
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

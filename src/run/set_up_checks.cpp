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
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/system_record.hpp"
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

    // A novelty whose employee EMP lacks, or filed under a period of the month that the run's calendar lacks, is
    // never paid: the run reads only the novelties filed under its own payroll, and the runs of another payroll
    // take none of its employees. Both looks go by the index of the novelties, which starts with the employee, and read
    // a novelty's row only for one that fails the index's test: its payroll, looked up by its key after.
    void novelties_name_known_codes() {
        if (!run.selection.rerun && !run.selection.restriction()) {
            const Sql of_period_key{"NVN.ANO = ? AND NVN.MES = ? AND NVN.PERIODO = ?", {own.ano, own.mes, own.prd}};
            const Sql unknown_employee{"NOT EXISTS (SELECT 1 FROM EMP WHERE EMP.EMPLEADO = NVN.EMPLEADO)"};
            const Sql of_this_payroll{
                "EXISTS (SELECT 1 FROM NVN AS SAME WHERE SAME.CNSNVN = NVN.CNSNVN"
                " AND SAME.TIPO_NOM = ? AND SAME.CLASE_NOM = ?)",
                {own.tipo_nom, own.clase_nom}};
            const Sql unknown = Sql{"SELECT COUNT(DISTINCT NVN.EMPLEADO), MIN(NVN.EMPLEADO) FROM NVN WHERE "}
                              + (of_period_key & unknown_employee & of_this_payroll) + " HAVING COUNT(*) > 0";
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
        tell_each(Sql{"SELECT NVN.TIPO_NOM, NVN.CLASE_NOM, NVN.PERIODO, COUNT(DISTINCT NVN.EMPLEADO), "
                      "MIN(NVN.EMPLEADO) FROM EMP JOIN NVN ON NVN.EMPLEADO = EMP.EMPLEADO WHERE "}
                      + (arma_filtroemp(run) & month & no_period)
                      + " GROUP BY NVN.TIPO_NOM, NVN.CLASE_NOM, NVN.PERIODO"
                        " ORDER BY NVN.TIPO_NOM, NVN.CLASE_NOM, NVN.PERIODO",
                  3, [&](ResultRow& row) {
                      const std::string type{trimmed(row.text(0))}, payroll_class{trimmed(row.text(1))};
                      const std::string period = joined(own.ano, '-', own.mes, '-', trimmed(row.text(2)));
                      if (own.tipo_nom.is(type) && own.clase_nom.is(payroll_class)) {
                          return std::pair{std::string{},
                                           joined("novelties are filed under period ", period,
                                                  ", which the calendar (CPR) of payroll type ", type, ", class ",
                                                  payroll_class, " lacks, and are never paid; file them under one of "
                                                  "its periods")};
                      }
                      return std::pair{std::string{},
                                       joined("novelties are filed under payroll type ", type, ", class ", payroll_class,
                                              ", period ", period, ", but EMP holds the employee in payroll type ",
                                              own.tipo_nom, ", class ", own.clase_nom,
                                              ", and are never paid; file them under one of the periods of his "
                                              "payroll")};
                  });
    }

    // One rehired in his own row may keep the date of his last retirement: it stops nothing while his state is blank
    // and the date lies before the period. Within the period, with his state blank, the rules pay him as one in
    // service; once his state says that he left, they pay him nothing.
    void retirements_after_hires() {
        const Sql retired_before_hire =
            Sql{"EMP.F_RETIRO < EMP.F_INGRESO AND (NOT IS_BLANK(EMP.ESTADO) OR "
                "EMP.F_RETIRO >= ?)",
                {own.f_inicial}};
        tell_each(Sql{"SELECT CASE WHEN IS_BLANK(EMP.ESTADO) THEN 1 ELSE 0 END, COUNT(*), MIN(EMP.EMPLEADO) FROM EMP "
                      "WHERE "}
                      + (arma_filtroemp(run) & retired_before_hire)
                      + " GROUP BY CASE WHEN IS_BLANK(EMP.ESTADO) THEN 1 ELSE 0 END",
                  1, [](ResultRow& row) {
                      const bool paid = whole(row.number(0)) == 1;
                      return std::pair{std::string{},
                                       joined("a retirement (EMP.F_RETIRO) dated before the hire (F_INGRESO), so ",
                                              paid ? "he is paid as one in service, his state (ESTADO) being blank"
                                                   : "he is not paid",
                                              "; correct one of the two dates")};
                  });
    }

    // An employee of the payroll's type under a class that is none, or the other way round, is in no payroll. Each
    // pair of codes is told with the one that its table lacks.
    void payrolls_exist() {
        const Sql statement{
            "SELECT EMP.TIPO_NOM, EMP.CLASE_NOM, COUNT(*), MIN(EMP.EMPLEADO) FROM EMP"
            " WHERE (EMP.TIPO_NOM = ? OR EMP.CLASE_NOM = ?) AND (IS_BLANK(EMP.ESTADO) OR EMP.F_RETIRO >= ?)"
            " AND (NOT EXISTS (SELECT 1 FROM TNM WHERE TNM.TIPO_NOM = EMP.TIPO_NOM)"
            " OR NOT EXISTS (SELECT 1 FROM CNM WHERE CNM.CLASE_NOM = EMP.CLASE_NOM))"
            " GROUP BY EMP.TIPO_NOM, EMP.CLASE_NOM ORDER BY EMP.TIPO_NOM, EMP.CLASE_NOM",
            {own.tipo_nom, own.clase_nom, own.f_inicial}};
        tell_each(statement, 2, [&](ResultRow& row) {
            const std::string type{trimmed(row.text(0))}, payroll_class{trimmed(row.text(1))};
            const bool type_known =
                find_row(all_rows<TnmRow>(ctx), [&](const TnmRow& held) { return held.tipo_nom.is(type); }) != nullptr;
            const std::string lacking = type_known ? joined("class (CLASE_NOM) '", payroll_class, "', which CNM")
                                                   : joined("type (TIPO_NOM) '", type, "', which TNM");
            return std::pair{std::string{},
                             joined("EMP names payroll ", lacking, " lacks, so no run pays the employee; write it as ",
                                    type_known ? "CNM" : "TNM", " holds it (this run's payroll is type ", own.tipo_nom,
                                    ", class ", own.clase_nom, ')')};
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
        std::unordered_set<std::string, cached::CodeHash, std::equal_to<>> codes;  // looked up with no copy
    };
    const auto& known = ctx.per_run.get<KnownConcepts>(ctx).codes;
    return known.contains(trimmed(code));
}

namespace {

// One who pays no pension on purpose: a pensioner, marked by the day on which his pension began, and one whose
// contributor type is a pensioner's or pays none (an apprentice's names the services that it pays and leaves the
// pension at 0). A row of TCOT loaded without those columns holds them all at 0, and marks no one.
bool pays_no_pension(Context& ctx) {
    if (ctx.emp.f_jubilado && ctx.emp.f_jubilado <= ctx.glo.f_final) return true;
    if (ctx.emp.tipo_cotizante.blank()) return false;
    const TcotRow* type = find_row(all_rows<TcotRow>(ctx),
                                   [&](const TcotRow& row) { return row.tipo_cotizante == ctx.emp.tipo_cotizante; });
    if (type == nullptr) return false;
    const bool pays_another = type->cot_salud != 0 || type->cot_riesgos != 0 || type->cot_parafiscales != 0;
    return type->pensionado == "1" || (type->cot_pension == 0 && pays_another);
}

}  // namespace

void tell_missing_affiliation(Context& ctx, std::string_view service, std::string_view entity) {
    const auto& services = all_rows<SerRow>(ctx);
    const SerRow* of = find_row(services, [&](const SerRow& row) { return row.servicio.is(service); });
    const bool pension = of != nullptr && of->tipo.is("P");
    if (pension && pays_no_pension(ctx)) return;
    ctx.trace.write_slip(
        {"no affiliation (ESE) to service ", trimmed(service),
         is_blank(entity) ? std::string{} : joined(", entity ", trimmed(entity)),
         ", which the concept needs, so it is not liquidated; add the affiliation",
         pension ? "; for one who pays no pension on purpose, set EMP.F_JUBILADO (a pensioner) or a "
                   "contributor type (EMP.TIPO_COTIZANTE) whose TCOT row has COT_PENSION 0 and COT_SALUD 1 "
                   "(an apprentice)"
                 : ""});
}

}  // namespace kavro::run

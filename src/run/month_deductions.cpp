// When the limit on deductions goes by the month, an employee starts from what the month's closed periods left free.
#include <map>

#include "run/route.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::run {
namespace {

// How each concept counts in the month's sums. Pay in kind does not count.
class ConceptRoles {
public:
    struct Role {
        Text<1> tipo;        // earning or deduction
        bool deley = false;  // a deduction that the law imposes
    };

    explicit ConceptRoles(Context& ctx) {
        for (const CptRow& cpt : all_rows<CptRow>(ctx)) roles_[cpt.concepto].tipo = cpt.tipo;
        for (const Text<4>& code : concepts_with_key(ctx, "DeLey", "C")) {
            if (roles_.contains(code)) roles_[code].deley = true;
        }
        for (const CvrRow& cvr : all_rows<CvrRow>(ctx)) {
            if (contains(cvr.variable_.upper(), "ESPECIE")) roles_.erase(cvr.concepto);
        }
    }

    Role of(const Text<4>& code) const {
        const auto found = roles_.find(code);
        return found != roles_.end() ? found->second : Role{};
    }

private:
    std::map<Text<4>, Role> roles_;
};

}  // namespace

void buscar_acu(Run& run) {
    constexpr std::string_view statement =
        "SELECT CONCEPTO, VALOR FROM ACU WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ?";
    Step step{run};
    Globals& glo = step.glo;
    step.trace(" **FILTRO BUSCAR_ACU ", statement);
    // An earlier period of the month that is not closed yet is missing from these sums, which the run's report tells.
    run.ctx.report.read_month_history();

    const auto& roles = run.ctx.per_run.get<ConceptRoles>(run.ctx);
    double earnings = 0;
    double legal = 0;
    double deductions = 0;
    for (const auto& [code, value] :
         step.db.query<Code<4>, double>(statement, step.emp.empleado, glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes)) {
        const ConceptRoles::Role role = roles.of(code);
        if (role.tipo == earning) earnings += value;
        if (role.tipo == deduction) deductions += value;
        if (role.deley) legal += value;
    }

    // At a limit of 50 %, each peso already deducted has used up two of earnings.
    const double voluntary = deductions - legal;
    const double used = glo.w_dscto_min > 0 ? voluntary / (glo.w_dscto_min / 100) : voluntary;
    glo.w_t_dev = earnings > 0 ? earnings - legal - used : 0;
    step.trace(" LOC:DEVENGADOSMES ", earnings, " LOC:DEDUCCLEYMES ", legal, " LOC:DEDUCCIONMES ", voluntary,
               " LOC:DEVENGADOSSUM ", glo.w_t_dev, " GLO:W_DSCTO_MIN ", glo.w_dscto_min, " GLO:W_T_DEV ", glo.w_t_dev);
}

}  // namespace kavro::run

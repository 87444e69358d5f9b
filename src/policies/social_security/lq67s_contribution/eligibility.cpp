// Who contributes under a concept.

#include "policies/common/worker_grouping.hpp"
#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/rows.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/social_security.hpp"
#include "vosk/parameters.hpp"

namespace kavro::social_security {
namespace {

struct Eligibility : Step {
    bool decide() const {
        if (!has_control_variable()) return false;
        if (!glo.convenio.blank()) narrow_to_agreement();
        // A small "s" stops the concept here too; LQ67C and LQ67T take only a capital.
        if (const auto npag = keys.text<1>("Npag"); npag.is("S")) {
            trace(" Concepto no Liquidado  por ", npag);
            return false;
        }
        if (is_excluded_alias() || !match_affiliation()) return false;
        if (has_excluded_salary_type()) {
            trace(" No liquidado por Tener matricula con salario tipo 7 ");
            return false;
        }

        sheet.mnjvacmsgte = keys.text<4>("MnjVACmsgte");
        if (keys.text<4>("SINLIQRET").is("S") && sheet.affiliation.estado.is("R")) {
            trace("No liquidado por estar Retirado");
            return false;
        }
        if (!passes_forced_vacation_conditioner()) {
            trace("No Liquidado por Condicionador N_Con_Per ", policy.n_con_per);
            return false;
        }
        return true;
    }

    bool has_control_variable() const {
        const auto varemv = keys.text<35>("VarEMV");
        return varemv.blank() || Text<5>{vosk::o_varemp(ctx, Text<20>{varemv})} == "S";
    }

    // Joining or leaving an agreement inside the period counts as a hire. The employee's later concepts see it so too.
    void narrow_to_agreement() const {
        emp.ind_p_liq = "1";
        if (period().holds(ctx.empv.f_antiguedad)) {
            emp.ind_p_liq = "";
            emp.f_antiguedad = glo.f_inicial = ctx.empv.f_antiguedad;
        }
        if (period().holds(ctx.empv.f_retiro)) {
            emp.ind_p_liq = "";
            emp.f_antiguedad = glo.f_inicial;
            glo.f_final = ctx.empv.f_retiro;
        }
    }

    // The main record contributes for its aliases, unless it is retired.
    bool is_excluded_alias() const {
        return !emp.idempleadoor.blank() && keys.text<4>("PagAlias").is("N") && ctx.alias.estadoo != "R";
    }

    // A concept that names no entity goes by its worker grouping, with the affiliation that its caller matched.
    bool match_affiliation() const {
        const WantedAffiliation wanted{keys};
        if (!wanted.names_entity()) {
            sheet.affiliation = ctx.affiliation;
            return in_worker_grouping(ctx);
        }
        if (!wanted.names_service()) return false;
        if (const AffiliationRow* found = wanted.matricula(ctx)) {
            sheet.affiliation = *found;
            return true;
        }
        const AffiliationRow& last_tried = ctx.qese.empty() ? sheet.affiliation : ctx.qese.back();
        trace.missing_setting(" No liquidado por falta de Matricula Qese:emp_ss ", last_tried.emp_ss, " QESE:SERVICO ",
                              last_tried.servicio);
        return false;
    }

    bool has_excluded_salary_type() const {
        return sheet.affiliation.sal_fijo.number() == 7 && keys.text<4>("RevSalTip7").is("S", "")
            && keys.text<4>("PagSalTip7").is("N", "");
    }

    // RestVac saves a concept from its failed conditioner only where that is forced.
    bool passes_forced_vacation_conditioner() const {
        if (vosk::o_conper(ctx, policy.n_con_per)) return true;
        trace(" N_Con_Per ", policy.n_con_per, " RestVac ", policy.restvac, " GLO:W_VAC ", glo.w_vac);
        return vacation_rule_is_forced(*this) && policy.saved_by_restvac();
    }
};

}  // namespace

bool is_eligible(const Step& step) { return Eligibility{step}.decide(); }

const EseRow* affiliation_record(const Step& step) {
    const AffiliationRow& matched = step.sheet.affiliation;
    const EseRow* first = nullptr;
    for (const EseRow& row : rows_of<EseRow>(step.ctx)) {
        if (row.servicio != matched.servicio || row.emp_ss != matched.emp_ss) continue;
        if (first == nullptr || row.sucursal < first->sucursal) first = &row;
    }
    return first;
}

}  // namespace kavro::social_security

// LQ67C: a contribution split by the cost centres that the period's novelties name, each with its own base and rate.
// There is no cap and no floor. An employee without such novelties is handed over to LQ67S.

#include <set>

#include "policies/social_security/contribution_rules.hpp"
#include "policies/social_security/keys.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq67c);

namespace kavro::social_security {

void lq67s(Context& ctx);

namespace {

class ByCostCentre final : public Policy {
public:
    using Policy::Policy;

    void run() {
        if (start_from_novelties()) {
            genmlq();
        } else if (const AffiliationRow* affiliation = eligible_affiliation()) {
            liquidar(*affiliation);
        }
    }

private:
    // The affiliation under which the employee contributes; null when the concept is not liquidated.
    const AffiliationRow* eligible_affiliation() const {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", keys.text<1>("Npag"));
            return nullptr;
        }
        const WantedAffiliation wanted{keys};
        if (!wanted.names_service()) return nullptr;
        const AffiliationRow* affiliation = wanted.matricula(ctx);
        if (affiliation == nullptr) {
            trace.missing_setting("No liquidado por falta de Matricula");
            return nullptr;
        }

        trace(" N_Con_Per ", n_con_per, " RestVac ", restvac, " ForzVConPer ", keys.text<4>("ForzVConPer"),
              " GLO:W_VAC ", glo.w_vac);
        // A failed conditioner stops this policy only where the vacation rule is forced.
        if (vacation_rule_is_forced(*this) && !passes_conditioner()) return nullptr;
        return affiliation;
    }

    void liquidar(const AffiliationRow& affiliation) {
        const std::set<Text<20>> cost_centres = vercconvn();
        if (cost_centres.empty()) {
            ctx.affiliation = affiliation;
            lq67s(ctx);
            return;
        }

        if (const auto tablass = keys.text<10>("TABLASS"); !tablass.blank()) tbc.tabla = tablass;
        const std::vector<Share> shares = cargarmlq();
        for (const Text<20>& cost_centre : cost_centres) {
            glo.w_ccosto = cost_centre;
            glo.w_vlr_liq = liquidecco(cost_centre, shares);
            genmlq();
        }
    }

    // The cost centres of the plain novelties of the base's concepts. A blank one counts like any other.
    std::set<Text<20>> vercconvn() const {
        std::set<Text<20>> cost_centres;
        for (const NoveltyRow& novelty : glo.tab_n) {
            if (novelty.operacion.blank() && vosk::in_grouping(ctx, agrup_cpt_ba, novelty.concepto)) {
                cost_centres.insert(novelty.ccosto);
            }
        }
        return cost_centres;
    }

    // What one movement adds to the base of its cost centre.
    struct Share {
        Text<20> ccosto;
        double value = 0;
    };

    // The shares of the period's movements. A concept that the grouping lists twice counts by its first row.
    std::vector<Share> cargarmlq() const {
        const auto members = vosk::grouping_members(ctx, agrup_cpt_ba);
        std::vector<std::tuple<Text<4>, double, Text<20>, Text<1>>> movements;
        if (const auto* stored = vosk::run_movements(ctx, emp.empleado)) {
            for (const vosk::StoredMovement& row : *stored)
                movements.emplace_back(row.concepto, row.valor, row.ccosto, row.estado);
        } else {
            movements = db.query<Code<4>, double, Text<20>, Text<1>>(
                "SELECT CONCEPTO, VALOR, CCOSTO, ESTADO FROM MLQ WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? "
                "AND ANO = ? AND MES = ? AND PERIODO = ? ORDER BY CNSMLQ",
                emp.empleado, glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd);
        }

        std::vector<Share> shares;
        for (const auto& [concepto, valor, ccosto, estado] : movements) {
            const auto member = std::ranges::find(members, concepto, &CadRow::concepto);
            if (member == members.end() || estado.is("1", "5")) continue;
            shares.push_back({ccosto, (member->signo == "+" ? valor : -valor) * member->porcent / 100});
        }
        return shares;
    }

    // The contribution of one cost centre.
    double liquidecco(const Text<20>& cost_centre, const std::vector<Share>& shares) const {
        double base = 0;
        for (const Share& share : shares) {
            if (share.ccosto.is(cost_centre)) base += share.value;
        }
        if (base <= 0) {
            trace("No liquidado por no Existe Valor base TBC:Agrup_CPT_BA ", base);
            return 0;
        }
        const Rates rates = table_rates(ctx, base, keys.number("Vlr_2")).value_or(Rates{});
        trace(" Ccosto ", cost_centre, " Base ", base, " Tabla ", tbc.tabla, " Porcentaje ", rates.total);
        return rates.on(base);
    }

    // Stores a result above 0.
    void genmlq() const {
        if (glo.w_vlr_liq <= 0 || !passes_restriction()) return;
        trace("Valor Liquidado ", glo.w_vlr_liq);
        vosk::o_mvtliq(ctx);
    }

    const Text<4> agrup_cpt_ba = keys.grouping("Agrup_Cpt_BA");  // the base
};

}  // namespace

void lq67c(Context& ctx) { ByCostCentre{ctx}.run(); }

}  // namespace kavro::social_security

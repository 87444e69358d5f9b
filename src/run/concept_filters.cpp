/*
 * Decides whether the current concept row is paid to the employee and which policy will calculate
 * it. admit takes the checks in a fixed order: retirement, choice of policy, what that policy
 * needs, the kind of run, the origin and what was already paid. The checks share tbc and glo and
 * change them as they go, even when a later one turns the concept down, so each concept must start
 * from a fresh row. Later checks read the policy as the earlier ones left it.
 */
#include "run/concept_filters.hpp"

#include "run/cycle.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/novelties.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::run {

bool ConceptFilters::admit(const LoopKeys& key) {
    polperiodo_ = tbc.pol_period;
    if (!passes_retirement()) return false;
    // This comes before the next checks because they compare the policy finally chosen, not the
    // one that the concept came with.
    choose_policy(key);
    if (!has_novelties_if_needed() || !has_affiliation_if_needed(key)) return false;

    trace(" Tbc:Pol_Period ", tbc.pol_period, " CPR:TIPOPERIODO ", cpr.tipoperiodo);
    // Tested only after the choice: a concept with no policy of its own can still be paid when the
    // system policy has taken its place.
    if (tbc.pol_period.blank()) return passed_over("Tbc:Pol_Period en blanco");
    if (!is_paid_in_run(key)) return false;
    if (key.switched_off) return passed_over("MnjSoloPag S SoloPag ", key.solopag);
    if (!passes_origin(key)) return false;

    tbc.promprorrateo = key.promprorrateo;
    set_rounding(key);
    return !is_already_paid(key);
}

// A settled employee is paid what was reported for him, which is what the system policy (VSY.POL_03) does.
bool ConceptFilters::passes_retirement() {
    if (run.ret == Retirement::none) return true;
    if (run.ret == Retirement::in_period) {
        return settings.pays_up_to_retirement() || passed_over("Ret# ", run.ret, " liq:CtrolRet ", settings.ctrolret);
    }
    if (glo.tab_n.empty()) return passed_over("Ret# ", run.ret, " sin novedades GLO:N_Nvn ", glo.n_nvn());
    // Under an agreement run.retempv alone decides, and the concept keeps its own policy at this
    // point.
    if (ind_convenio() != 0) return run.retempv || passed_over("Ret# ", run.ret, " RETEMPV# ", run.retempv);

    // With lqe_normal other than "S" every concept goes to the system policy. With "S" they keep
    // their own, except that ctrolret "X" still sends the one in vsy.cpto_bas there.
    if (settings.lqe_normal != "S" || (settings.ctrolret.is("X") && tbc.concepto == vsy.cpto_bas)) {
        tbc.pol_period = vsy.pol_03;
        glo.sinn_con_per = 0;
    }
    return true;
}

void ConceptFilters::choose_policy(const LoopKeys& key) {
    trace(" Antes de Verificar Glo:TipNmn ", glo.tipnmn, " VSY:Pol_03 ", vsy.pol_03, " LiqNormal ", settings.liqnormal,
          " Lqe:Normal ", settings.lqe_normal, " Ret# ", run.ret, " loc:conper ", run.conper);
    // The kind of run goes first: a settled employee in one of these two runs does not pass
    // through the settlement rules. In other cases the policy stays as passes_retirement left it.
    if (run.kind == RunKind::reported_values || run.kind == RunKind::additional) {
        choose_special_run_policy(key);
    } else if (run.ret == Retirement::settled && glo.tipnmn.is("N")) {
        choose_settlement_policy(key);
    }
    trace(" Despues de Verificar  GLO:N_Nvn ", glo.n_nvn(), " Tbc:Pol_Period ", tbc.pol_period, " VSY:Pol_03 ",
          vsy.pol_03, " loc:Politica ", key.politica, " Loc:PolPeriodO ", polperiodo_, " LOC:ValidaCpTSS ",
          settings.validacptss);
}

void ConceptFilters::choose_special_run_policy(const LoopKeys& key) {
    tbc.pol_period = vsy.pol_03;
    if (settings.liqnormal != "S") {
        glo.sinn_con_per = 0;
    } else if (run.kind == RunKind::additional) {
        // The concept's own policy comes from the copy taken at the start of admit, because
        // tbc.pol_period has been overwritten by now.
        if (key.forzanormal) tbc.pol_period = polperiodo_;
    } else if (!run.conper && contains(key.politica, "LQ")) {
        tbc.pol_period = key.politica;
    }
}

// Someone who has left is on no vacation, so the restriction goes.
void ConceptFilters::choose_settlement_policy(const LoopKeys& key) {
    // The saved policy is compared, since passes_retirement may already have put pol_03 in the row
    // and would hide what the concept had.
    if ((settings.lqe_normal == "S" || settings.liqnormal == "S") && polperiodo_ != vsy.pol_03) {
        tbc.pol_restric = {};
        trace(" Por Glo:TipNmn ", glo.tipnmn, " Blanquear la TBC:Pol_Restric ");
    }
    if (settings.lqe_normal != "N") {
        glo.sinn_con_per = 0;
    } else if (key.liqnov) {
        tbc.pol_period = vsy.pol_03;
    }
}

bool ConceptFilters::has_novelties_if_needed() const {
    if (tbc.pol_period != vsy.pol_03) return true;
    trace(" Verificar VSY:Pol_03 ", vsy.pol_03, " GLO:N_Nvn ", glo.n_nvn());
    return !glo.tab_n.empty() || passed_over("VSY:Pol_03 ", vsy.pol_03, " sin novedades GLO:N_Nvn ", glo.n_nvn());
}

// The affiliation that matches stays current for the policy.
bool ConceptFilters::has_affiliation_if_needed(const LoopKeys& key) {
    if (tbc.pol_period != settings.validacptss) return true;
    const WantedAffiliation& wanted = key.affiliation;
    trace(" Verificando seguridad social TpPlt ", wanted.tpplt(), " EssEpr ", wanted.essepr(), " EssSrv ",
          wanted.esssrv(), " Records(QESE) ", ctx.qese.size());
    const AffiliationRow* match = wanted.matricula(ctx);
    // With no match the concept is skipped and the missing affiliation is reported, without essepr
    // when tpplt is "U".
    if (match == nullptr) {
        tell_missing_affiliation(ctx, wanted.esssrv(), wanted.tpplt().is("U") ? "" : wanted.essepr());
        return passed_over("seguridad social sin afiliacion EssSrv ", wanted.esssrv(), " EssEpr ", wanted.essepr(),
                           " TpPlt ", wanted.tpplt());
    }
    // Copied into ctx, where it lasts until the next concept starts and empties it.
    ctx.affiliation = *match;
    return true;
}

bool ConceptFilters::is_paid_in_run(const LoopKeys& key) {
    switch (run.kind) {
        case RunKind::vacations:
            if (!glo.cpagpervac.is("S")) return true;
            if (key.pagvac.is("N")) return passed_over("PagVac ", key.pagvac);
            // "I" stops only the concepts that also carry NPagCptoN; a value other than "N" or "I"
            // lets the concept through.
            return !(key.pagvac.is("I") && key.npagcpton) || passed_over("PagVac ", key.pagvac, " NPagCptoN S");
        case RunKind::additional:
            if (!settings.cpagperadc.is("S") || run.ret != Retirement::settled) return true;
            // Only one of the two keys counts: with sololqd "S" it is NPagCptoD and NPagCptoA is
            // ignored, otherwise the reverse.
            if (settings.sololqd.is("S")) return !key.npagcptod || passed_over("NPagCptoD S lqd:SoloLqd S");
            return !key.npagcptoa || passed_over("NPagCptoA S");
        case RunKind::reported_values: return is_paid_as_reported_value(key);
        case RunKind::normal:
        case RunKind::first_liquidation: break;
    }
    return is_paid_in_normal_run(key);
}

// Under the filter, a "V" run pays only what the normal run leaves out.
bool ConceptFilters::is_paid_as_reported_value(const LoopKeys& key) {
    if (key.npagcptov) return passed_over("NPagCptoV S");
    if (!settings.cpagperadc.is("S")) return true;
    if (!vosk::o_conper(ctx, key.n_con_per)) return passed_over("N_Con_Per ", key.n_con_per, " sin condicion");
    // NPagCptoN works the other way round here: it keeps a concept out of the normal run and is
    // what lets it into this one.
    if (!key.npagcpton) return passed_over("liq:CPagPerAdc S sin NPagCptoN S");
    trace(" PASA VALIDACION CONCEPTO ", tbc.concepto);
    return true;
}

bool ConceptFilters::is_paid_in_normal_run(const LoopKeys& key) {
    if (key.solonvn) {
        const int reported = vosk::o_novrep(ctx);
        trace(" w_Rep# ", reported);
        if (reported < 1) return passed_over("SoloNVN S sin novedades w_Rep# ", reported);
    }
    // The key alone does not exclude the concept; cpagpernor must be "S" as well.
    return !(key.npagcpton && settings.cpagpernor.is("S")) || passed_over("NPagCptoN S liq:CPagPerNorm S");
}

bool ConceptFilters::passes_origin(const LoopKeys& key) const {
    if (!key.origen.is("N")) return true;
    if (key.novreporig && std::ranges::count(glo.tab_n, tbc.concepto, &NoveltyRow::concepto) == 0) {
        trace(" EN ORIGEN NO ENCONTRO NOVEDADES REPORTADAS  ");
    } else {
        trace(" Concepto ", tbc.concepto, " No liquidado por Origen ");
    }
    return false;
}

// The concept's own code wins, and the general one fills in only when it is blank. The row's
// earlier value is lost either way.
void ConceptFilters::set_rounding(const LoopKeys& key) {
    tbc.redondeo = key.redondeo;
    if (!tbc.redondeo.blank() || settings.redondeo.blank()) return;
    trace(" Antes Redondeo del concepto ", tbc.redondeo);
    tbc.redondeo = settings.redondeo;
    trace(" Despues Redondeo del concepto ", tbc.redondeo);
}

// The validation grouping names the concepts that exclude this one.
bool ConceptFilters::is_already_paid(const LoopKeys& key) {
    if (key.validacptos.blank()) return false;
    double total = vosk::o_baselq(ctx, key.validacptos);
    trace("W_VLR$ ", total);
    if (key.validaacum) {
        const double accumulated = vosk::o_salpro(ctx, key.validacptos, glo.f_i, glo.f_inicial);
        trace(" W_vlrAcu$ ", accumulated, " DEL ", glo.f_i, " AL ", glo.f_inicial);
        // A negative accumulation is left out so that it cannot cancel what this run holds. With
        // 50 here and -80 before, the total stays 50 and the concept is refused; adding both would
        // give -30 and pay it.
        if (accumulated > 0) {
            total += accumulated;
            trace(" VALOR TOTAL ", total);
        }
    }
    if (total <= 0) return false;
    // passed_over is called just for its trace. It returns false, which here would mean not yet
    // paid, so true is returned separately.
    passed_over("ValidaCptos ", key.validacptos, " VALOR TOTAL ", total);
    return true;
}

}  // namespace kavro::run

// LQ081: a contribution of a worker grouping whose rate depends on the month's base in legal minimum wages.

#include "policies/common/worker_grouping.hpp"
#include "policies/social_security/contribution_rules.hpp"
#include "policies/social_security/keys.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq081);

namespace kavro::social_security {
namespace {

using vosk::Total;

class ByWageRange final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!is_eligible()) return;
        const double period_base = vosk::o_baselq(ctx, agrup_cpt_ba);
        trace(" Periodo ", glo.prdact, " del ", glo.f_inicial, " al ", glo.f_final, " Base ", period_base);
        if (period_base <= 0) return;

        whrsmes = hours_covered();
        const double w_vlr = take_earlier_periods();
        w_base_t = w_bas_liq = salary_share(ctx, period_base + w_vlr, round_to(keys.number("Vlr_1"), 1));
        if (projects) w_base_t = divide(w_base_t * tnm.hors_por_mes, whrsmes);
        trace(" wHrsMes ", whrsmes, " FinMes ", finmes, " w_Vlr ", w_vlr, " w_Base_T ", w_base_t);

        apply_cap();
        if (keys.text<1>("Pm1Ps2") == "M") apply_floor();
        price();
    }

    bool is_eligible() const {
        if (!in_worker_grouping(ctx)) return false;
        if (!passes_conditioner()) return false;
        if (by_hours && agrup_cpt_bh.blank()) {
            trace_always("Se requiere agrupacion de horas en BLH");
            return false;
        }
        return true;
    }

    int hours_covered() const {
        if (!by_hours) return whole(tnm.dias_p * (finmes ? glo.prdact : 1) * tnm.hrs_dia);
        const int hours = whole(vosk::o_baselq(ctx, agrup_cpt_bh, Total::hours));
        return finmes ? whole(hours + vosk::o_salpro(ctx, agrup_cpt_bh, glo.f_i, glo.f_inicial, Total::hours)) : hours;
    }

    // Subtracts what the earlier periods contributed, and gives their base.
    double take_earlier_periods() {
        if (!finmes && !keys.text<4>("BuscaMes").is("S")) return 0;
        const Day until = finmes ? glo.f_inicial : glo.f_f;
        glo.w_vlr_liq -= vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), glo.f_i, until);
        return vosk::o_salpro(ctx, agrup_cpt_ba, glo.f_i, until);
    }

    void apply_cap() {
        const int minimum_wages = vosk::leervrbsys(ctx, keys.whole("N_Var_Sys"));
        if (minimum_wages <= 0) return;
        const double wtopmax = positive_or(keys.number("TopeMax"), minimum_wages * vsy.sal_min_lega);
        trace(" wTopMax ", wtopmax);
        if (w_base_t <= wtopmax) return;
        w_base_t = wtopmax;
        w_bas_liq = projects ? for_hours_covered(wtopmax) : wtopmax;
    }

    void apply_floor() {
        const double slrminprd = truncated(for_hours_covered(vsy.sal_min_lega));
        trace(" SlrMinPrd ", slrminprd);
        w_base_t = std::max(w_base_t, vsy.sal_min_lega);
        w_bas_liq = std::max(w_bas_liq, slrminprd);
    }

    double for_hours_covered(double monthly) const { return divide(monthly * whrsmes, tnm.hors_por_mes); }

    // Without a range row the rate is 0, so whatever the month has paid is refunded.
    void price() {
        const double w_bas_tab = divide(w_base_t, vsy.sal_min_lega);
        const auto rates = table_rates(ctx, w_bas_tab, round_to(keys.number("Vlr_2"), 1));
        trace(" w_Bas_Liq ", w_bas_liq, " w_Bas_tAB ", w_bas_tab, " w_TImp ", rates.has_value());
        glo.w_vlr_liq = round_to(glo.w_vlr_liq + rates.value_or(Rates{}).on(w_bas_liq), 1);
        if (glo.w_vlr_liq < 0) refund(*this, RefundMessage::plain);
    }

    const Text<4> agrup_cpt_ba = keys.grouping("Agrup_Cpt_BA");  // values of the base
    const Text<4> agrup_cpt_bh = keys.grouping("Agrup_Cpt_BH");  // hours of the base
    const bool by_hours = keys.text<1>("Pm1Ps4") == "H";
    const bool projects = keys.text<1>("Pm1Ps1") == "P" && tnm.dias_p < 30;

    // The period closes the month, or is treated as if it did.
    const bool finmes = glo.f_f == glo.f_final || (keys.text<1>("Pm1Ps3") == "T" && glo.prdact > 1);

    int whrsmes = 0;       // hours of the month that the base covers
    double w_base_t = 0;   // the base that finds the rate
    double w_bas_liq = 0;  // the base that the rate applies to
};

}  // namespace

void lq081(Context& ctx) { ByWageRange{ctx}.run(); }

}  // namespace kavro::social_security

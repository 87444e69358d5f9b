// LQ037: records a concept's reported hours without a value, and may pay them under a companion concept.

#include "policies/common/novelty_rows.hpp"
#include "policies/ordinary/keys.hpp"
#include "policies/policy.hpp"
#include "vosk/novelties.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(lq037);

namespace kavro::ordinary {
namespace {

class NoveltyHours final : public Policy {
public:
    using Policy::Policy;

    void run() const {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", "S");
            return;
        }
        glo.w_hrs_liq = glo.w_vlr_liq = 0;
        const int reported = vosk::o_novrep(ctx);
        trace(" Concepto ", tbc.concepto, " w_Rep# ", reported, " GLO:w_Hrs ", glo.w_hrs, " TBC:Tipo ", tbc.tipo);
        if (reported <= 0) return;

        if (por_novedad_.is("", "N")) {
            store_each_run();
        } else {
            store(glo.w_hrs);
        }
    }

private:
    // Every row counts here, whatever its operation or sign.
    void store_each_run() const {
        const bool row_by_row = keys.text<5>("LiqIndv") == "S";
        const auto joins = [&](const NoveltyRow& first, const NoveltyRow& row) {
            return !row_by_row && same_cost_centre_and_loan(first, row);
        };
        for_each_run(novelty_rows(ctx), joins, [&](NoveltyRows run) {
            double hours = 0;
            for (const NoveltyRow& row : run) hours += row.horas;
            make_current(ctx, run.back());
            default_percentage_from_factor(ctx);
            store(hours);
        });
        empty(tbn);
    }

    // Even a movement of no hours is stored.
    void store(double hours) const {
        const SavedResult result{ctx, 0, hours};
        if (!passes_restriction()) return;
        trace(" final lq037 GLO:w_Hrs_Liq ", glo.w_hrs_liq, " TBC:Pol_Restric ", tbc.pol_restric, " Glo:String ",
              glo.string, " PorNovedad ", por_novedad_);
        vosk::o_mvtliq(ctx);
        valoricebas();
    }

    // The companion: the hours just stored, at the hourly salary.
    void valoricebas() const {
        if (glo.w_hrs_liq <= 0 || keys.text<4>("ValoriceBAS").is("", "N")) return;
        const auto companion = keys.text<4>("CptBAS");
        const double value = glo.w_hrs_liq * glo.w_salh_act;
        if (!companion.blank() && value > 0) post(companion, tbc.tipo, value, glo.w_hrs_liq);
    }

    Text<4> por_novedad_ = keys.text<4>("PorNovedad");  // unless blank or "N": one movement for the whole concept
};

}  // namespace

void lq037(Context& ctx) { NoveltyHours{ctx}.run(); }

}  // namespace kavro::ordinary

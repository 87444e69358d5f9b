// What goes with the concept under other codes: the contributions, the shift and Sunday surcharges, or the company's
// aid.

#include <algorithm>

#include "policies/rates/keys.hpp"
#include "policies/rates/lq014_novelty_hours/novelty_hours.hpp"
#include "policies/rates/other_concept.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq014);

namespace kavro::rates {

// After the contributions or the company's aid the registers hold that amount in place of the concept's value, and it
// is what the exempt split then finds of a labour value. The surcharges leave the value as it was.
void NoveltyHours::store_with_additions() {
    if (glo.w_vlr_liq > 0) {
        if (keys.text<4>("SinHrs") == "S") glo.w_hrs_liq = 0;
        mvtliq();
    }
    if (vervlradic_.is("S")) {
        const auto code = keys.text<4>("CptAdic");
        verliq(*this, code, aportetrab_ + aporteempr_);
        if (!code.blank()) glo.w_vlr_liq = aportetrab_ + aporteempr_;
    } else if (vervlradic_.is("F")) {
        recargos();
        dominical();
    } else if (vervlradic_.is("A")) {
        auxilio_empresa();
    }
}

void NoveltyHours::recargos() const {
    const auto shift = keys.text<4>("Turno");
    if (shift.blank() || !tbn.turno.is(shift)) return;
    // The employee's later concepts see this shift.
    if (post_fraction("CptAdicRec", "FactorRec")) emp.turno = shift;
}

void NoveltyHours::dominical() const {
    if (contains(keys.text<16>("TipoDia").upper(), vosk::o_tomtip(ctx, tbn.f_novedad).upper())) {
        post_fraction("CptAdicDom", "FactorDom");
    }
}

// Posts so many ten-thousandths of the concept's value. False when either key is not set.
bool NoveltyHours::post_fraction(Key concept_key, Key factor_key) const {
    const auto code = keys.text<4>(concept_key);
    const double factor = keys.text<4>(factor_key).number();
    if (code.blank() || factor <= 0) return false;
    verliq(*this, code, glo.w_vlr_liq * factor / 10'000);
    return true;
}

// The company pays back a percentage of the concept, by the employee's income in minimum wages.
void NoveltyHours::auxilio_empresa() {
    const auto grouping = keys.text<20>("Agrup_Cpt_BA");
    salary_ += vosk::o_basenv(ctx, grouping) + vosk::o_salpro(ctx, grouping, glo.f_f.first_of_month(), glo.f_f);
    if (vsy.sal_min_lega <= 0) return;
    if (keys.text<5>("AjustMin").is("S")) salary_ = std::max(salary_, vsy.sal_min_lega);

    const auto code = keys.text<4>("CptAdic");
    if (code.blank()) return;
    const TimRow* range = vosk::o_tabimp(ctx, keys.text<2>("TablaImp"), salary_ / vsy.sal_min_lega);
    if (range == nullptr) return;
    const Restore as_earning{tbc.tipo, earning};
    const double aid = range->var_imp_01 * unstored_ / 100;
    verliq(*this, code, aid);
    glo.w_vlr_liq = aid;
}

}  // namespace kavro::rates

// Storing the withholding or its refund, and the auxiliary movements that keep account of what was granted.

#include "vosk/storing.hpp"
#include "policies/withholding/lq074_labour_income/withholding.hpp"

namespace kavro::withholding {

void Withholding::store_result() {
    bool has_result = false;
    // An informed withholding is not netted with a refund: each is a movement of its own concept.
    if (withholding_row && has_informed()) {
        has_result = glo.w_vlr_liq > 0;
        if (has_result) {
            const Restore<ResultRegisters> keep{glo};
            store_withholding();
        }
        tbc = *withholding_row;
        withholding_row.reset();
        glo.w_vlr_liq = 0;
    }
    add_informed();
    if (glo.w_vlr_liq > 0) {
        has_result = true;
        store_withholding();
    }
    if (has_result) write_summary();
}

void Withholding::store_withholding() {
    if (!passes_restriction() || grossup()) return;

    if (options.procedure_1_concept && by_table() && !withholding_row) {
        if (const Text<4> other = keys.text<4>("CptoProc1"); !other.blank()) {
            post_auxiliary(other, deduction, glo.w_vlr_liq);
            glo.w_vlr_liq = 0;
        }
    }
    if (glo.w_vlr_liq <= 0) return;

    summarise(" Liquidado ", glo.w_vlr_liq);
    store_rounded();
    rfteasumida();
}

// Stores the registers under the concept row's present code.
void Withholding::store_rounded() const {
    const Restore keep{tbc.redondeo};
    if (options.own_rounding) {
        tbc.redondeo = keys.text<8>("REDONDEO");
        if (tbc.redondeo.blank()) tbc.redondeo = Text<4>{leervsv(ctx, "Liq:Redondeo")};
    }
    vosk::o_mvtliq(ctx);
}

// Stores a positive amount under another concept, with no restriction.
void Withholding::post_auxiliary(std::string_view code, std::string_view type, double value) const {
    if (is_blank(code) || value <= 0) return;
    const OtherConcept other{ctx, code, type};
    const Restore result{glo.w_vlr_liq, value};
    store_rounded();
}

// A negative difference goes to the refund concept, as a movement of the opposite type.
void Withholding::post_difference(double difference, std::string_view type, std::string_view code,
                                  std::string_view refund_code) const {
    if (difference > 0) {
        post_auxiliary(code, type, difference);
    } else {
        post_auxiliary(refund_code, type == earning ? deduction : earning, -difference);
    }
}

}  // namespace kavro::withholding

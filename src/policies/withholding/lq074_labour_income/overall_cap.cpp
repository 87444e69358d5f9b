// Deductions and exempt income together count up to a share of the income and up to a cap in UVT.

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"

namespace kavro::withholding {
// Gives what is left of the total under both caps.
double RecordedWithholding::tope_deducc(double total, double income_before) {
    overall.amount = overall.applied = total;
    const double percentage = positive_or(keys.number("ProcDed"), statute::overall_percentage(glo.f_final));
    if (percentage == 100) return total;

    const double a_year = statute::overall_a_year(day_of_rules());
    Cap cap;
    if (tipded.is_exactly("A", "TA")) {
        cap = left_of_year(uvt_cap("TopDedF", a_year), "Agrup_Cpt_DedF");
    } else {
        cap.amount = proyecta_tope(uvt_cap("TopDedF", a_year / 12));
        const bool one_stage = spread == Spread::by_hours_closed || spread == Spread::by_all_hours_once;
        if (!one_stage) cap.amount = proyecta_tope_dep(cap.amount);
    }

    const double share = income_before * percentage / 100;
    overall.cap = std::min(share, cap.amount);
    overall.applied = std::min(total, overall.cap);
    maximoaporte(overall.cap - overall.applied, share > cap.amount);
    post_auxiliary(keys.text<4>("Grab_DedF"), deduction, overall.applied - cap.posted_in_month);
    return overall.applied;
}

// Posts the largest voluntary contribution that would still be deductible.
void RecordedWithholding::maximoaporte(double room, bool uvt_cap_binds) const {
    const Text<4> code = keys.text<4>("CptoMaxAporte");
    if (code.blank()) return;

    // Each peso contributed lowers the exempt income, so under the percentage it takes up less than a peso of room.
    const double largest = round_to(uvt_cap_binds ? room : divide(room, taxed_share), 1);
    const double pending = largest - posted_in_month(keys.grouping("Agrup_Cpt_Max"));
    const Text<4> refund_code = keys.text<4>("CptDevMax");
    if (pending < 0 && refund_code.blank()) {
        trace("   No existe concepto para liquidar devolucion de Maximo aporte Valor a devolver ", -pending);
    }
    post_difference(pending, deduction, code, refund_code);
}

}  // namespace kavro::withholding

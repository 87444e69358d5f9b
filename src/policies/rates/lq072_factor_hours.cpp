// LQ072: reported hours at the hourly salary times the concept's factor. Hours worked in place of a better-paid
// colleague also earn the difference, under the concept Campo_1.

#include <algorithm>

#include "policies/novelty_rows.hpp"
#include "policies/policy.hpp"
#include "policies/rates/other_concept.hpp"

namespace kavro::rates {
namespace {

class FactorHours final : public Policy {
public:
    using Policy::Policy;

    void run() {
        glo.w_hrs_basa = glo.w_hrs_basd = 0;
        const NoveltyRows rows = novelty_rows(ctx);
        if (rows.empty()) return;

        double difference = 0;
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        for (const NoveltyRow& row : rows) {
            const double hours = std::max(0.0, row.horas - hours_off(row.f_p_liq));
            const double hourly = glo.w_f_cambio && row.f_p_liq < glo.w_f_cambio ? glo.w_salh_ant : glo.w_salh_act;
            glo.w_hrs_liq += hours;
            glo.w_vlr_liq += positive_or(row.valor, hours * hourly * tbc.factor);
            if (const ReeRow* replacement = replacement_on(row.f_p_liq)) {
                const double replaced_hourly = divide(replacement->sal_mes, tnm.hors_por_mes);
                difference += std::max(0.0, (replaced_hourly - hourly) * hours * tbc.factor);
            }
        }

        tbn = rows.back();
        glo.tbw = {rows.front().n_prestamo, rows.front().cuota_p, rows.front().cpto_asoc};
        if (glo.w_vlr_liq > 0) mvtliq();
        glo.w_hrs_liq = 0;
        verliq(*this, keys.text<4>("Campo_1"), difference);
    }

private:
    // Absences, incapacities and vacations count on ordinary days only.
    double hours_off(Day day) const {
        int days = vosk::o_rstinc(ctx, day, day, vsy.clase_dia);
        if (glo.w_vac == VacationState::several) {
            for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) {
                days += vosk::o_rstvac(ctx, day, day, vsy.clase_dia);
            }
        } else {
            days += vosk::o_rstvac(ctx, day, day, vsy.clase_dia);
        }
        return vosk::o_rstaus(ctx, day, day, vsy.clase_dia) + days * tnm.hrs_dia;
    }

    // Of the period's replacements that hold the day, the one that began last.
    const ReeRow* replacement_on(Day day) const {
        const ReeRow* latest = nullptr;
        for (const ReeRow& row : rows_of<ReeRow>(ctx)) {
            const Span dates{row.f_ini, row.f_fin};
            if (dates.holds(day) && dates.overlaps({glo.f_inicial, glo.f_final})) latest = &row;
        }
        return latest;
    }
};

}  // namespace

void lq072(Context& ctx) { FactorHours{ctx}.run(); }

}  // namespace kavro::rates

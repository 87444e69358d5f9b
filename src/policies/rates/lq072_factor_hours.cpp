// LQ072: reported hours at the hourly salary times the concept's factor. Hours worked in place of a better-paid
// colleague also earn the difference, under the concept Campo_1.

#include <algorithm>

#include "policies/common/novelty_absences.hpp"
#include "policies/common/novelty_rows.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/other_concept.hpp"
#include "shared/rows.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"

KAVRO_KEYS_READ_HERE(lq072);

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
        const NoveltyRow* last_replacing = &rows.back();
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        for (const NoveltyRow& row : rows) {
            const double hours = std::max(0.0, row.horas - hours_off(row.f_p_liq));
            glo.w_hrs_liq += hours;
            glo.w_vlr_liq += positive_or(row.valor, hours * hourly_salary_on(row.f_p_liq) * tbc.factor);
            if (const double extra = pagarajuree(row.f_p_liq, hours); extra > 0) {
                difference += extra;
                last_replacing = &row;
            }
        }

        // Each movement is dated by the last row that went into it; both refer to the first row's loan.
        glo.tbw = {rows.front().n_prestamo, rows.front().cuota_p, rows.front().cpto_asoc};
        tbn = rows.back();
        if (glo.w_vlr_liq > 0) mvtliq();
        tbn = *last_replacing;
        glo.w_hrs_liq = 0;
        verliq(*this, keys.text<4>("Campo_1"), difference);
    }

private:
    double hourly_salary_on(Day day) const {
        return glo.w_f_cambio && day < glo.w_f_cambio ? glo.w_salh_ant : glo.w_salh_act;
    }

    // Absences, incapacities and vacations count on ordinary days only.
    double hours_off(Day day) const {
        const int days =
            vosk::o_rstinc(ctx, day, day, vsy.clase_dia) + vacation_days_in(ctx, {day, day}, vsy.clase_dia);
        return vosk::o_rstaus(ctx, day, day, vsy.clase_dia) + days * tnm.hrs_dia;
    }

    // What those hours would have paid the replaced colleague, less what they pay the employee.
    double pagarajuree(Day day, double hours) const {
        const ReeRow* replacement = replacement_on(day);
        if (replacement == nullptr) return 0;
        return (divide(replacement->sal_mes, tnm.hors_por_mes) - hourly_salary_on(day)) * hours * tbc.factor;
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

// LQ004: the service bonus on the terms of the payroll class, or on those of the employee's union relation.

#include <algorithm>
#include <cmath>

#include "policies/common/integral_salary.hpp"
#include "policies/common/worker_grouping.hpp"
#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/service_days.hpp"
#include "policies/vacation/union_terms.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq004);

namespace kavro::vacation {
namespace {

class ClassServiceBonus final : public Policy {
public:
    using Policy::Policy;

    void run() {
        if (!start_from_novelties() && is_due()) {
            liquidar();
            if (keys.text<1>("Pm1Ps1") == "R") {
                reliquidate();
                return;
            }
        }
        if (glo.w_vlr_liq != 0) mvtliq();  // a negative value too
    }

private:
    bool is_due() const { return is_bonus_period(*this) && !has_integral_salary(ctx) && keys.whole("N_Var_Sys") != 0; }

    void liquidar() {
        if (keys.text<1>("Pm1Ps2") == "S") {
            primars();
        } else if (days_of_a_full_bonus() <= 0) {
            notice(ctx, "Revise variable del sistema ");
        } else if (emp.f_antiguedad < glo.f_inicial && glo.dias_p_serv > 0) {
            o_veprim();
        }
    }

    // The class's terms. Type "B" pays the basic salary unless it changed lately, and type "P" the average.
    void o_veprim() {
        const Span window = bonus_window();
        const int served = window.to - emp.f_antiguedad;
        if (served < rounded_key(keys, "Vlr_1")) return;

        const bool changed_lately = emp.f_ult_salar >= window.to - rounded_key(keys, "Vlr_2");
        if (glo.tipo_p_serv == "P" || (glo.tipo_p_serv == "B" && changed_lately)) {
            const double pay = projected_pay({since_seniority(window.from), window.to}, window.to - glo.f_inicial + 1);
            glo.w_vlr_liq += pay / days_of_a_full_bonus() * glo.dias_p_serv;
        } else if (glo.tipo_p_serv == "B") {
            const bool half_a_month = keys.text<1>("Pm1Ps1") == "T";
            glo.w_vlr_liq += prorated(half_a_month ? monthly_salary(ctx) / 2 : sal_bas() * glo.dias_p_serv, served);
        }
    }

    // The union relation's terms.
    void primars() {
        const auto terms = union_terms(*this, {.relation_width = 1, .dias_pag_scale = 1});
        if (!terms) return;
        const int days = days_since(terms->f_referencia, terms->f_top_pag);
        if (days < terms->dias_minimos && !has_fixed_term(ctx)) return;
        glo.w_vlr_liq += prorated(union_daily_salary(*terms) * terms->dias_pag, days);
    }

    double union_daily_salary(const UnionTerms& terms) const {
        if (terms.tipo_sal == "B" && days_since(emp.f_ult_salar, terms.f_top_pag) >= terms.dias_chg_sal)
            return sal_bas();

        const double pay = projected_pay({since_seniority(terms.f_referencia), terms.f_top_acm},
                                         days_since(glo.f_inicial, terms.f_top_acm));
        const double average = divide(pay, days_since(terms.f_referencia, terms.f_top_acm));
        return terms.tipo_sal == "M" ? std::max(average, sal_bas()) : average;
    }

    // The basic salary of a day. Members of the concept's worker grouping, whatever their datum, add a monthly extra.
    double sal_bas() const {
        const bool member = worker_grouping_row(ctx, tbc.agrup_trab) != nullptr;
        return daily_salary(ctx) + (member ? vosk::leervrbprd(ctx, keys.whole("N_Var_Per")) / 30.0 : 0);
    }

    // What a window has paid. With Pm1Ps1 "P" the days of it that are not paid yet count at the current salary.
    double projected_pay(Span window, int days_ahead) const {
        const double paid = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), window.from, window.to);
        return paid > 0 && keys.text<1>("Pm1Ps1") == "P" ? paid + daily_salary(ctx) * days_ahead : paid;
    }

    // Pays the difference from what the concept paid in the window; nothing at all when it paid nothing.
    void reliquidate() {
        const double paid = ubica_prim();
        const double difference = paid > 0 ? denoised(glo.w_vlr_liq - paid) : 0;
        glo.w_vlr_liq = std::abs(difference);
        if (difference > 0) mvtliq();
        if (difference < 0) store_overpayment();
    }

    double ubica_prim() const {
        const Span window = bonus_window();
        double paid = 0;
        for (const vosk::PaidAmount& row : vosk::paid_history(ctx, window.from, window.to)) {
            if (row.concepto == tbc.concepto) paid += row.valor;
        }
        return paid;
    }

    // Under the concept Campo_2, which is a deduction unless CPT says otherwise.
    void store_overpayment() {
        const auto code = keys.text<4>("Campo_2");
        if (code.blank() || !passes_restriction()) return;
        const CptRow* row = find_row(all_rows<CptRow>(ctx), [&](const CptRow& cpt) { return cpt.concepto == code; });
        post(code, row != nullptr ? row->tipo.view() : deduction, glo.w_vlr_liq, glo.w_hrs_liq);
    }

    Span bonus_window() const { return {Day{keys.whole("F_1")}, Day{keys.whole("F_2")}}; }
    Day since_seniority(Day day) const { return std::max(day, emp.f_antiguedad); }
    int days_of_a_full_bonus() const { return vosk::leervrbsys(ctx, keys.whole("N_Var_Sys")); }

    // With Pm1Ps3 "C" the count runs to the 30th of the last month, whatever the last day.
    int days_since(Day from, Day to) const {
        return days_served(since_seniority(from), to, commercial_if(keys.text<1>("Pm1Ps3") == "C"),
                           MonthEnd::always_the_30th);
    }

    double prorated(double bonus, int days) const {
        const int full = days_of_a_full_bonus();
        return days < full ? divide(bonus * days, full) : bonus;
    }
};

}  // namespace

void lq004(Context& ctx) { ClassServiceBonus{ctx}.run(); }

}  // namespace kavro::vacation

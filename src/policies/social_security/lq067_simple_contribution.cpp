// LQ067: a contribution of a worker grouping on the month's pay and vacation days. Range table and cap are in money.

#include "policies/common/worker_grouping.hpp"
#include "policies/social_security/contribution_rules.hpp"
#include "policies/social_security/keys.hpp"
#include "policies/social_security/vacation_rows.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq067);

namespace kavro::social_security {
namespace {

class SimpleContribution final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!in_worker_grouping(ctx)) return;
        if (!passes_conditioner()) return;
        const Text<4> agrup_cpt_ba = keys.grouping("Agrup_Cpt_BA");
        base = vosk::o_baselq(ctx, agrup_cpt_ba);
        trace(" Factor ", factor, " Base ", base);
        if (base <= 0) return;

        if (has_earlier_periods(glo)) {
            base += vosk::o_salpro(ctx, agrup_cpt_ba, glo.f_i, glo.f_inicial);
            glo.w_vlr_liq -= vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), glo.f_i, glo.f_inicial);
            trace(" Base del Mes ", base, " Pagos Anteriores ", glo.w_vlr_liq);
        }
        if (glo.f_sal_r || glo.f_reg_r) dias_vac();
        base = salary_share(ctx, base, round_to(keys.number("Vlr_1"), 1));
        project_and_cap();
        price();
    }

    // Adds the month's vacation days to the base, and those that the period does not cover to its days.
    void dias_vac() {
        const MonthLeave vacation = tomarvacmes(*this, VacationRows::to_be_paid);
        const int days = vacation.days_in_month(ctx);
        if (days <= 0) return;
        const double value = vacacion() * tnm.hrs_dia * days * factor;
        base += value;
        extra_days = std::max(days - vacation.days_in_period(glo), 0);
        trace(" Valor Vacaciones ", value, " Dias ", days, " Fuera del Periodo ", extra_days);
    }

    // The value and hours of each of the period's movements of the concept, in the order stored.
    std::vector<std::tuple<double, double>> period_payments(const Text<4>& concept_code) const {
        const auto* stored = vosk::run_movements(ctx, emp.empleado);
        if (stored == nullptr) {
            return db.query<double, double>(
                "SELECT VALOR, HORAS FROM MLQ WHERE EMPLEADO = ? AND CONCEPTO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? "
                "AND ANO = ? AND MES = ? AND PERIODO = ? ORDER BY CNSMLQ",
                emp.empleado, concept_code, glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd);
        }
        std::vector<std::tuple<double, double>> payments;
        for (const vosk::StoredMovement& row : *stored) {
            if (row.concepto == concept_code) payments.emplace_back(row.valor, row.horas);
        }
        return payments;
    }

    // An hour of vacation, as the concept Campo_1 pays it in this period or else last paid it.
    double vacacion() const {
        const Text<4> campo_1 = keys.text<4>("Campo_1");
        auto payments = period_payments(campo_1);
        if (payments.empty() || payments.front() == std::tuple{0.0, 0.0}) {
            payments = db.query<double, double>(
                "SELECT VALOR, HORAS FROM ACU WHERE EMPLEADO = ? AND CONCEPTO = ? "
                "ORDER BY ANO DESC, MES DESC, PERIODO DESC, CNSACU DESC",
                emp.empleado, campo_1);
        }
        if (payments.empty()) return 0;
        const auto [value, hours] = payments.front();
        return hours > 0 ? value / hours : 0;
    }

    // The days are real ones, so a whole month's cap is 31/30 or 28/30 of the monthly amount.
    void project_and_cap() {
        const int days = std::min(glo.f_final - glo.f_i + 1 + extra_days, glo.f_f - glo.f_i + 1);
        const bool projects = keys.text<1>("Pm2Ps1") == "P";
        table_base = projects ? projected(tnm, base, days) : base;

        const int system_cap = vosk::leervrbsys(ctx, keys.whole("n_var_sys"));
        if (system_cap <= 0) return;
        const double month_cap = positive_or(keys.number("TopeMax"), system_cap);
        const double cap = prorated(tnm, month_cap, factor * days);
        trace(" Dias ", days, " Base Proyectada ", table_base, " Tope ", cap);
        if (table_base > (projects ? month_cap : cap)) table_base = base = cap;
    }

    void price() {
        const auto rates = table_rates(ctx, table_base, round_to(keys.number("Vlr_2"), 1));
        trace(" Tabla ", tbc.tabla, " Base Tabla ", table_base, " Encontrada ", rates.has_value());
        if (!rates) return;
        add_contribution(glo, rates->on(base));
        if (glo.w_vlr_liq < 0) refund(*this, RefundMessage::plain);
    }

    const double factor = vosk::o_factor(ctx);
    double base = 0;        // what the rate applies to
    double table_base = 0;  // what finds the rate
    int extra_days = 0;     // vacation days of the month outside the period
};

}  // namespace

void lq067(Context& ctx) { SimpleContribution{ctx}.run(); }

}  // namespace kavro::social_security

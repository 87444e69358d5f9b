// LQ67T: a contribution whose rate and cap are judged on the whole month, with the days still to come projected at
// the current salary. The range table and the cap are in money.

#include "policies/common/worker_grouping.hpp"
#include "policies/social_security/contribution_rules.hpp"
#include "policies/social_security/keys.hpp"
#include "policies/social_security/vacation_rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq67t);

namespace kavro::social_security {
namespace {

using vosk::Total;

class ProjectedMonth final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!is_eligible()) return;
        base = vosk::o_baselq(ctx, agrupbasv) + vosk::o_baselq(ctx, agrupvst);
        if (base <= 0) {
            trace("No liquidado por no Existe base Tbc:AgrupBasico,Tbc:AgrupVST");
            return;
        }
        basic_hours = vosk::o_baselq(ctx, agrupbash, Total::hours);

        if (has_earlier_periods(glo)) {
            ver_atras(glo.f_inicial);
        } else if (keys.text<4>("BuscaMes").is("S")) {
            ver_atras(glo.f_final);
        }
        project_month();
        tope_max();
        price();
    }

    bool is_eligible() const {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", keys.text<1>("Npag"));
            return false;
        }
        if (!is_contributor()) return false;
        return passes_conditioner({.filter = VacationFilter::short_form});
    }

    bool is_contributor() const {
        const WantedAffiliation wanted{keys};
        if (!wanted.names_entity()) return in_worker_grouping(ctx);
        if (!wanted.names_service()) return false;
        if (wanted.is_in_ese(ctx)) return true;
        trace.missing_setting("No liquidado por falta de Matricula");
        return false;
    }

    // Adds what the month paid up to a day, and subtracts what it contributed.
    void ver_atras(Day until) {
        const auto paid = [&](const Text<4>& grouping, Total mode = Total::values) {
            return vosk::o_salpro(ctx, grouping, glo.f_i, until, mode);
        };
        base += paid(agrupbasv) + paid(agrupvst);
        basic_hours += paid(agrupbash, Total::hours);
        glo.w_vlr_liq -= paid(keys.grouping("Agrup_Cpt_AC"));
        if (!indvac.is("N", "P", "M")) base += std::max(paid(agrup_cpt_vc, Total::hours), 0.0) * glo.w_salh_act;
    }

    // The projection serves only the rate and the cap, and is not reduced for an integral salary.
    void project_month() {
        const double day_value = glo.w_salh_act * tnm.hrs_dia;
        const double vacation_days = std::max(buscarvacmes(), 0.0);
        projected_days = std::max(diasmes - divide(basic_hours, tnm.hrs_dia) - vacation_days, 0.0);
        base = salary_share(ctx, base + vacation_days * day_value, keys.number("Vlr_1"));
        table_base = base + projected_days * day_value;
        trace(" DiasMes ", diasmes, " Dias Vacaciones ", vacation_days, " Dias Proyectados ", projected_days, " Base ",
              base, " Base Tabla ", table_base);
    }

    // The vacation days of the month.
    double buscarvacmes() {
        if (indvac.is("P", "M")) {
            const MonthLeave vacation = tomarvacmes(*this, VacationRows::paid);
            const int days = vacation.days_in_month(ctx);
            return days > 0 && keys.text<4>("RstDias").is("S") ? days - vacation.days_in_period(glo) : days;
        }
        if (indvac.is("N") || agrup_cpt_vc.blank()) return 0;
        next_month_days = payroll_days(ctx, {glo.f_f + 1, glo.f_reg_r});
        return divide(vosk::o_baselq(ctx, agrup_cpt_vc, Total::hours), tnm.hrs_dia);
    }

    // The cap grows by the vacation days of next month, and shrinks by the days that are only projected.
    void tope_max() {
        const double month_cap = vosk::leervrbsys(ctx, keys.whole("N_Var_Sys"));
        if (month_cap <= 0) return;
        const auto cap_with = [&](double more_days) { return month_cap + divide(month_cap * more_days, diasmes); };
        if (table_base <= cap_with(next_month_days)) return;

        const double cap = cap_with(next_month_days - projected_days);
        trace(" Tope ", cap, " Base ", base);
        if (base > cap) table_base = base = cap;
    }

    void price() {
        const auto rates = table_rates(ctx, table_base, keys.number("Vlr_2"));
        if (!rates) {
            trace("No liquidado por Factor de Tabla de Impuestos no encontrado");
            if (keys.text<1>("VerDevol") != "S") return;
        }
        add_contribution(glo, rates.value_or(Rates{}).on(base));
        if (glo.w_vlr_liq > 0) return;
        trace("Valor a Devolver  ", glo.w_vlr_liq);
        refunded = refund(*this, RefundMessage::aligned);
    }

    void store() override {
        if (!refunded && !passes_restriction()) return;
        trace("Valor Liquidado Despues de Proyeccion ", glo.w_vlr_liq);
        vosk::o_mvtliq(ctx);
    }

    const Text<4> agrupbasv = keys.grouping("AgrupBasV");        // values of the basic pay
    const Text<4> agrupbash = keys.grouping("AgrupBasH");        // hours of the basic pay
    const Text<4> agrupvst = keys.grouping("AgrupVST");          // values of the variable pay
    const Text<4> agrup_cpt_vc = keys.grouping("Agrup_Cpt_VC");  // hours of vacation
    const Text<1> indvac = keys.text<1>("IndVac");               // vacation days: none, from VAC, or from those hours

    // Days of the month: as the key says, or the real ones from the hire on.
    const int diasmes = positive_or(keys.whole("DiasMes"), glo.f_f - std::max(glo.f_i, emp.f_antiguedad) + 1);

    double base = 0;        // what the rate applies to
    double table_base = 0;  // the same with the projection: what finds the rate
    double basic_hours = 0;
    double projected_days = 0;
    int next_month_days = 0;
    bool refunded = false;
};

}  // namespace

void lq67t(Context& ctx) { ProjectedMonth{ctx}.run(); }

}  // namespace kavro::social_security

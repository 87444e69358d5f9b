// LQ079: the bonus of a semester or a year on the average salary, on the terms of the employee's union relation.
//
//     value = days worked / Vlr_1 x daily salary x Dias_Pag x working-day factor

#include <algorithm>
#include <optional>

#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/service_days.hpp"
#include "policies/vacation/union_terms.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq079);

namespace kavro::vacation {
namespace {

using vosk::Total;

class AverageSalaryBonus final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!is_due() || !has_settings()) return;
        const auto found = union_terms(*this, {.relation_width = 2, .dias_pag_scale = 10'000});
        if (!found) return;
        terms_ = *found;

        const double worked = days_worked();
        if (!has_divisor()) return;
        const auto days = days_that_count(worked);
        if (!days) return;

        const double daily = (terms_.tipo_sal == "B" ? daily_salary(ctx) : averaged_salary()) + variable_part(worked);
        glo.w_vlr_liq += *days / full_days() * (daily * terms_.dias_pag) * vosk::o_factor(ctx);
        trace(" Dias ", *days, " Salario Dia ", daily, " Dias_Pag ", terms_.dias_pag, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
        if (keys.text<1>("Pm1Ps3") == "R") reliquidate();
    }

    bool is_due() const {
        if (keys.text<4>("Npag") == "S") {
            trace(" Concepto no Liquidado  por ", "S");
            return false;
        }
        return is_bonus_period(*this);
    }

    // A missing setting is traced whatever the switch.
    bool require(bool is_set, std::string_view complaint) const {
        if (!is_set) trace_always(complaint);
        return is_set;
    }

    bool has_settings() const {
        const bool has_allowance_settings =
            keys.text<1>("Pm1Ps2") != "A"
            || (require(tbc.valor > 0, "Falta especificar Auxilio Transporte")
                && require(keys.whole("N_Var_Sys") != 0, "Falta No. Variable Tope Auxilio Transporte")
                && require(allowance_limit() > 0, "Falta Tope Auxilio Transporte"));
        return has_allowance_settings && require(full_days() > 0, "Falta definir los dias del Semestre/Ano en Valor_1");
    }

    bool has_divisor() const {
        return require(
            terms_.tipo_sal == "B" || !keys.grouping("Agrup_Cpt_AH").blank() || rounded_key(keys, "Vlr_2") > 0,
            "Definir los dias para Dividir Promedio en Valor_2");
    }

    // Less the absences: those on record with Pm1Ps4 "W", else the hours paid under Agrup_Cpt_BH.
    double days_worked() const {
        const Day end = terms_.f_top_pag;
        const Day start = std::max(variant() == "S" ? end - full_days() + 1 : terms_.f_referencia, emp.f_antiguedad);
        const double absent_hours = variant() == "W"
                                      ? vosk::o_rstaus(ctx, start, end, "")
                                      : vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_BH"), start, end, Total::hours);
        return days_served(start, end, commercial_if(keys.text<1>("Pm1Ps3") == "C"), MonthEnd::always_the_30th)
             - divide(absent_hours, tnm.hrs_dia * vosk::o_factor(ctx));
    }

    // Nothing below the minimum: Pm1Ps1 "E" asks it of everyone, and "L" of all but fixed-term contracts.
    std::optional<double> days_that_count(double worked) const {
        const auto rule = keys.text<1>("Pm1Ps1");
        if (worked < terms_.dias_minimos && (rule == "E" || (rule == "L" && !has_fixed_term(ctx)))) return std::nullopt;
        const bool first_days_unpaid = rule == "E" && variant() == "P" && terms_.f_referencia < emp.f_antiguedad;
        return first_days_unpaid ? worked - terms_.dias_minimos : worked;
    }

    // Pm1Ps4 "W": the values of Agrup_Cpt_BH are paid out whole, so they are spread over the bonus days.
    double variable_part(double worked) const {
        if (variant() != "W") return 0;
        const auto grouping = keys.grouping("Agrup_Cpt_BH");
        const double pay =
            vosk::o_salpro(ctx, grouping, window_start(), terms_.f_top_pag) + vosk::o_baselq(ctx, grouping);
        return divide(pay, terms_.dias_pag * worked / full_days());
    }

    // The average of a day, with Tipo_Sal "M" at least the current salary, plus Por_Exceso of that.
    double averaged_salary() const {
        const double current = calcularaum();
        const double average =
            divide(total(keys.grouping("Agrup_Cpt_AC"), Total::values), hours_averaged()) * tnm.hrs_dia;
        const double daily = terms_.tipo_sal == "M" ? std::max(average, current + daily_allowance(current)) : average;
        if (variant() == "W") return daily;
        const double excess_percent = round_to(keys.by_union_relation().number("Por_Exceso") / 100, 0.01);
        return daily + current * excess_percent / 100;
    }

    // Without an hours grouping: Vlr_2 days, or a recent hire's own.
    double hours_averaged() const {
        const auto grouping = keys.grouping("Agrup_Cpt_AH");
        if (!grouping.blank()) return total(grouping, Total::hours);
        const bool recent_hire = window_start() == emp.f_antiguedad;
        return tnm.hrs_dia
             * (recent_hire ? commercial_days(emp.f_antiguedad, terms_.f_top_acm) : rounded_key(keys, "Vlr_2"));
    }

    // Over the window of the average and, with Pm1Ps4 "Y", the span F_1 to F_2 as well.
    double total(std::string_view grouping, Total mode) const {
        const double in_window = vosk::o_salpro(ctx, grouping, window_start(), terms_.f_top_acm, mode);
        if (variant() != "Y") return in_window;
        return in_window + vosk::o_salpro(ctx, grouping, Day{keys.whole("F_1")}, Day{keys.whole("F_2")}, mode);
    }

    // The current salary of a day. With Pm1Ps2 "C" a raise shortly before the bonus does not count.
    double calcularaum() const {
        const bool recent_raise =
            keys.text<1>("Pm1Ps2") == "C" && terms_.f_top_pag < emp.f_ult_salar + terms_.dias_chg_sal;
        return recent_raise ? hallarcmbslr() : daily_salary(ctx);
    }

    // The salary of a day before the last change; the one in force when there was no other.
    double hallarcmbslr() const {
        const HslRow* row = vosk::salary_row_on(ctx, emp.f_ult_salar - 1);
        if (row == nullptr) row = vosk::salary_row_on(ctx, glo.f_final);
        return row != nullptr ? divide(row->salario, tnm.dias_p) : 0;
    }

    // Pm1Ps2 "A": a day of the transport allowance, which is the concept's value, for a salary within the limit.
    double daily_allowance(double daily) const {
        const double days_of_a_month = divide(tnm.hors_por_mes, tnm.hrs_dia);
        if (keys.text<1>("Pm1Ps2") != "A" || exceeds(daily * days_of_a_month, allowance_limit())) return 0;
        return divide(tbc.valor, days_of_a_month);
    }

    // Takes off the bonus paid in the Vlr_2 days before the period.
    void reliquidate() {
        const int days_back = rounded_key(keys, "Vlr_2");
        if (!require(days_back > 0, "Se requieren los dias a devolver para buscar prima")) return;
        const Day eve = glo.f_inicial - 1;
        const double paid = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_BA"), eve - days_back, eve);
        if (require(paid > 0, "Prima no ubicada ")) glo.w_vlr_liq = round_to(glo.w_vlr_liq - paid, 1);
    }

    Text<1> variant() const { return keys.text<1>("Pm1Ps4"); }
    int full_days() const { return rounded_key(keys, "Vlr_1"); }
    int allowance_limit() const { return vosk::leervrbsys(ctx, keys.whole("N_Var_Sys")); }
    Day window_start() const { return std::max(terms_.f_referencia, emp.f_antiguedad); }

    UnionTerms terms_;
};

}  // namespace

void lq079(Context& ctx) { AverageSalaryBonus{ctx}.run(); }

}  // namespace kavro::vacation

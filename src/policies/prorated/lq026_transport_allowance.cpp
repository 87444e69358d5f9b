// LQ026: the legal transport allowance, for salaries below a cap, in proportion to the hours worked.

#include "policies/common/minimum_wage_cap.hpp"
#include "policies/common/statute.hpp"
#include "policies/prorated/family_rules.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

// Turns a monthly allowance into one period's amount for a concept, and scales it by hours worked
// against hours of a full period. Control runs straight through liquidar: the amount is formed
// first, then entitlement and the salary cap can each end the run, and the two hour bases come
// last. The steps share tbc.valor, which is overwritten in place and changes from a count of days
// to money, so their order matters. The outcome is left in glo.w_vlr_liq and glo.w_hrs_liq, which
// are not written here when a step refuses.
KAVRO_KEYS_READ_HERE(lq026);

namespace kavro::prorated {
namespace {

class TransportAllowance final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        // Traced before value_the_period, so VALOR still shows here as hundredths of a day.
        if (tracing()) {
            trace(" N_Con_Per ", n_con_per, " O_CONPER ", vosk::o_conper(ctx, n_con_per), " RestVac ", restvac,
                  " GLO:W_VAC ", glo.w_vac, " TBC:VALOR ", tbc.valor);
        }
        if (npag()) {
            trace(" Concepto no Liquidado  por ", "S", " Concepto ", tbc.concepto, " Empleado ", emp.empleado);
            return;
        }
        // The order is fixed: is_below_cap reads tbc.valor as money, which it is only after
        // value_the_period. The first refusal skips the steps to its right.
        if (!value_the_period() || !is_entitled() || !is_below_cap()) return;

        const double full = calcular_labase_ctl();
        const double worked = calcular_labase_liquidadr(full);
        // With VALOR 75000, 80 hours worked of a full 120 give 50000. Equal hours pay VALOR
        // untouched by the division, and a full base of 0 also pays it whole instead of dividing
        // by zero.
        glo.w_vlr_liq = worked != full && full > 0 ? tbc.valor * worked / full : tbc.valor;
        glo.w_hrs_liq = worked;
        trace(" GLO:W_VLR_LIQ ", glo.w_vlr_liq, " GLO:W_HRS_LIQ ", glo.w_hrs_liq);
    }

    // The concept's VALOR comes as hundredths of a day, and becomes the allowance of a whole period. The restriction
    // finds it so.
    bool value_the_period() {
        const double monthly = vosk::leeresso_p(ctx, glo.ano, "SUBTRANSP");
        if (monthly <= 0) {
            trace_always("Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO ", glo.ano);
            return false;
        }
        trace(" Dias TBC:VALOR ", tbc.valor, " Subsidio ", monthly, " Concepto ", tbc.concepto, " Empleado ",
              emp.empleado, " Politica LQ026 AÑO ", glo.ano);
        if (tbc.valor <= 0) {
            trace_always("No Liquidado por TBC:VALOR numero de dias EN EL CONCEPTO NO INDICADO ");
            return false;
        }
        // A monthly 150000 with 8 hours a day and 240 a month is 5000 a day; VALOR 1500 means 15
        // days, so the period is worth 75000. A second pass over the same tbc would read that
        // money as days.
        tbc.valor = divide(monthly * tnm.hrs_dia, tnm.hors_por_mes) * tbc.valor / 100;
        trace("Valor Subsidio por Periodo TBC:VALOR ", tbc.valor, " Subsidio ", monthly, " TNM:HRS_DIA ", tnm.hrs_dia,
              " TNM:HORS_POR_MES ", tnm.hors_por_mes);
        return true;
    }

    // RestVac is a test of its own here, not a way around the conditioner.
    bool is_entitled() const {
        if (!passes_conditioner({.filter = VacationFilter::none})) return false;
        // A blank or "N" RestVac skips the vacation test; with another value the concept must be
        // saved by saved_by_restvac.
        if (!restvac.is("", "N") && !saved_by_restvac()) {
            trace("No Liquidado por vacaciones ");
            return false;
        }
        trace(" Agrup_Trab ", tbc.agrup_trab);
        return membership(*this) == Membership::entitled;
    }

    // A salary equal to the cap is refused.
    bool is_below_cap() const {
        const auto ctl_min = keys.text<1>("Ctl_min");
        trace(" Ctl_min ", ctl_min, " w_Lq$ ", tbc.valor);
        // "N" gives cap 0, which switches the comparison off below. The salary is still computed,
        // so its traces appear either way.
        const double cap = ctl_min.is("N") ? 0 : calcular_tope();
        const double salary = calcular_salario();
        if (salary <= 0) trace_always(" Despues de Calcular_salario Sal_Pro$ ", salary, " salario no encontrado");

        // A local copy that only carries the decision: 0 means refused. The amount that liquidar
        // pays stays in tbc.valor.
        double allowance = tbc.valor;
        if (cap > 0) {
            trace(" LOC:VLRTOPE ", cap, " Sal_Pro$ ", salary, " TBC:VALOR ", tbc.valor, " VSY:SAL_MIN_LEGA ",
                  vsy.sal_min_lega);
            if (!exceeds(cap, salary)) allowance = 0;
            trace(" DESPUES DEL TOPE w_Lq$ ", allowance);
        }
        return allowance != 0;
    }

    // The salary cap; 0 for none. The law's is two legal minimum wages.
    double calcular_tope() const {
        auto source = keys.text<20>("SalariosTope");
        if (source.blank()) source = "Legal";
        // With DivNSalTope "S" the key is in hundredths, so 250 means 2.5 wages. A key that is not
        // positive falls back to the number set by law for the period's last day.
        const double wages = positive_or(keys.number("NSalTope") / (keys.text<1>("DivNSalTope").is("S") ? 100 : 1),
                                         statute::transport_allowance_wages(glo.f_final));
        // A source without a wage counts as 0; the cap is then 0 too, and the salary is not
        // tested.
        const double wage = minimum_wage(ctx, source).value_or(0);

        double cap = wage * wages;
        // These two sources replace the product above, so NSalTope has no effect on them. When
        // either gives 0 there is no cap.
        if (source.is("varsys")) cap = tope_varsys();
        if (source.is("var")) cap = tope_var();
        trace("Tope Minimo por SalariosTope  ", source, " Valor ", cap, " Numero de veces ", wages, " WSalMinimo$ ",
              wage);
        return cap;
    }

    // A system variable holds the number of legal minimum wages.
    double tope_varsys() const {
        const int variable = keys.whole("N_Var_Sys");
        trace(" N_Var_Sys ", variable);
        if (variable <= 0) return 0;

        const int wages = vosk::leervrbsys(ctx, variable);
        // Priced at the legal minimum of the system record, not at the wage that SalariosTope
        // selects: 2 wages of 1000000 make a cap of 2000000.
        const double cap = wages * vsy.sal_min_lega;
        trace("Tope Minimo por Variable Varsys  ", variable, " VlrTop$ ", cap, " N_salarios_Min$ ", wages,
              " VSY:SAL_MIN_LEGA ", vsy.sal_min_lega);
        return cap;
    }

    // VlrTope is the cap itself, in money, and is not multiplied by any wage. Zero or less means
    // no cap.
    double tope_var() const {
        const double cap = keys.number("VlrTope");
        if (cap <= 0) return 0;
        trace("Tope Minimo por Valor Variable VlrTope ", cap);
        return cap;
    }

    // The salary that is compared with the cap: what was liquidated ("A"), what was reported ("B") or the monthly one.
    double calcular_salario() const {
        const auto source = keys.text<5>("TpPromedio");
        const auto grouping = keys.text<20>("AgrPromedio");
        const auto novelties = keys.text<20>("AgrPromedioNVN");

        // The default when TpPromedio is neither "A" nor "B": 5000 an hour for 240 hours is
        // 1200000, or 600000 with a factor of 0.5.
        double salary = glo.w_salh_act * tnm.hors_por_mes * fact_;
        if (source.is("A")) {
            if (grouping.blank()) {
                // A blank grouping is reported but does not stop the method; the totals are still
                // asked for with the blank grouping.
                trace_always("Indico promedio por A agrupacion y no indico la Agrupacio AgrPromedio para el empleado ",
                             emp.empleado, " Concepto ", tbc.concepto);
            }
            salary = vosk::o_baselq(ctx, grouping) + vosk::o_basenv(ctx, novelties);
        } else if (source.is("B")) {
            if (grouping.blank()) {
                trace_always("Indico promedio por b agrupacion y no indico la Agrupacio AgrPromedio para el empleado ",
                             emp.empleado, " Concepto ", tbc.concepto);
            }
            // Here AgrPromedio selects the novelties. AgrPromedioNVN counts only for "A", and is
            // merely traced in this branch.
            salary = vosk::o_basenv(ctx, grouping);
        }
        trace(" FIN Calcular_salario POR  TpPromedio ", source, " Sal_Pro$ ", salary, " Fact$ ", fact_,
              " GLO:W_SALH_ACT ", glo.w_salh_act, " AgrPromedio ", grouping, " AgrPromedioNVN ", novelties);
        return salary;
    }

    // The hours of a full period.
    double calcular_labase_ctl() const {
        double hours = tnm.dias_p * tnm.hrs_dia * fact_;
        // A positive BaseCtl replaces the computed hours as it stands, without the working-day
        // factor. Otherwise 15 days of 8 hours at factor 1 give 120.
        if (keys.text<5>("TpBaseCtl").is("F")) hours = positive_or(keys.number("BaseCtl"), hours);
        trace("calcular_labase_ctl Base_ctl$ ", hours, " TNM:DIAS_P ", tnm.dias_p, " TNM:HRS_DIA ", tnm.hrs_dia,
              " Fact$ ", fact_);
        return hours;
    }

    // The hours worked: those of a grouping ("HB"), a full period's less a grouping's ("HR"), or by the calendar.
    double calcular_labase_liquidadr(double full) const {
        const auto method = keys.text<5>("TpBaseLq");
        if (method.is("", "HL")) return hours_of_days_worked();
        // An unknown method counts as no hours, which brings the allowance to 0 when the full base
        // is positive.
        if (!method.is("HB", "HR")) return 0;

        const auto grouping = keys.grouping("Agrup_Cpt_BH");
        const double grouped = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
        // For "HR" the grouping holds hours to take away: 120 less 24 leaves 96. The floor keeps a
        // grouping larger than the full period from giving negative hours.
        const double hours = method.is("HB") ? grouped : std::max(0.0, full - grouped);
        trace(" TpBaseLq ", method, " Agrup_Cpt_BH ", grouping, " w_Base_H$ ", hours);
        return hours;
    }

    // Always over the whole calendar month, even in a fortnight.
    double hours_of_days_worked() const {
        // This first count, always with type "T", settles whether anything was worked at all. Only
        // then does DiasLab choose the days that are paid.
        if (vosk::o_diaslbnet(ctx, glo.f_i, glo.f_f, "T") <= 0) {
            trace_always(" Por HL horas LABORADAS TODO EL TIEMPO AUSENTE SIN HORAS LABORADAS");
            return 0;
        }
        auto types = keys.text<5>("DiasLab");
        if (types.blank()) types = "NDT";
        const double days = std::max(0.0, vosk::o_diaslbnet(ctx, glo.f_i, glo.f_f, types));
        trace(" TpBaseLq HL DiasLab ", types, " Diahablab$ ", days, " w_Base_H$ ", days * tnm.hrs_dia);
        return days * tnm.hrs_dia;
    }

    // Initialised after the base class, so ctx is ready to use, and read once for each policy
    // object.
    double fact_ = vosk::o_factor(ctx);  // the working-day factor
};

}  // namespace

// A new object for each call, so the factor of one concept's run does not carry over to the next.
void lq026(Context& ctx) { TransportAllowance{ctx}.run(); }

}  // namespace kavro::prorated

// From the computed hours and value to movements. The basic pay has no restriction: it has allowed for vacations
// itself.

#include "vosk/storing.hpp"
#include "policies/common/integral_salary.hpp"
#include "policies/common/proportional_pay.hpp"
#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "policies/ordinary/ordinary.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

using vosk::Total;

class Finishing : Step {
public:
    explicit Finishing(const Step& caller) : Step{caller} {}

    void finish() {
        add_informed();
        if (glo.w_vlr_liq <= 0) {
            trace_always("Basico No Generado por Valor NO Liquidado Para ", emp.empleado, " Concepto ", tbc.concepto,
                         " EMP:EMPLEADO ", emp.empleado, " GLO:W_VLR_P ", glo.w_vlr_p);
            return;
        }
        otrocpt();
        glo.horas_bas = glo.w_hrs_liq;  // for LQ056
        if (glo.w_hrs_liq <= 0) {
            trace_always("Basico No Generado por Horas NO Liquidadas Para ", emp.empleado, " Concepto ", tbc.concepto);
            return;
        }
        o_mvtliq_(*this, tbc.concepto);
    }

    // The reported hours of the grouping Agrup_Exced are paid by LQ002 in place of as many basic ones.
    Outcome hand_over_excess() {
        const auto grouping = keys.grouping("Agrup_Exced");
        const double excess = vosk::o_basenv(ctx, grouping, Total::hours);
        if (excess <= 0) return Outcome::to_be_stored;

        const double basic_value = glo.w_vlr_liq;
        const double hours_left = glo.w_hrs_liq - excess;
        {
            const Restore policy{tbc.pol_period, "LQ002"};
            value_by_lq002(*this);
        }
        if (hours_left <= 0) return Outcome::finished;

        glo.w_hrs_liq = hours_left;
        glo.w_vlr_liq = basic_value - vosk::o_baselq(ctx, grouping);
        if (glo.w_vlr_liq <= 0) return Outcome::to_be_stored;  // an informed value may still save it
        glo.w_ccosto = emp.ccosto;
        o_grabmvto(*this);
        return Outcome::finished;
    }

private:
    // What was informed comes on top of the computed pay. Hours without a value are worth the salary.
    void add_informed() {
        if (glo.w_hrs_p > 0 && glo.w_vlr_p <= 0) glo.w_vlr_p = glo.w_hrs_p * glo.w_salh_act;
        glo.w_vlr_liq += glo.w_vlr_p;
        glo.w_hrs_liq += glo.w_hrs_p;
    }

    // An employee with enough hours in the grouping Agrup_Cpt_AC has some basic hours paid under the concept CptoAdic,
    // at the average value of his hour.
    void otrocpt() {
        const auto cpto_adic = keys.text<4>("CptoAdic");
        if (cpto_adic.blank()) return;
        const double qualifying = vosk::o_baselq(ctx, keys.text<14>("Agrup_Cpt_AC"), Total::hours);
        trace(" Horas liquidadas ", qualifying);
        if (qualifying <= positive_or(keys.number("Tope"), 4.0)) return;

        const double moved = positive_or(keys.number("HrsLiq"), 8.0);
        const double value = average_hour() * moved;
        trace(" W_vlr$ ", value);
        if (value <= 0) return;
        post(cpto_adic, tbc.tipo, value, moved);

        const double value_left = divide(glo.w_vlr_liq, glo.w_hrs_liq) * (glo.w_hrs_liq - moved);
        glo.w_hrs_liq = value_left > 0 ? glo.w_hrs_liq - moved : 0;
        glo.w_vlr_liq = value_left > 0 ? value_left : 0;
    }

    // The value of an hour over the basic pay and the groupings of the average; 0 when it cannot be had.
    double average_hour() const {
        const auto of_hours = keys.text<14>("Agrup_PromHrs");
        const auto of_values = keys.text<14>("Agrup_PromVlr");
        if (of_hours.blank() || of_values.blank()) return 0;

        const double hours = vosk::o_baselq(ctx, of_hours, Total::hours) + glo.w_hrs_liq;
        const double value = vosk::o_baselq(ctx, of_values) + glo.w_vlr_liq;
        const double average = hours > 0 ? value / hours : 0;
        trace(" Horas Promedio ", hours, " Valor Promedio ", value, " Promedio ", average);
        return average;
    }
};

// Its keys are read when it is made, so they are the basic concept's whichever concept it then stores under.
class Writer : Step {
public:
    explicit Writer(const Step& caller) : Step{caller} {}

    void store_under(std::string_view concept_code) {
        const OtherConcept other{ctx, concept_code};
        factor_prest();
        if (minimum_wage.pagarsmin(ctx, trace, sheet.period.to)) return;  // its two parts are not prorated
        proporcional();
        o_grabmvto(*this);
    }

private:
    // Leaves the salary part of an integral salary. LQ056 pays the rest.
    void factor_prest() {
        if (desc_fact_prest == "S") glo.w_vlr_liq *= 1 - prestational_factor(ctx) / 100;
    }

    // Pays a share: of the period, or of the salary by a range table.
    void proporcional() {
        if (prop_dtrv.is("S") && glo.inddtrv == 1) propor_dtrv();
        if (prop_dtrv.is("L")) propor_bristen(ctx, trace);
    }

    // The share of one segment, for an employee whose period is split at a change of structure.
    void propor_dtrv() {
        const int worked = positive_or(period().days(), 1);
        const double full = positive_or(tnm.dias_p, 1.0);
        glo.w_vlr_liq = glo.w_vlr_liq / full * worked;
        glo.w_hrs_liq = glo.w_hrs_liq / full * worked;
    }

    const Text<5> desc_fact_prest = keys.text<5>("DescFact_Prest");  // "S": take the prestational factor off
    const Text<5> prop_dtrv = keys.text<5>("PropDTRV");              // "S": by segment; "L": by range table
    const MinimumWageSplit minimum_wage{keys, MinimumWageSplit::Rounding::units};
};

}  // namespace

Outcome revisa_excedente(const Step& step) { return Finishing{step}.hand_over_excess(); }

void fincptbas(const Step& step) { Finishing{step}.finish(); }

void o_mvtliq_(const Step& step, std::string_view concept_code) { Writer{step}.store_under(concept_code); }

void o_grabmvto(const Step& step) {
    step.glo.f_final = step.sheet.period.to;
    vosk::o_grabmvto(step.ctx);
}

}  // namespace kavro::ordinary::basic_pay

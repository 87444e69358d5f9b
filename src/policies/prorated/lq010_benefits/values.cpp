// Turning a benefit row into an amount.

#include "policies/common/integral_salary.hpp"
#include "policies/common/minimum_wage_cap.hpp"
#include "policies/prorated/lq010_benefits/benefit.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

void Benefit::valorfijo(double amount) {
    glo.w_vlr_liq += keys.text<4>("TpVlrFijo").is("M") ? fijomes(amount) : amount;
    if (keys.text<1>("RestAusIncVac").is("S")) restausincvac();

    if (keys.text<4>("RftePromedio").is("S")) {
        verpromedioarit(cpt_grabado_);
    } else {
        apply_salary_cap(amount);
    }
}

// From the cap upward (and always, without a cap) MnjTope "G" makes the benefit taxable: the row's whole amount,
// unprorated, under CptGrabado. The concept row keeps that code for the storing step.
void Benefit::apply_salary_cap(double amount) {
    const auto source = keys.text<4>("TpTope");
    const auto handling = keys.text<4>("MnjTope");
    const double salary = source.is("S") ? salariointegral() : vosk::o_baselq(ctx, keys.grouping("AgrSalario"));
    const double cap = tope_salarios(ctx, trace);
    trace(" TpTope  ", source, " MnjTope ", handling, " SlrTope$ ", salary);
    if (!handling.is("G") || exceeds(cap, salary)) return;

    trace("Por Mayor  SlrTope$  ", salary, " VlrTop$ ", cap);
    glo.w_vlr_liq = amount;
    if (!cpt_grabado_.blank()) tbc.concepto = cpt_grabado_;
}

// Each template's amount for its own real days. Days not worked are shown in the trace, but not subtracted.
double Benefit::cambio_sal(double amount, double previous) const {
    const Span before{glo.f_inicial, glo.w_f_cambio - 1};
    const Span since{glo.w_f_cambio, glo.f_final};
    if (tracing()) {
        auto types = keys.text<12>("DiasLabReg");
        if (types.blank()) types = "NDA";
        for (const Span part : {before, since}) {
            trace(" DIAS A RESTAR HrsLab$ ", vosk::o_diaslbnet(ctx, part.from, part.to, types), " DiaRst$ ", 0);
        }
        trace(" w_DA$ ", before.days(), " w_DD$ ", since.days());
    }
    return divide(previous, tnm.dias_p) * before.days() + divide(amount, tnm.dias_p) * since.days();
}

// In proportion to a grouping's hours, against those of a full period or, with the month review, of the month.
void Benefit::proporcion() {
    review = keys.text<4>("Revisames");
    const auto grouping = keys.grouping("Agrup_Cpt_BH");
    if (grouping.blank()) return;

    double hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    double full = whole(tnm.dias_p * tnm.hrs_dia * vosk::o_factor(ctx));
    if (review.is("M")) {
        hours += vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f, vosk::Total::hours);
        full = whole(tnm.hors_por_mes);
    }
    if (keys.text<4>("TopeHrs") == "S") hours = std::min(hours, full);
    if (hours != full) glo.w_vlr_liq = divide(glo.w_vlr_liq * hours, full);
    trace("w_Base_H$  ", hours, " LOC:TIEMPO ", full, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

// The monthly salary at 100 %, without the prestational factor of an integral one.
double Benefit::salariointegral() const {
    return salary_part(ctx, hourly_salary_ * tnm.hors_por_mes * glo.hslfct, keys.text<4>("FACT_PRES"));
}

// The equality factor, a percentage of the part of the pay that is not salary, replaces whatever the template gave.
void Benefit::factorigualdad() {
    if (keys.text<4>("AplicFactIgu") != "S") return;

    const double factor = positive_or(keys.number("Factor") / 100'000'000, 1);
    const double salary = keys.text<4>("Fact_Pres") == "S" ? salary_part(ctx, period_salary(), "S") : period_salary();
    glo.w_vlr_liq = (1 - glo.hslporcdesal / 100) * salary * factor / 100;
    trace(" Factor ", factor, " LOC:SALARIO ", salary, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
    proporcion();
}

}  // namespace kavro::prorated

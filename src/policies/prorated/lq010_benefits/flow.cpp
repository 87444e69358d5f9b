// Whether a benefit is computed, and how it is stored.

#include "policies/prorated/lq010_benefits/benefit.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

// A new object for each run keeps the held report, the days found and the entry control from
// passing to the next concept.
void lq010(Context& ctx) { Benefit{ctx}.run(); }

void Benefit::run() {
    liquida(start_from_novelties());
    if (glo.w_vlr_liq > 0) store();
}

// Wherever this stops before computing, what was reported and informed is stored as it came.
void Benefit::liquida(bool reported) {
    // restricciovac runs only when the conditioner fails, and it loads review as it goes. A
    // benefit whose conditioner holds therefore does not go through the month review here.
    if (!vosk::o_conper(ctx, n_con_per) && !restricciovac()) return;
    if (npag()) {
        trace(" Concepto no Liquidado  por ", "S");
        return;
    }

    // Three cases. With MnjNovRep "S" a reported value is held aside, unless the result is not
    // positive. With salary type "I" a report is required and its result is what is held.
    // Otherwise a report stands as it came and nothing is computed.
    const bool combines = keys.text<4>("MnjNovRep").is("S");
    if (combines) {
        if (reported && glo.w_vlr_liq <= 0) return;
        if (reported) reported_value_ = glo.w_vlr;
    } else if (glo.hsltpsalario.is("I")) {
        if (!reported) return;
        reported_value_ = glo.w_vlr_liq;
    } else if (reported) {
        return;
    }

    hourly_salary_ = versalflexible(" Empleado Con Flexible Sin % DESALARIZACION Se calcula con el HSL ");
    plantilabenef();
    if (!glo.hsltpsalario.is("I")) factorigualdad();

    glo.w_vlr_liq += glo.w_vlr_p;
    if (glo.w_vlr_liq <= 0) return;
    // The report is combined before the entry control, so it is reduced too. A benefit of 100 with
    // 20 reported as a value gives 120; with 10 of 30 days not worked, controlingreso leaves 80.
    if (combines) combine_with_reported(reported_value_);
    controlingreso();
}

bool Benefit::restricciovac() {
    const auto refuse = [&](std::string_view reason) {
        trace(reason, n_con_per, " o EMPC:COND_PER ", row_conditioner);
        return false;
    };
    review = keys.text<4>("Revisames");
    // The review goes first and passes at once unless Revisames is "M". After it, a blank or "N"
    // restriction still refuses: a failed conditioner needs a vacation restriction that saves the
    // benefit.
    if (!revisames()) return refuse("No Liquidado por revisames ");
    if (restvac.is("", "N")) return refuse("No Liquidado por TBC:RestVac ");
    return saved_by_restvac() || refuse("No Liquidado por VACACIONES ");
}

void Benefit::store() {
    // Kept because the restriction may change the result, and the day 31 can be based on either
    // amount. A refused benefit is not stored and gets no extra day.
    const double before_restriction = glo.w_vlr_liq;
    if (is_restricted()) {
        trace(" Liquidacion Antes de Restriccion ", glo.w_vlr_liq);
        const bool allowed = passes_restriction();
        trace(" Liquidacion Despues de Restriccion ", glo.w_vlr_liq);
        if (!allowed) return;
    }
    vosk::o_mvtliq(ctx);
    manejodia31(before_restriction);
}

// Who leaves on vacation in a month of 31 days may get one more day: of this benefit, under another concept ("C"), or
// of a grouping, under this one ("A").
void Benefit::manejodia31(double before_restriction) {
    if (glo.w_vac != VacationState::leaves || glo.w_vlr_liq <= 0 || vosk::o_lastday(glo.f_final) != 31) return;

    const auto base = keys.text<4>("BaseDia31");
    const auto method = keys.text<4>("MnjDia31");
    const auto receiver = keys.text<4>("CptDia31");
    const auto grouping = keys.grouping("AgrDia31");

    double day = 0;
    if (method.is("C") && !receiver.blank()) {
        // With a 30-day payroll, a benefit of 300 cut to 150 by the restriction gives a day of 10
        // under BaseDia31 "A" and of 5 otherwise.
        day = one_day_of(base.is("A") ? before_restriction : glo.w_vlr_liq);
        if (day > 0) post(receiver, earning, day, glo.w_hrs_liq);
    } else if (method.is("A")) {
        day = one_day_of(vosk::o_baselq(ctx, grouping));
        if (day > 0) post(tbc.concepto, tbc.tipo, day, glo.w_hrs_liq);
    }
    trace(" MnjDia31 ", method, " CptDia31 ", receiver, " AgrDia31 ", grouping, " Valordia31$ ", day,
          " ValorLIQANTESRst$ ", before_restriction, " BaseDia31 ", base);
}

}  // namespace kavro::prorated

/*
 * Gives the policies that pay by day type their common steps: taking novelties, setting the hourly
 * rate, subtracting hours and storing movements. The steps share rate_, base_hours_ and the
 * reported amounts, so take_novelties must precede the tests on reported amounts, and start_rate
 * must precede the averages and any valuing of hours. Results stay in glo.w_hrs_liq and
 * glo.w_vlr_liq until a store method saves them.
 */
#include "policies/novelty/rest_days.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/totals.hpp"

#include <algorithm>
#include "policies/novelty/keys.hpp"

KAVRO_KEYS_READ_HERE(rest_days);

namespace kavro::novelty {

int normales(const Routine& policy, Span span) {
    int days = 0;
    for (const Day day : span) days += vosk::o_tomtip(policy.ctx, day) == policy.vsy.clase_dia ? 1 : 0;
    policy.trace(" Fecha inicial para encontrar ordinario ", span.from, " al ", span.to, " Dias Totales ", days);
    return days;
}

// The 30-day calendar may have moved February's end into March, whose days are not this period's to pay.
DayTypePolicy::DayTypePolicy(Context& context)
    : Policy{context}, f_fint_{glo.ffintem.month() == 2 ? std::min(glo.ffintem, glo.f_final) : glo.f_final} {}

// A return on the last day, f_fint_, counts as covering the period only for a vacation that also
// starts on its first day. For an employee already away, the return must be later than f_fint_.
bool DayTypePolicy::covers_period() const {
    switch (glo.w_vac) {
        case VacationState::away: return true;
        case VacationState::leaves: return glo.f_sal_r == glo.f_inicial && glo.f_reg_r >= f_fint_;
        case VacationState::returns: return glo.f_reg_r > f_fint_;
        default: return false;
    }
}

void DayTypePolicy::take_novelties() {
    reported_ = start_from_novelties();
    reported_value_ = glo.w_vlr + glo.w_vlr_p;
    reported_hours_ = glo.w_hrs + glo.w_hrs_p;
}

// A departure after f_fint_ with ModRep "V" forces "C", whatever the given key holds.
Text<1> DayTypePolicy::handling(Key key) const {
    const bool leaves_later = glo.w_vac == VacationState::leaves && glo.f_sal_r > f_fint_;
    return leaves_later && keys.text<1>("ModRep").is("V") ? Text<1>{"C"} : keys.text<1>(key);
}

// "N" computes whenever no value was reported, even if hours were; "R" needs a novelty without
// value; other codes need no novelty at all.
bool DayTypePolicy::computes_days(const Text<1>& code) const {
    if (code.is("N")) return reported_value_ <= 0;
    if (code.is("R")) return reported_ && reported_value_ <= 0;
    return !reported_;
}

void DayTypePolicy::verreportado() {
    if (!reported_ || reported_value_ > 0 || reported_hours_ <= 0) return;
    if (const auto grouping = keys.grouping("AgrRestarRep"); !grouping.blank()) {
        const double paid_apart = hours_of(grouping);
        trace("Horas a restar Por Reportadas  ", paid_apart, " Tbc:AgrRestarRep ", grouping, " Horas Reportadas ",
              reported_hours_);
        // 16 reported hours with 6 paid apart leave 10; more paid apart than reported leaves 0.
        if (paid_apart > 0) reported_hours_ = std::max(0.0, reported_hours_ - paid_apart);
    }
    // Assigned, not added: the valued hours replace the totals held so far.
    glo.w_hrs_liq = reported_hours_;
    glo.w_vlr_liq = reported_hours_ * rate_;
}

bool DayTypePolicy::start_rate() {
    rate_ = glo.w_salh_act;
    base_hours_ = hours_of(keys.grouping("Agrup_Cpt_BH"));
    // Zero base hours also pass; the minimum rejects only a positive number below it.
    return base_hours_ <= 0 || base_hours_ >= keys.number("HrsMin");
}

// A value of 480 over 96 hours gives a rate of 5; with the floor and an hourly salary of 6, the
// rate is 6. The value returned is the grouping's total, untouched by the floor.
double DayTypePolicy::take_average(std::string_view grouping, Floor floor) {
    const double value = vosk::o_baselq(ctx, grouping);
    rate_ = base_hours_ > 0 ? value / base_hours_ : 0;
    if (floor == Floor::hourly_salary) rate_ = std::max(rate_, glo.w_salh_act);
    return value;
}

void DayTypePolicy::take_average_if_any(Floor floor) {
    // Leaves the hourly salary as the rate; take_average would set it to 0 without hours.
    if (base_hours_ <= 0) return;
    const double value = take_average(keys.grouping("Agrup_Cpt_BA"), floor);
    trace("Agrup_CPT_BA  ", value, " Tbc:Agrup_Cpt_BH ", base_hours_, " Salario Promedio ", value / base_hours_);
}

int DayTypePolicy::sumarnopag(std::string_view day_type) const {
    if (keys.text<1>("DiasVac") != "S" || glo.w_vac != VacationState::leaves) return 0;
    // Looks past the period, up to the eve of the departure: with f_fint_ on the 15th and a
    // departure on the 19th, it covers the 16th to the 18th.
    const Span ahead{f_fint_ + 1, glo.f_sal_r - 1};
    trace("Ver Dias A Tener en cuenta del ", ahead.from, " al ", ahead.to);
    int days = 0;
    for (const Day day : ahead) {
        if (!is_set_to(day_type, vosk::o_tomtip(ctx, day))) continue;
        ++days;
        trace("dias a Sumar ", days, " ", day);
    }
    trace(" Dias A sumar por No Pagados ", days);
    return days;
}

bool DayTypePolicy::loses_a_sunday() const { return vosk::o_ausebas(ctx, {}, glo.f_inicial, f_fint_) > 0; }

void DayTypePolicy::revalue(double hours) {
    glo.w_hrs_liq = hours;
    // The value is rebuilt from the hours and the rate, not scaled, so amounts added on another
    // basis do not survive.
    glo.w_vlr_liq = hours * rate_;
    revalued_ = true;
}

void DayTypePolicy::subtract_and_revalue(double hours) {
    revalue(std::max(0.0, glo.w_hrs_liq - hours));
    trace("Horas Pagadas  ", glo.w_hrs_liq, " Valor a Pagar ", glo.w_vlr_liq);
    trace("Horas No Pagadas ", hours);
}

void DayTypePolicy::subtract_with_value(double hours, std::string_view grouping) {
    const double value = vosk::o_baselq(ctx, grouping);
    // The value taken off is the grouping's own, not hours at rate_, so value and hours stop at
    // zero independently.
    glo.w_vlr_liq = std::max(0.0, glo.w_vlr_liq - value);
    glo.w_hrs_liq = std::max(0.0, glo.w_hrs_liq - hours);
    trace("Horas Pagadas  ", glo.w_hrs_liq, " Valor a Pagar ", glo.w_vlr_liq, " Valor No Pagado ", value);
}

void DayTypePolicy::store_unpaid(double hours) const {
    const auto code = keys.text<4>("CptNoPag");
    if (code.blank() || hours <= 0) return;
    trace(" Por el concepto de No Pago ", code, " Horas ", hours);
    trace(" Por el concepto ", tbc.concepto, " Horas ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq);
    // Both objects are named so that they last until mvtliq has run; as temporaries they would be
    // destroyed before it.
    const OtherConcept unpaid{ctx, code};
    const SavedResult result{ctx, 0, hours};
    mvtliq();
}

void DayTypePolicy::store_as_rest() {
    if (glo.w_vlr_liq <= 0) return;
    // Hours join the running total only when there is value to pay. Later subtractions in mode
    // "VSY" count them as earlier rest pay.
    glo.horas_dfs += glo.w_hrs_liq;
    mvtliq();
}

}  // namespace kavro::novelty

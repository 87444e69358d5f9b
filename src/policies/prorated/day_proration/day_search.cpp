// Counting days: those that a whole amount pays, and those that are not paid.

#include "policies/common/novelty_absences.hpp"
#include "policies/prorated/day_proration/day_proration.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

KAVRO_KEYS_READ_HERE(day_proration);

namespace kavro::prorated {

// Entry handling comes first because it moves window.from, which each count below then uses. A
// TipoDiasRest code that matches none of the three groups searches nothing, so the total keeps
// only what was there before and any days before the entry.
void DayProration::buscarausvacinc() {
    if (rules_.searches_from_entry) start_search_at_entry();

    const auto kinds = keys.text<3>("TipoDiasRest");
    const auto paired = [&](std::string_view code) { return rules_.pairs_with_vacation && kinds.is(code); };
    // The paired codes work only under pairs_with_vacation: "AV" then counts absences and
    // vacations, and "IV" incapacities and vacations. Without that rule both codes count nothing.
    const bool absences = kinds.is("A", "AI", "T") || paired("AV");
    const bool incapacities = kinds.is("I", "AI", "T") || paired("IV");
    const bool vacations = kinds.is("V", "T") || paired("AV") || paired("IV");

    not_paid.vacations = 0;
    DayTypes{*this}.for_each([&](std::string_view type) {
        if (absences) search_absences(type);
        if (incapacities) search_incapacities(type);
        if (vacations) not_paid.vacations += vacation_days_in(ctx, window, type);
        trace(" TipoDiasRest ", kinds, " Tipo de dia ", type, " Desde ", window.from, " Hasta ", window.to,
              " whrsAus$ ", not_paid.absences, " wDiaInc# ", not_paid.incapacities, " wDiaVac# ", not_paid.vacations);
    });

    if (rules_.spares_incapacities) {
        // The spared days come off once, after all day types are added up, and not once per type.
        // With topeInc 3, five days of incapacity leave 2 and two days leave 0; a negative setting
        // spares none.
        not_paid.incapacities = std::max(0, not_paid.incapacities - std::max(0, keys.whole("topeInc")));
        if (tracing()) trace(" topeInc ", keys.whole("topeInc"), " wDiaInc# ", not_paid.incapacities);
    }
}

void DayProration::search_absences(std::string_view type) {
    const bool shown = rules_.traces_rows_held && tracing();
    if (shown) trace(" Inicia O_RSTAUS Ausencias en memoria ", rows_of<ApeRow>(ctx).size(), " Tipo de dia ", type);
    // The search result is divided by the hours of a day and kept with its fraction, so 12 hours
    // at 8 a day add 1.5. Partial absences of several day types can thus add up to a whole day
    // before total() drops the rest.
    not_paid.absences += divide(vosk::o_rstaus(ctx, window.from, window.to, type), tnm.hrs_dia);
    if (shown) trace(" Fin O_RSTAUS whrsAus$ ", not_paid.absences);
}

void DayProration::search_incapacities(std::string_view type) {
    const bool shown = rules_.traces_rows_held && tracing();
    if (shown) trace(" Inicia O_RSTINC Incapacidades en memoria ", rows_of<IneRow>(ctx).size(), " Tipo de dia ", type);
    not_paid.incapacities += vosk::o_rstinc(ctx, window.from, window.to, type);
    if (shown) trace(" Fin O_RSTINC wDiaInc# ", not_paid.incapacities);
}

// A first liquidation also covers the days since the entry; a later entry leaves out the days before it.
void DayProration::start_search_at_entry() {
    const Day entry = emp.f_antiguedad;
    // Moving the start back to the entry makes the next test false, since the window then no
    // longer begins before the entry. Nothing is counted as before_entry in that case.
    if (never_liquidated(emp) && entry < glo.f_inicial) window.from = entry;
    // With a window from the 1st to the 30th and entry on the 10th, before_entry becomes 9 and the
    // search starts on the 10th. A repeated search of the same window finds from equal to entry
    // and leaves the 9 as it is. An entry after the window's end changes nothing.
    if (keys.text<3>("CtrolIng").is("", "S") && window.from < entry && entry <= window.to) {
        not_paid.before_entry = entry - window.from;
        window.from = entry;
        trace(" wDiaing# ", not_paid.before_entry);
    }
}

void DayProration::hallarord() {
    const auto method = keys.text<12>("TpOrdinario");
    if (tracing()) {
        trace("--- INICIAL DE HallarOrd TpOrdinario ", method, " QuitarSabados ", keys.text<4>("QuitarSabados"));
    }
    if (method.is("M")) {
        // A month of 240 hours at 8 a day gives 30 days, whatever the length of the period.
        ordinary_days = whole(divide(tnm.hors_por_mes, tnm.hrs_dia));
    } else if (method.is("", "P")) {
        ordinary_days = whole(tnm.dias_p);
    } else if (rules_.ordinary_days_by_type && method.is("DH", "DHM")) {
        ordinary_days = days_of_listed_types();
    } else if (rules_.ordinary_days_by_type && method.is("C")) {
        // A period of 15 days with two days off still to subtract gives 13.
        ordinary_days = whole(tnm.dias_p) - days_off_not_yet_subtracted();
    }
    trace("--- FINAL DE HallarOrd Dias Totales Ordinario ", ordinary_days);
}

// Goes through the days of the period, not the search window, so a widened search does not raise
// the number of days that a whole amount pays.
int DayProration::days_of_listed_types() const {
    constexpr int saturday = 6;
    const bool without_saturdays = keys.text<4>("QuitarSabados").is("S");
    int days = 0;
    DayTypes{*this}.for_each([&](std::string_view type) {
        for (const Day day : period_of(glo)) {
            // Saturdays are left out by weekday, whichever type the calendar gives them.
            if (vosk::o_tomtip(ctx, day).is(type) && !(without_saturdays && day.weekday() == saturday)) ++days;
        }
    });
    return days;
}

// The listed types other than "N" are days off. When the search subtracts everything (TipoDiasRest "T"), a day off that
// an absence, an incapacity or a vacation covers is already in its count.
int DayProration::days_off_not_yet_subtracted() const {
    const bool search_takes_all = keys.text<3>("TipoDiasRest").is("T");
    int days = 0;
    DayTypes{*this}.for_each([&](std::string_view type) {
        if (type == "N") return;
        const auto is_covered = [&](Day day) {
            // Each count is asked for this single day, and a sum other than zero means covered.
            // Absences are not converted to days here, so even a few hours of absence cover the
            // whole day.
            return vosk::o_rstaus(ctx, day, day, type) + vosk::o_rstinc(ctx, day, day, type)
                     + vacation_days_in(ctx, {day, day}, type)
                != 0;
        };
        for (const Day day : period_of(glo)) {
            // Coverage is looked up only under "T". Of three days off in a 15-day period, one of
            // them under incapacity, 2 are returned and hallarord gets 13; the third is subtracted
            // through not_paid, and counting it here too would take it off twice.
            if (vosk::o_tomtip(ctx, day).is(type) && !(search_takes_all && is_covered(day))) ++days;
        }
    });
    return days;
}

}  // namespace kavro::prorated

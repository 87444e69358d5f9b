// With several segments, days are counted on the day vector, which knows the days of all of them.

#include "restriction/call.hpp"

namespace kavro::restriction {

void Call::copy_day_vector() {
    ctx.vectorfecha = ctx.gloqvac.front().vectorfecha;
    if (!traces_days()) return;
    int number = 0;
    for (const DaySlot& slot : ctx.vectorfecha) {
        trace("    GLOQVAC:Fecha[VEFC#] ", slot.fecha, " GLOQVAC:Normal[VEFC#] ", slot.normal,
              " GLOQVAC:VACACIONES[VEFC#] ", slot.vacaciones, " VEFC# ", ++number);
    }
}

CountedDays Call::take_days(Slots slots, Span span, std::string_view trace_label) {
    CountedDays counted;
    int number = 0;
    for (DaySlot& slot : ctx.vectorfecha) {
        ++number;
        const bool wanted = slots == Slots::any || (slots == Slots::vacation ? slot.is_vacation() : slot.normal == "N");
        if (!slot.fecha || !wanted || !span.holds(slot.fecha)) continue;

        if (traces_days() && !trace_label.empty()) {
            trace(trace_label, slot.fecha, " VEFC_INI$ ", span.from, " VEFC_FIN$ ", span.to, " VEFC# ", number,
                  " GLO:W_VAC ", glo.w_vac);
        }
        ++counted.days;
        if (slot.fecha.day() == 31) ++counted.thirty_firsts;
        slot.fecha = {};
    }
    return counted;
}

}  // namespace kavro::restriction

// With several segments the call leaves the first one's day vector, which holds the days of all of them.

#include "restriction/call.hpp"
#include "shared/vacation.hpp"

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

}  // namespace kavro::restriction

// The window of an advance: the time after this period that a departure's pay has to cover.
#pragma once

#include "restriction/call.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::restriction {

// From the day after the period to the return.
inline Span window_to_return(const Globals& glo) { return {glo.f_final + 1, glo.f_reg_r}; }

// A window that starts or ends with the current period advances nothing.
inline bool is_to_advance(const Globals& glo, Span window) {
    return window.from != glo.f_inicial && window.to != glo.f_final;
}

// BUSCARCPR: the first period of the employee's calendar that ends on or after a day, or null.
const CprRow* buscarcpr(Context& ctx, Day day);

// CAMBIARFCH: moves the window's ends to the bounds of calendar periods. The period of the departure and that of the
// return each count whole when the vacation takes the greater part of it. An end beyond the calendar stays.
Span cambiarfch(Context& ctx, Span window);

// The same for RTPNN, which measures to the hundredth and leaves a departure before the period where it is.
Span cambiarfchpnn(const Call& call, Span window);
const CprRow* buscarcprpnn(const Call& call, Day day);

}  // namespace kavro::restriction

// The rows that define a pay period: its payroll, type, class and calendar entry.
#pragma once

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::run {

// Each is null when its table lacks it. What that means is the caller's to say.
struct PayrollRows {
    PayrollRows(Context& ctx, const PeriodKey& period);

    bool complete() const { return nom != nullptr && tnm != nullptr && cnm != nullptr && cpr != nullptr; }

    // Makes the type, the class and the calendar row current, with the benefits of the class. Without a type or a class
    // nothing can be valued, and the run stops; a missing calendar row is an empty one.
    void position(Context& ctx) const;

    // The same with the payroll's row; here the run stops for any of the four.
    void position_all(Context& ctx) const;

    PeriodKey key;
    const NomRow* nom;
    const TnmRow* tnm;
    const CnmRow* cnm;
    const CprRow* cpr;
};

}  // namespace kavro::run

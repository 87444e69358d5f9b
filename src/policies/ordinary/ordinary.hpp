// What the policies of ordinary pay share among themselves.
#pragma once

#include "shared/context.hpp"
#include "shared/keys.hpp"

namespace kavro::ordinary {

// Pays the period's ordinary hours at the salary.
void lq001(Context& ctx);

// Values the concept row's novelty hours and stores them. The basic pay hands its reported and excess hours over to it.
void lq002(Context& ctx);

// Pays a result's hours at the legal minimum wage, and the rest of its value under another concept.
class MinimumWageSplit {
public:
    enum class Rounding { none, units };

    // The keys are read here, so they also hold for what the policy goes on to post under other concepts.
    MinimumWageSplit(const Keys& keys, Rounding rounding);

    // Stores both parts of a result above the minimum, with `period_end` as the period's last day, and answers true;
    // the registers are left with the remainder and no hours. Otherwise storing the result is still up to the caller.
    bool pagarsmin(Context& ctx, const Tracer& trace, Day period_end) const;

    Text<4> pagar_smin;  // "S": split
    Text<4> cpto_rmin;   // concept of the remainder

private:
    Rounding rounding_;
};

}  // namespace kavro::ordinary

#pragma once

#include "shared/context.hpp"

namespace kavro::run {

// The policy that a concept's code named the last time it was handed over: the next employee's same concept most
// likely names it again.
struct ChosenPolicy {
    Text<5> code;
    void (*liquidate)(Context&) = nullptr;  // none for a code that names no policy
};

// CASE_: hands the current concept to the policy that it names. An unknown code leaves a trace line and no movement.
// The code is looked up only when it is not the one last chosen.
void case_(Context& ctx, ChosenPolicy& last);

}  // namespace kavro::run

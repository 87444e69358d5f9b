// The savings fund that is returned with a vacation, and its interest. These routines turn the concept row and the
// result registers into each movement, for good; the policy then stores it in its own way.
#pragma once

#include <optional>
#include <string_view>

#include "policies/vacation/service_days.hpp"

namespace kavro::vacation {

// All the employee's accounts under one savings concept, whatever their state.
struct SavingsFund {
    double balance = 0;
    Day first_deposit{};
    Text<12> account{};        // the last one, by class and deposit day
    Text<4> refund_concept{};  // of that account's class
};

// The fund, when there is one to refund. A refund that was reported as a novelty is not paid again: the message is
// recorded instead.
std::optional<SavingsFund> fund_to_refund(Context& ctx, std::string_view savings_concept, std::string_view if_reported);

void prepare_refund(Context& ctx, const SavingsFund& fund);

// The concept's factor is the yearly rate in percent, earned for 360 days at most. False when no interest is due.
bool prepare_interest(Context& ctx, const SavingsFund& fund, std::string_view interest_concept, Calendar calendar);

}  // namespace kavro::vacation

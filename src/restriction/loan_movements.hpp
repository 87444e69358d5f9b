// The loan that the current movement belongs to (glo.tbw), and what the period has already deducted for it.
#pragma once

#include <optional>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/loans.hpp"

namespace kavro::restriction {

struct Loan {
    MspRow msp;  // the loan
    CmpRow cmp;  // its class
};

std::optional<MspRow> current_loan(Context& ctx);

// None when either the loan or its class is missing.
std::optional<Loan> current_loan_with_class(Context& ctx);

struct LoanMovements {
    double sum = 0;
    double last = 0;  // the value of the one stored last
};

// RESTAROTRDED: the employee's movements of the period under a concept, for that loan.
LoanMovements restarotrded(Context& ctx, std::string_view concept_code);

}  // namespace kavro::restriction

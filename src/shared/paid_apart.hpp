// The novelties paid apart from the payroll (operation "5"). A run never pays them, but the withholding takes off
// what they withheld. When an employee's novelties of the period are read with those of his block, his paid-apart
// ones come with them and are kept for his liquidation, so that the withholding need not ask NVN for them again.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/blocks.hpp"
#include "shared/context.hpp"
#include "shared/tables/movements.hpp"

namespace kavro {

namespace cached {

struct PaidApart {
    bool known = false;
    Text<20> employee;
    PeriodKey period;  // glo's, in the employee's own payroll
    std::vector<NvnRow> rows;
};

}  // namespace cached

// Keeps them: all of the employee's paid-apart novelties of glo's period, as read with the others of the period.
inline void keep_paid_apart(Context& ctx, std::string_view employee, std::vector<NvnRow> rows) {
    // In the order of the table's key, as one would go through them by hand.
    std::ranges::sort(rows, {}, &NvnRow::cnsnvn);
    ctx.per_employee.get<cached::PaidApart>(ctx) = {true, employee, ctx.glo, std::move(rows)};
}

// The novelties were read alone, or not at all: only NVN knows the paid-apart ones.
inline void paid_apart_unknown(Context& ctx) { ctx.per_employee.forget<cached::PaidApart>(); }

// What the employee's novelties of the concept paid apart in the period of his payroll add up to, in the order of
// the table's key; none unless they were kept for that employee and period.
inline std::optional<double> paid_apart_total(Context& ctx, std::string_view employee, const PeriodKey& period,
                                              const Text<4>& concepto) {
    const auto& kept = ctx.per_employee.get<cached::PaidApart>(ctx);
    if (!kept.known || kept.employee != employee || !same_period(kept.period, period)) return std::nullopt;
    double total = 0;
    for (const NvnRow& nvn : kept.rows) {
        if (nvn.concepto == concepto) total += nvn.valor;
    }
    return total;
}

}  // namespace kavro

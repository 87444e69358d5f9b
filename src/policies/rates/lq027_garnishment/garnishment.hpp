// LQ027: garnishments. A novelty row names a court order (EBE) in its loan number, and gives the percentage or the
// instalment in its value. Each order is one movement.
#pragma once

#include <optional>
#include <string_view>

#include "policies/common/novelty_rows.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "shared/tables/loans.hpp"

KAVRO_KEYS_READ_HERE(lq027);

namespace kavro::rates {

class Garnishment final : public Policy {
public:
    using Policy::Policy;

    void run();

private:
    struct Order {
        EbeRow ebe{};        // empty when the novelty names none, or one that does not exist
        double base = 0;     // the earnings that it applies to, before the floor
        double maximum = 0;  // the most that it may ever take; 0 for no limit
        double taken = 0;    // what this liquidation of the employee has already deducted for it
    };

    // The orders and their bases.
    void buscaragrcpt(int reported_rows);
    void single_order(const NoveltyRow& row);
    void one_of_several_orders(NoveltyRows rows);
    Order tomarebe(const NoveltyRow& row) const;
    std::optional<EbeRow> order_named(const NoveltyRow& row) const;
    double ebeporcetdev(std::string_view grouping) const;
    void store();

    // A garnishment is owed on all that the person earns, under any of his employee codes.
    double in_period(std::string_view grouping) const;
    double earlier_in_month(std::string_view grouping) const;

    // The amount of an order. These work on glo.w_vlr_liq, which starts as the reported value.
    void liquidarebe(const Order& order);
    double protected_amount() const;
    double verpropor(double floor) const;
    void percentage_above_floor(const Order& order, double floor) const;
    double two_brackets(double base, double above_floor) const;
    void cuotafijamasvariable() const;
    void cap_all_garnishments(double others, double maximum) const;
    void devolucion();
    void limit_to_balance(const Order& order) const;

    Text<4> mnjnoemb_ = keys.text<4>("MnjNoEmb");  // how the protected amount is set
    int order_ = 0;                                // the order whose amount is about to be stored
    Text<4> refund_concept_{};                     // set while the result is a refund and no deduction
    bool month_settled_ = false;                   // a refund has settled the month's earlier deductions
};

}  // namespace kavro::rates

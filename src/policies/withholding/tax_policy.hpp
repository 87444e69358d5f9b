// What the withholding policies have in common: whom they tax, and what the concept's own novelties do.
#pragma once

#include "policies/policy.hpp"

namespace kavro::withholding {

class TaxPolicy : public Policy {
public:
    using Policy::Policy;

protected:
    // Starts the result from the reported withholding. True when there is one: the tax is then not computed.
    bool start_from_reported();
    bool is_reported() const { return reported_; }

    // Whether the alias rule and the period's conditioner let the tax be computed.
    bool is_due() const;

    // An informed value is a further withholding: it goes on top of the tax, once that is known.
    bool has_informed() const { return informed_value_ > 0; }
    void add_informed() const;

private:
    bool reported_ = false;
    double informed_value_ = 0;
    double informed_hours_ = 0;
};

}  // namespace kavro::withholding

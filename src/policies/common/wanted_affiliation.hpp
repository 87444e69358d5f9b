// The social-security affiliation that a concept asks for. The concept loop lets a contribution through only when the
// employee has it, and the contribution policies take its salary type, state and rates.
#pragma once

#include "shared/context.hpp"
#include "shared/keys.hpp"
#include "shared/queues.hpp"

namespace kavro {

class WantedAffiliation {
public:
    // The keys are read as wide as the affiliations that they are matched against, and wider than ESE's columns, so
    // that a key is matched whole: "EPS0012" names no entity "EPS001", which a cut to ESE's six characters would.
    using Entity = decltype(AffiliationRow::emp_ss);
    using Service = decltype(AffiliationRow::servicio);

    // Reads EssEpr, EssSrv and TpPlt.
    explicit WantedAffiliation(const Keys& keys);

    const Entity& essepr() const { return essepr_; }
    const Service& esssrv() const { return esssrv_; }
    const Text<1>& tpplt() const { return tpplt_; }

    bool names_entity() const { return !essepr_.blank(); }
    bool names_service() const { return !esssrv_.blank(); }

    // MATRICULA: the first of the employee's affiliations that fits, in any case; null when none does.
    const AffiliationRow* matricula(const Context& ctx) const;

    // Whether one of the employee's ESE rows fits exactly. The family fund has no such row.
    bool is_in_ese(Context& ctx) const;

private:
    Entity essepr_;   // entity
    Service esssrv_;  // service
    Text<1> tpplt_;   // "U": any entity of the service will do
};

}  // namespace kavro

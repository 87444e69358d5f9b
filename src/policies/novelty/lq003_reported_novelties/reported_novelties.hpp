// LQ003: pays a concept as it was reported: commissions, aids, loan instalments, savings.
//
// Each novelty row is a movement, unless the key LiqIndv gathers neighbours into groups. A group may lose the time that
// was not worked, be prorated by days, and be capped by what its loan, aid or bonus still allows.
#pragma once

#include <vector>

#include "policies/common/novelty_absences.hpp"
#include "policies/common/novelty_rows.hpp"
#include "policies/novelty/keys.hpp"
#include "policies/policy.hpp"

KAVRO_KEYS_READ_HERE(lq003);

namespace kavro::novelty::reported {

// Whether the key AUXILIO makes the concept an aid, whose reported value is that of a whole month or period.
bool is_aid(const Routine& policy);

// The part of that value which the employee's days earn. (aid_days.cpp)
double auxilio(const Routine& policy, double full_value);

// Holds the result to what the loan, savings account, aid or bonus named in glo.tbw allows. (balances.cpp)
void control_balance(const Routine& policy);

// A movement of the employee's period, whichever pass of the route stored it.
struct PeriodMovement {
    Text<4> concepto;   // concept
    Text<4> cpto_asoc;  // the concept that it was charged against
    Text<1> estado;     // "1": pending
    double valor = 0;   // value
};
std::vector<PeriodMovement> period_movements(Context& ctx);

// What a row may charge against its associated concept; 0 when that concept has nothing left. (associated_concepts.cpp)
double associated_value(const Routine& policy, const NoveltyRow& row);

class ReportedNovelties final : public Policy {
public:
    using Policy::Policy;

    void run(NoveltyRows rows);

private:
    // What the conditioner of an aid's class says. The numbers show in traces.
    enum class AidReview { undecided = 0, not_paid = 1, paid_unrestricted = 2 };

    // A group keeps the share `paid / full` of its value.
    struct PaidHours {
        double paid = 1;
        double full = 1;
    };

    // groups.cpp
    bool is_due() const;
    void liquida(NoveltyRows rows);
    void start_group(const NoveltyRow& first);
    void liquidate_group(NoveltyRows rows, const Text<20>& cost_centre);
    void valorize(NoveltyAmount& group);
    NoveltyAmount with_payment_factor(NoveltyAmount amount) const;
    void clt_si_paga();
    void conceptosasociados(NoveltyRows rows);

    // absences.cpp
    NoveltyAmount buscarausprd(NoveltyAmount amount);
    double hours_not_worked() const;
    double restartiempo(const Text<8>& tipaus) const;
    double pierdedias(double hours_off) const;
    VacationOn31st vacation_on_31st() const;

    // proration.cpp
    PaidHours verprop() const;
    void proporcional();

    // storing.cpp
    void store();
    bool may_be_stored();
    AidReview rev_cond();
    void distribuirint();
    void prorate_and_write();
    void buscar_lqd();
    void valoricebas(double hours);

    // These keys are the concept's own, and hold for its companion concept too.
    Text<4> proporcional_ = keys.text<4>("Proporcional");  // "S": prorate by days; "L": by a table of salary ranges
    Text<1> verausprd_ = keys.text<1>("VerAusPrd");        // where absences are looked for
    Text<4> tipcld_ = keys.text<4>("TipCld");              // calendar; "C" has months of 30 days
    bool deducts_absences_ = keys.text<1>("Pm1Ps1") == "R";
    bool prorates_split_period_ = keys.text<5>("PropDTRV").is("S");
    bool takes_settlement_base_ = keys.text<5>("BusqBase").is("S");

    double austotales_ = 0;                 // hours already deducted: one row of a concept bears them all
    bool charged_own_cost_centre_ = false;  // the proration moved the group's movement to the employee's cost centre
};

}  // namespace kavro::novelty::reported

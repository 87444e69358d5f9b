// Whether a concept is liquidated for the employee, and by which policy.
#pragma once

#include "policies/common/wanted_affiliation.hpp"
#include "run/keys.hpp"
#include "run/state.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {

// The keys of a concept that the loop obeys. They are the same for every employee, so they are read once a run.
class LoopKeys {
    Keys keys_;

    bool is_yes(Key key) const { return keys_.text<4>(key).is("S"); }

public:
    explicit LoopKeys(const Keys& of_concept) : keys_{of_concept} {}

    bool debug = keys_.whole("Debug") != 0;  // trace the concept

    // Which policy.
    bool liqnov = keys_.text<5>("Lqe:LiqNov") == "S";      // the system policy for a retired employee
    Text<8> politica = keys_.text<8>("Politica").upper();  // the policy of a "V" run
    bool forzanormal = is_yes("ForzaNormal");              // its own policy in a "D" run

    WantedAffiliation affiliation{keys_};  // the affiliation that it needs

    // In which runs it is paid.
    Text<5> pagvac = keys_.text<5>("PagVac");  // in a "P" run: "N" never, "I" as in a normal run
    bool npagcpton = is_yes("NPagCptoN");      // not in a normal run
    bool npagcptoa = is_yes("NPagCptoA");      // not to the retired in a "D" run
    bool npagcptod = is_yes("NPagCptoD");      // the same, when that run takes only the settlement's novelties
    bool npagcptov = is_yes("NPagCptoV");      // not in a "V" run
    int n_con_per = keys_.whole("N_Con_Per");  // its period conditioner in a "V" run
    bool solonvn = is_yes("SoloNVN");          // only when it was reported

    Text<4> solopag = keys_.text<4>("SoloPag");
    bool switched_off = is_yes("MnjSoloPag") && !solopag.is("S");  // not among the only concepts to pay
    Text<20> origen = keys_.text<20>("Origen");                    // "N": never liquidated
    bool novreporig = is_yes("LIQ:NOVREPORIG");                    // the trace says whether it then had novelties

    Text<20> validacptos = keys_.text<20>("ValidaCptos");  // paid only while this grouping holds nothing
    bool validaacum = is_yes("ValidaAcum");                // what the month has already paid counts too

    // Handed to the policy in the concept row.
    int promprorrateo = keys_.whole("PROMPRORRATEO");  // prorate its averages
    Text<8> redondeo = keys_.text<8>("REDONDEO");      // its rounding code
};

class ConceptFilters : public Step {
public:
    using Step::Step;

    // Settles the policy and the rounding of the current concept row. False when the concept is skipped.
    bool admit(const LoopKeys& key);

private:
    bool passes_retirement();
    void choose_policy(const LoopKeys& key);
    void choose_special_run_policy(const LoopKeys& key);
    void choose_settlement_policy(const LoopKeys& key);
    bool has_novelties_if_needed() const;
    bool has_affiliation_if_needed(const LoopKeys& key);
    bool is_paid_in_run(const LoopKeys& key);
    bool is_paid_as_reported_value(const LoopKeys& key);
    bool is_paid_in_normal_run(const LoopKeys& key);
    bool passes_origin(const LoopKeys& key) const;
    void set_rounding(const LoopKeys& key);
    bool is_already_paid(const LoopKeys& key);

    // Tells, when the concept is traced, why it is passed over for the employee; always false.
    template <class... Reason>
    bool passed_over(const Reason&... reason) const {
        trace(" Concepto ", tbc.concepto, " No liquidado por ", reason...);
        return false;
    }

    Text<5> polperiodo_;  // the concept's own policy, before anything replaces it
};

}  // namespace kavro::run

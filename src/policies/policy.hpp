// The frame that every policy runs in: the reported-novelty rule, the period conditioner and the storing step.
//
// A policy object lives for one concept of one employee. What it leaves behind is its movements and the registers.
#pragma once

#include <string_view>

#include "shared/routine.hpp"

namespace kavro {

// How the key RestVac lets a concept through when its period conditioner fails. Blank and "N" never do, and a code
// that the filter does not know always does.
enum class VacationFilter {
    standard,    // "I": only for an employee who leaves in the period; "E": only for one away the whole period
    short_form,  // "I": only for an employee away the whole period
    none         // nothing does: the conditioner alone decides
};

// How a policy's conditioner step tests and what it traces when the concept is not liquidated.
struct ConditionerStep {
    VacationFilter filter = VacationFilter::standard;
    bool names_concept = false;                                    // the line starts with the concept's code
    std::string_view refusal = "No Liquidado por Condicionador ";  // the line's text, before N_Con_Per
};

class Policy : public Routine {
public:
    // Tracing starts as the concept's key Debug says.
    explicit Policy(Context& context);

    // Starts the result from the informed value and adds the reported one. True when the concept was reported: it is
    // then not computed, and neither its conditioner nor Npag applies.
    bool start_from_novelties();

    // Whether the key Npag switches the concept off.
    bool npag() const;

    // For a policy that looks at its conditioner only on request: the key ManejConPer is "R", or it is "S" and the
    // concept loop has not waived the test.
    bool is_conditioned_on_request() const;

    // Whether the period's conditioner, or failing that the vacation filter, lets the concept be liquidated.
    bool vercondicionador(VacationFilter filter = VacationFilter::standard) const;

    // The conditioner step: vercondicionador, and a trace line that says why when the concept is not liquidated.
    bool passes_conditioner(const ConditionerStep& step = {}) const;

    // The second half of that test, for a policy that has steps of its own around it: whether RestVac saves a concept
    // whose conditioner has failed.
    bool saved_by_restvac(VacationFilter filter = VacationFilter::standard) const;

    // The vacation filter, on the current vacation state.
    bool vervacaciones(VacationFilter filter = VacationFilter::standard) const;

    // Whether the vacation, or any one of several segments, passes a test of the current vacation state. Every segment
    // is visited, so the leave and return days are left at the last one's.
    template <class Test>
    bool any_segment(Test passes) const {
        if (glo.w_vac != VacationState::several) return passes();
        bool any = false;
        for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) any = passes() || any;
        return any;
    }

    // Whether the result has to go through the concept's restriction.
    bool is_restricted() const { return glo.w_vac != VacationState::none && !tbc.pol_restric.blank(); }

    // Applies the restriction, if any, which may change the result. False when it forbids storing.
    bool passes_restriction() const;

    // The storing step: the restriction, then the movement writer. It stores whatever value it is given.
    void mvtliq() const;

    // Stores a movement under another concept, with no restriction, and leaves the concept row and the result as they
    // were.
    void post(std::string_view code, std::string_view type, double value, double hours) const;

    int n_con_per;    // number of the period conditioner; 0 for none
    Text<1> restvac;  // see VacationFilter
};

// A reported concept is paid as reported, any other is computed, and a result above 0 is stored.
class StandardPolicy : public Policy {
public:
    using Policy::Policy;

    void run();

protected:
    ~StandardPolicy() = default;

    // Computes the concept into glo.w_vlr_liq and glo.w_hrs_liq, which start at the informed value.
    virtual void liquidar() = 0;

    // A policy with an extended storing step replaces this.
    virtual void store() { mvtliq(); }
};

}  // namespace kavro

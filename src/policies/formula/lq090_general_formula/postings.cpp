// Amounts that go to another concept than the formula's own.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::formula {

// The key's own name travels with the concept that it holds, so that report_missing can say which
// key is undefined. The type starts as that of the concept in hand.
Target Formula::target(Key code) const { return {code.name(), keys.text<4>(code), tbc.tipo}; }

Target Formula::target(Key code, Key type) const {
    Target other = target(code);
    if (const auto given = keys.text<1>(type); !given.blank()) other.type = given;
    return other;
}

Target Formula::refund_target(Key code) const {
    Target refund = target(code);
    // Any type other than earning turns into earning, not just deduction.
    refund.type = tbc.tipo == earning ? deduction : earning;
    return refund;
}

bool Formula::switch_to(const Target& other) const {
    if (other.code.blank()) return false;
    // Traced before the assignments, while tbc still holds the concept being left.
    trace(" Concepto ", tbc.concepto, " pasa a ", other.code, " Tipo ", other.type);
    tbc.concepto = other.code;
    tbc.tipo = other.type;
    return true;
}

// The registers are cleared even when the target is blank, so an amount without a concept is
// reported and not left to the current one.
void Formula::post_to(const Target& other, double amount) const {
    glo.w_vlr_liq = 0;
    glo.w_hrs_liq = 0;
    if (other.code.blank()) return report_missing(other, amount);
    post(other.code, other.type, amount, 0);
}

void Formula::report_missing(const Target& other, double amount) const {
    trace_always(" No liquidado por ", other.key, " sin definir, Concepto ", tbc.concepto, " Empleado ", emp.empleado,
                 " Valor ", amount);
}

// The sign flips only if CptDev names a concept: a balance of -500 becomes 500 under it, with the
// opposite type. Otherwise the balance and the concept stay as they were.
double Formula::as_refund(double balance) const { return switch_to(refund_target("CptDev")) ? -balance : balance; }

}  // namespace kavro::formula

// Pay that is not salary contributes in as far as it exceeds a share of all pay, by law 40 %.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/salary.hpp"

namespace kavro::social_security {
namespace {

struct NonSalaryPay : Step {
    void add_excess(const Text<4>& agrup_cpt_ns) const {
        const double basensal = month_total(agrup_cpt_ns) + tikets();
        double basensalf = std::max(tipprocns == "P" ? allowed_part(basensal) : excess(basensal), 0.0);
        if (!nssinfacpres.is_exactly("S", "I")) basensalf = reduced(basensalf);
        trace(" LOC:BASESAL ", sheet.basesal, " LOC:BASENSAL ", basensal, " LOC:BASENSALF ", basensalf);

        add_to_bases(basensalf);
        tbc.factor = basensalf;  // there until the movement is stored
    }

    // PorcNS is in hundredths of a percent.
    double allowed_part(double pay) const { return pay * positive_or(keys.number("PorcNS"), 4'000) / 10'000; }

    double excess(double non_salary) const {
        const double topensal = allowed_part(salary() + non_salary);
        if (has_integral_salary(ctx) && nssinfacpres == "I") non_salary += std::max(base_nsalint(), 0.0);
        return non_salary - topensal;
    }

    double salary() const {
        if (tipprocns == "S") return reduced(sheet.basesal);
        return has_integral_salary(ctx) && nssinfacpres == "T" ? grossed_up(sheet.basesal, sheet.vlr_1) : sheet.basesal;
    }

    // Food tickets above their allowance.
    double tikets() const {
        const double tickets = month_total(keys.grouping("Agrup_Cpt_TIK"), glo.f_inicial);
        return std::max(tickets - positive_or(keys.number("TopeTik"), 0), 0.0);
    }

    // The part of an integral salary that is not salary.
    double base_nsalint() const {
        const auto tipbaseint = keys.text<5>("TipBaseInt");
        if (tipbaseint.is("H")) {
            fact = vosk::o_factor(ctx);  // the cap and the floor then go without the template's factor too
            return basic_pay(wdiames) * sheet.vlr_1 / 100;
        }
        if (tipbaseint.is("D")) return sheet.basesal * sheet.vlr_1 / 100;
        return month_total(keys.grouping("Agrup_Cpt_NS_INT"));
    }

    const Text<5> tipprocns = keys.text<5>("TipProcNS");        // "P": a flat share; "S": against the reduced salary
    const Text<5> nssinfacpres = keys.text<5>("NSSinFacPres");  // treatment of an integral salary
};

}  // namespace

void basenosalar(const Step& step) {
    const Text<4> agrup_cpt_ns = step.keys.grouping("Agrup_Cpt_NS");
    if (!agrup_cpt_ns.blank()) NonSalaryPay{step}.add_excess(agrup_cpt_ns);
}

}  // namespace kavro::social_security

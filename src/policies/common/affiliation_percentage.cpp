/*
 * Turns the concept's TpPorc code into a rate: a percentage from its own keys, one looked up from
 * the affiliations, or 1 when the code asks for neither.
 */
#include "policies/common/affiliation_percentage.hpp"

#include "policies/common/keys.hpp"
#include "shared/keys.hpp"
#include "vosk/salary.hpp"

KAVRO_KEYS_READ_HERE(affiliation_percentage);

namespace kavro {

double verporcentje(Context& ctx, const Tracer& trace) {
    const Keys keys{ctx};
    const auto source = keys.text<4>("TpPorc").upper();

    double rate = 1;
    if (source == "V") {
        // A PorcSS of 4 gives 0.04.
        rate = keys.number("PorcSS") / 100;
    } else if (source.is("R", "S")) {
        rate = vosk::o_pctjess(ctx, source);
    } else if (source.is("ESE", "P")) {
        rate = vosk::o_pctjess(ctx, "");
    }
    trace(" TpPorc ", source, " Porctje$ ", rate);
    return rate;
}

}  // namespace kavro

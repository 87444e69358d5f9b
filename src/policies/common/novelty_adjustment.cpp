/*
 * Looks up the grouping code in the concept's key and returns what o_basenv gives for it.
 */
#include "policies/common/novelty_adjustment.hpp"

#include "policies/common/keys.hpp"
#include "shared/keys.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(novelty_adjustment);

namespace kavro {

double verajustesnvn(Context& ctx) { return vosk::o_basenv(ctx, Keys{ctx}.text<20>("AgrNvnAj")); }

}  // namespace kavro

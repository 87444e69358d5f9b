#include "policies/common/novelty_adjustment.hpp"

#include "shared/keys.hpp"
#include "vosk/totals.hpp"

namespace kavro {

double verajustesnvn(Context& ctx) { return vosk::o_basenv(ctx, Keys{ctx}.text<20>("AgrNvnAj")); }

}  // namespace kavro

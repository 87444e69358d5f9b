#include "restriction/restriction.hpp"
#include "shared/dialogs.hpp"

namespace kavro::restriction {

void rcall(Context& ctx) {
    stop_box(joined("concept ", ctx.tbc.concepto, " needs a vacation restriction, which this version cannot apply"));
}

}  // namespace kavro::restriction

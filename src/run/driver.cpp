#include "run/driver.hpp"

#include "shared/dialogs.hpp"

namespace kavro::run {

void drive(Context& /*ctx*/, std::string_view /*selection*/, SelectionFilters& /*filters*/) {
    stop_box("this version cannot liquidate a period");
}

}  // namespace kavro::run

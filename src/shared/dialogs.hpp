// The boxes that the engine shows. The web host has nobody to show them to, so none shows there.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro {

bool is_web_host(const Context& ctx);

// A message box that informs; under the web host its text is a trace line instead. The run goes on.
void notice(Context& ctx, std::string_view text, std::string_view caption = {});

// A stop box: the run fails with this text and is rolled back. A failed statement needs no call: it throws itself.
[[noreturn]] void stop_box(std::string_view text);

}  // namespace kavro

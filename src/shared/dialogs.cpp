#include "shared/dialogs.hpp"

#include "runtime/failure.hpp"

namespace kavro {

// The web host is known by its program's name, and a host of today may say so plainly.
bool is_web_host(const Context& ctx) { return ctx.glo.proceso_web.is("Kelbix.exe") || ctx.glo.asks_nothing == "1"; }

void notice(Context& ctx, std::string_view text, std::string_view caption) {
    if (is_web_host(ctx)) {
        ctx.trace.write({text});
    } else {
        ctx.host.notify(caption, text);
    }
}

// The box itself is shown where the run ends, once it has been rolled back and holds no lock.
void stop_box(std::string_view text) { throw Failure{std::string{text}}; }

}  // namespace kavro

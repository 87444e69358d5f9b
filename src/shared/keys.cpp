#include "shared/keys.hpp"

namespace kavro {

const Setting& Keys::setting(Key key) const {
    return ctx_->parameters.of_concept(concept_ ? *concept_ : ctx_->tbc.concepto, qualifier_, key);
}

std::string_view leervsv(const Context& ctx, Key key, std::string_view fallback) {
    const Setting* setting = ctx.parameters.of_system(key);
    return setting != nullptr ? setting->text : fallback;
}

double leervsv_number(const Context& ctx, Key key, double fallback) {
    const Setting* setting = ctx.parameters.of_system(key);
    return setting != nullptr ? setting->number : fallback;
}

}  // namespace kavro

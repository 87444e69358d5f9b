#include "run/settings.hpp"

namespace kavro::run {

std::string_view Settings::of_payroll(PayrollKeyPrefix prefix, std::string_view fallback) const {
    return text(Key::named(joined(prefix.name, ctx_->glo.tipo_nom, ctx_->glo.clase_nom)), fallback);
}

void Settings::publish(RunVariables& variables) const {
    variables.vac31 = text("VAC:DIA31");
    variables.verificavac = text("Liq:VerificaVac");
    variables.cpagpervac = text("liq:CPagPerVAC", "N");
}

}  // namespace kavro::run

/*
 * Gives the labour and union views of a concept's keys and reads the system parameters, noting in
 * the run's report a number that cannot be read.
 */
#include "shared/keys.hpp"

#include "shared/tables/employees.hpp"

namespace kavro {

Keys Keys::by_labour_relation() const { return by("RL", ctx_->emp.rel_laboral); }

Keys Keys::by_union_relation() const { return by("RS", ctx_->emp.rel_sindical); }

void Keys::tell_unreadable(Key key, const Setting& setting) const {
    ctx_->report.note_unreadable(trimmed(concept_ ? concept_->view() : ctx_->tbc.concepto.view()), key.name(),
                                 trimmed(setting.text));
}

std::string_view leervsv(const Context& ctx, SystemKey key, std::string_view fallback) {
    const Setting* setting = ctx.parameters.of_system(key);
    // A row with a blank text still wins: the fallback stands in only for a missing row.
    return setting != nullptr ? setting->text : fallback;
}

double leervsv_number(Context& ctx, SystemKey key, double fallback) {
    const Setting* setting = ctx.parameters.of_system(key);
    if (setting == nullptr) return fallback;
    if (!setting->is_number) [[unlikely]]
        ctx.report.note_unreadable({}, key.name(), trimmed(setting->text));
    return setting->number;
}

}  // namespace kavro

// Reading the settings: a concept's keys (VOSK's VARCPTGEN and O_VARCPT) and the system parameters (its LEERVSV).
#pragma once

#include <optional>
#include <string_view>

#include "runtime/number.hpp"
#include "shared/context.hpp"

namespace kavro {

// The keys of whatever code the concept row holds at the moment of the read. One that is not set is blank, or 0.
//
//     keys.text<1>("Npag").is("S")      keys.number("Vlr_1")      keys.by_union_relation().whole("Dias_Pag")
class Keys {
public:
    explicit Keys(Context& ctx) : ctx_{&ctx} {}

    template <std::size_t Width>
    Text<Width> text(Key key) const {
        return setting(key).text;
    }
    Text<4> grouping(Key key) const { return text<4>(key); }
    double number(Key key) const { return readable(key).number; }
    int whole(Key key) const { return readable(key).whole; }

    // The value uncut; it holds for the run.
    std::string_view raw(Key key) const { return setting(key).text; }

    // The keys of another concept.
    Keys of(std::string_view concept_code) const {
        Keys other = *this;
        other.concept_ = concept_code;
        return other;
    }

    // The values set for one relation or payroll. The plain value is no fall-back.
    Keys by(std::string_view kind, std::string_view qualifier) const {
        Keys other = *this;
        other.qualifier_ = {kind, qualifier};
        return other;
    }
    Keys by_labour_relation() const;  // the employee's
    Keys by_union_relation() const;

private:
    const Setting& setting(Key key) const;
    // The setting of a key read as a number: the run's report hears of one that spells none.
    const Setting& readable(Key key) const {
        const Setting& found = setting(key);
        if (!found.is_number) [[unlikely]]
            tell_unreadable(key, found);
        return found;
    }
    // The run's report hears of a number that cannot be read, which counts as 0.
    [[gnu::cold]] void tell_unreadable(Key key, const Setting& setting) const;

    Context* ctx_;
    std::optional<Text<4>> concept_;
    Qualifier qualifier_;
};

// Inline, for the rules read some hundreds of keys an employee: most are not set, which the concept's filter tells
// at once.
inline const Setting& Keys::setting(Key key) const {
    return ctx_->parameters.of_concept(concept_ ? *concept_ : ctx_->tbc.concepto, qualifier_, key);
}

// A system parameter, or the default when it has no row. The text holds for the run; assign it to a Text to cut it.
std::string_view leervsv(const Context& ctx, SystemKey key, std::string_view fallback = {});
// A number that the parameter's text does not spell is 0, and the run's report tells it.
double leervsv_number(Context& ctx, SystemKey key, double fallback = 0);

}  // namespace kavro

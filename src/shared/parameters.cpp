#include "shared/parameters.hpp"

#include <bit>

#include "runtime/sql/database.hpp"

namespace kavro {
namespace {

std::uint64_t hash_of(std::string_view owner, Key key) {
    std::uint64_t hash = key.hash();
    for (const char byte : owner) hash = 31 * hash + static_cast<unsigned char>(byte);
    return (hash * 0x9e3779b97f4a7c15) >> 20U;
}

// "No", "Ag" and blank are one kind, whose qualifier does not count.
Qualifier normalised(Qualifier qualifier) {
    const std::string_view kind = trimmed(qualifier.kind);
    if (kind.empty() || equal_ignoring_case(kind, "No") || equal_ignoring_case(kind, "Ag")) return {};
    return {kind, trimmed(qualifier.value)};
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a == b || equal_ignoring_case(a, b));
}

}  // namespace

void Parameters::load(Database& db) {
    system_ = {};
    for (const auto& [name, text] :
         db.query<Text<60>, Text<255>>("SELECT CLAVE, VALOR FROM VSV ORDER BY CLAVE, VALOR")) {
        Entry& entry = system_.entries.emplace_back();
        entry.name = name.view();
        entry.text = text.view();
    }
    system_.index();

    concepts_ = {};
    for (const auto& [code, kind, value, name, text] : db.query<Code<4>, Text<2>, Text<20>, Text<20>, Text<20>>(
             "SELECT CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO FROM CVR"
             " ORDER BY CONCEPTO, VARIABLE_, RELACION, ARGUMENTO, DATO")) {
        const Qualifier qualifier = normalised({kind, value});
        Entry& entry = concepts_.entries.emplace_back();
        entry.owner = code.view();
        entry.name = name.stored();
        entry.kind = qualifier.kind;
        entry.qualifier = qualifier.value;
        entry.text = text.view();
    }
    concepts_.index();
}

const Setting* Parameters::of_system(Key key) const { return system_.find({}, {}, key); }

const Setting& Parameters::of_concept(std::string_view concept_code, Qualifier qualifier, Key key) const {
    static constexpr Setting blank;
    const Setting* found = concepts_.find(trimmed(concept_code), normalised(qualifier), key);
    return found != nullptr ? *found : blank;
}

void Parameters::Lookup::index() {
    // Most keys that a policy reads are not set, and a sparse table says so at the first slot.
    slots.assign(std::bit_ceil(8 * entries.size() + 1), nullptr);
    for (Entry& entry : entries) {
        const std::optional<double> number = number_in(entry.text);
        entry.setting = {entry.text, number.value_or(0), number.has_value()};
        entry.hash = hash_of(entry.owner, Key::named(entry.name));
        std::uint64_t at = entry.hash;
        while (slots[at & (slots.size() - 1)] != nullptr) ++at;
        slots[at & (slots.size() - 1)] = &entry;
    }
}

const Setting* Parameters::Lookup::find(std::string_view owner, Qualifier qualifier, Key key) const {
    const std::uint64_t hash = hash_of(owner, key);
    for (std::uint64_t at = hash; const Entry* entry = slots[at & (slots.size() - 1)]; ++at) {
        if (entry->hash == hash && entry->owner == owner && entry->kind == qualifier.kind
            && entry->qualifier == qualifier.value && same_name(entry->name, key.name())) {
            return &entry->setting;
        }
    }
    return nullptr;
}

}  // namespace kavro

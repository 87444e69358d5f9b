#include "shared/parameters.hpp"

#include <algorithm>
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

bool is_among(std::string_view name, std::span<const std::uint64_t> declared) {
    return std::ranges::find(declared, Key::named(name).hash()) != declared.end();
}

// The edits that turn one name into the other, case aside: a letter added, dropped or changed.
std::size_t edits_between(std::string_view from, std::string_view to) {
    const std::string a = upper(from);
    const std::string b = upper(to);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t at = 0; at <= b.size(); ++at) row[at] = at;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

void add_unread(std::vector<std::string_view>& unread, std::string_view name) {
    if (std::ranges::none_of(unread, [&](std::string_view kept) { return same_name(kept, name); }))
        unread.push_back(name);
}

std::string_view nearest_among(std::string_view name, std::span<const std::string_view> declared_names) {
    const std::size_t most_edits = std::min<std::size_t>(2, (name.size() + 2) / 3);
    std::string_view nearest;
    std::size_t fewest = most_edits + 1;
    for (const std::string_view declared : declared_names) {
        const std::size_t length_apart =
            std::max(declared.size(), name.size()) - std::min(declared.size(), name.size());
        if (length_apart >= fewest) continue;
        if (const std::size_t edits = edits_between(name, declared); edits < fewest) {
            fewest = edits;
            nearest = declared;
        }
    }
    return nearest;
}

}  // namespace

bool is_declared_concept_key(std::string_view name) { return is_among(name, key_hashes::declared); }

bool is_declared_system_key(std::string_view name) {
    return is_among(name, key_hashes::system)
        || std::ranges::any_of(payroll_key_prefixes, [&](std::string_view prefix) {
               return name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix);
           });
}

std::string_view nearest_declared_key(std::string_view name) { return nearest_among(name, declared_key_names); }

std::string_view nearest_declared_system_key(std::string_view name) {
    return nearest_among(name, declared_system_key_names);
}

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

const Setting* Parameters::of_system(SystemKey key) const { return system_.find({}, {}, key); }

const Setting& Parameters::of_concept(std::string_view concept_code, Qualifier qualifier, Key key) const {
    static constexpr Setting blank;
    const Setting* found = concepts_.find(trimmed(concept_code), normalised(qualifier), key);
    return found != nullptr ? *found : blank;
}

std::vector<std::string_view> Parameters::unread_system_keys() const {
    std::vector<std::string_view> unread;
    for (const Entry& entry : system_.entries) {
        if (!is_declared_system_key(entry.name)) add_unread(unread, entry.name);
    }
    return unread;
}

std::vector<std::string_view> Parameters::unread_keys_of(std::string_view concept_code) const {
    std::vector<std::string_view> unread;
    const std::string_view owner = trimmed(concept_code);
    for (const Entry& entry : concepts_.entries) {
        if (entry.owner == owner && !is_declared_concept_key(entry.name)) add_unread(unread, entry.name);
    }
    return unread;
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

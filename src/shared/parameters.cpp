/*
 * Reads the VSV and CVR tables into memory and indexes them by hash, so that a later read needs no
 * query. System parameters share one table; concept keys are grouped by concept, and a read goes
 * from the code to the concept's group, then by the key's name to a slot. The indexes point into
 * the entries, so load fills the entries before it builds the indexes, and settings handed out
 * earlier do not outlive a new load. The other functions compare names with the declared ones, to
 * list those that no rule reads and to find a near spelling.
 */
#include "shared/parameters.hpp"

#include <algorithm>
#include <bit>

#include "runtime/number.hpp"
#include "runtime/sql/database.hpp"

namespace kavro {
namespace {

std::uint64_t hash_of(std::string_view owner, Key key) {
    std::uint64_t hash = key.hash();
    for (const char byte : owner) hash = 31 * hash + static_cast<unsigned char>(byte);
    // The slot mask reads only the lowest bits. Multiplying and shifting brings better mixed bits
    // down to that place; the product's own lowest bits would depend on the hash's lowest bits
    // alone.
    return (hash * 0x9e3779b97f4a7c15) >> 20U;
}

// "No", "Ag" and blank are one kind, whose qualifier does not count.
Qualifier normalised(Qualifier qualifier) {
    const std::string_view kind = trimmed(qualifier.kind);
    const auto is = [&](char first, char second) {
        // Callers test the size first, so a shorter kind is never indexed. Setting the bit of ' '
        // turns 'N' (0x4E) into 'n' (0x6E).
        return (kind[0] | ' ') == first && (kind[1] | ' ') == second;  // letters in any case, as the kinds are
    };
    if (kind.empty() || (kind.size() == 2 && (is('n', 'o') || is('a', 'g')))) return {};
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
    // One row of the edit table is enough: until it is overwritten it holds the costs for one
    // letter of a fewer, and diagonal saves the cell just replaced. From "Trno" to "Turno" the
    // last cell is 1, for the added letter.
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

// The keys of a concept whose code has no number, by a search of the codes. It is kept out of the look-up by number,
// whose every call would otherwise pay for saving what the search needs.
template <class ByConcept>
[[gnu::cold, gnu::noinline]] auto found_by_text(const ByConcept& by_concept, std::string_view owner) {
    // This is a binary search, so the concepts must be in order of owner, as index_by_concept
    // leaves them.
    const auto found = std::ranges::lower_bound(by_concept, owner, {}, [](const auto& keys) { return keys.owner; });
    return found != by_concept.end() && found->owner == owner ? &*found : nullptr;
}

void add_unread(std::vector<std::string_view>& unread, std::string_view name) {
    if (std::ranges::none_of(unread, [&](std::string_view kept) { return same_name(kept, name); }))
        unread.push_back(name);
}

}  // namespace

std::string_view nearest_key_among(std::string_view name, std::span<const std::string_view> declared_names) {
    // The allowance grows with the name: none for an empty one, one edit for up to three letters,
    // two from four on.
    const std::size_t most_edits = std::min<std::size_t>(2, (name.size() + 2) / 3);
    std::string_view nearest;
    std::size_t fewest = most_edits + 1;
    for (const std::string_view declared : declared_names) {
        const std::size_t length_apart =
            std::max(declared.size(), name.size()) - std::min(declared.size(), name.size());
        // Names need at least as many edits as their lengths differ by, so this one cannot beat
        // the best so far. Among equally near names the first declared stays.
        if (length_apart >= fewest) continue;
        if (const std::size_t edits = edits_between(name, declared); edits < fewest) {
            fewest = edits;
            nearest = declared;
        }
    }
    return nearest;
}

bool is_declared_system_key(std::string_view name) {
    return is_among(name, key_hashes::system)
        || std::ranges::any_of(payroll_key_prefixes, [&](std::string_view prefix) {
               // The name must go on past the prefix: "Liq:CajaCFF0101" counts, the bare
               // "Liq:CajaCFF" does not count here.
               return name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix);
           });
}

std::string_view nearest_declared_system_key(std::string_view name) {
    return nearest_key_among(name, declared_system_key_names);
}

void Parameters::load(Database& db) {
    system_ = {};
    // Ordering by the value too settles which of several rows with the same name is found: the
    // first one indexed.
    for (const auto& [name, text] :
         db.query<Text<60>, Text<255>>("SELECT CLAVE, VALOR FROM VSV ORDER BY CLAVE, VALOR")) {
        Entry& entry = system_.entries.emplace_back();
        entry.name = name.view();
        entry.text = text.view();
    }
    system_.index();

    // Nothing points into the concepts' settings while they are read again, so a read that fails leaves none.
    by_concept_.clear();
    // One empty slot, not an empty table: keys_of masks with the size less one and stops only at
    // an empty slot.
    by_code_.assign(1, {});
    last_ = {};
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
    // Besides its slots, this fills each entry's setting, which found_among returns.
    concepts_.index();
    index_by_concept();
}

const Setting* Parameters::of_system(SystemKey key) const { return system_.find({}, {}, key); }

const Setting& Parameters::found_among(const ConceptKeys& keys, const Qualifier& qualifier, const Key& key,
                                       std::uint32_t hash) const {
    // The stored qualifiers were normalised at load, so the wanted one must be as well; a kind of
    // "NO" then finds the plain value.
    const Qualifier wanted = qualifier.kind.empty() ? Qualifier{} : normalised(qualifier);
    const std::size_t mask = keys.slots.size() - 1;
    // The probing ends because the table has over four times as many slots as entries. The same
    // name set for several relations shares one hash, so an equal hash with another qualifier must
    // not stop the search.
    for (std::size_t at = hash; keys.slots[at & mask].entry != 0; ++at) {
        const auto [slot_hash, index] = keys.slots[at & mask];
        if (slot_hash != hash) continue;
        const Entry& entry = *keys.entries[index - 1];
        if (entry.kind == wanted.kind && entry.qualifier == wanted.value && same_name(entry.name, key.name())) {
            return entry.setting;
        }
    }
    return blank_;
}

// A concept without keys is remembered too, as null, so that further reads of it skip the search.
void Parameters::remember_keys_of(const Text<4>& code) const { last_ = {code, keys_of(code.view())}; }

const Parameters::ConceptKeys* Parameters::keys_of(std::string_view owner) const {
    const std::optional<std::uint64_t> packed = packed_code(owner);
    if (!packed) [[unlikely]]
        return found_by_text(by_concept_, owner);
    const std::size_t mask = by_code_.size() - 1;
    for (std::size_t at = code_slot(*packed); by_code_[at & mask].keys != 0; ++at) {
        // Different codes can probe the same slots, so the whole packed code is compared. The
        // stored position counts from 1, hence the subtraction.
        if (by_code_[at & mask].code == *packed) return &by_concept_[by_code_[at & mask].keys - 1];
    }
    return nullptr;
}

std::size_t Parameters::code_slot(std::uint64_t code) { return (code * 0x9e3779b97f4a7c15) >> 32U; }

void Parameters::index_by_concept() {
    std::vector<const Entry*> entries;
    for (const Entry& entry : concepts_.entries) entries.push_back(&entry);
    // The query gives them by concept already; a stable sort keeps the first of equal entries first.
    std::ranges::stable_sort(entries, {}, [](const Entry* entry) { return std::string_view{entry->owner}; });
    for (auto first = entries.begin(); first != entries.end();) {
        const auto last =
            std::find_if(first, entries.end(), [&](const Entry* entry) { return entry->owner != (*first)->owner; });
        // The owner is a view of the first entry's string, and the group holds pointers to
        // entries, so the entries must not move from here on.
        ConceptKeys& keys = by_concept_.emplace_back(ConceptKeys{{}, (*first)->owner, {first, last}, {}});
        // Three entries give 4 * 3 + 1 = 13, rounded up to 16 slots. A power of two lets the mask
        // stand for a remainder.
        keys.slots.assign(std::bit_ceil(4 * keys.entries.size() + 1), {});
        const std::size_t mask = keys.slots.size() - 1;
        for (std::uint32_t index = 1; index <= keys.entries.size(); ++index) {
            const std::uint32_t hash = ConceptKeys::hash_of(Key::named(keys.entries[index - 1]->name));
            std::size_t at = hash;
            while (keys.slots[at & mask].entry != 0) ++at;
            keys.slots[at & mask] = {hash, index};
            // The hash's top 8 bits choose one of 256 bits: number 200 is bit 8 of word 3.
            const std::size_t bit = ConceptKeys::filter_bit(hash);
            keys.filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
        first = last;
    }
    index_by_code();
}

void Parameters::index_by_code() {
    by_code_.assign(std::bit_ceil(4 * by_concept_.size() + 1), {});
    const std::size_t mask = by_code_.size() - 1;
    for (std::uint32_t index = 1; index <= by_concept_.size(); ++index) {
        const std::optional<std::uint64_t> packed = packed_code(by_concept_[index - 1].owner);
        if (!packed) continue;  // looked up by its text
        std::size_t at = code_slot(*packed);
        while (by_code_[at & mask].keys != 0) ++at;
        by_code_[at & mask] = {*packed, index};
    }
    // The inline keys_of compares only the code's bytes with last_, so the blank code starts out
    // with its real keys; a null left here would hide settings stored under it. It comes last
    // because it may point into by_concept_, which must be complete.
    last_ = {{}, keys_of(std::string_view{})};
}

std::vector<std::string_view> Parameters::unread_system_keys() const {
    std::vector<std::string_view> unread;
    for (const Entry& entry : system_.entries) {
        if (!is_declared_system_key(entry.name)) add_unread(unread, entry.name);
    }
    return unread;
}

// The names are views of the entries and hold until the next load. Of spellings that differ only
// in case, the first is kept.
std::vector<std::string_view> Parameters::names_set_for(std::string_view concept_code) const {
    std::vector<std::string_view> names;
    if (const ConceptKeys* keys = keys_of(trimmed(concept_code)); keys != nullptr) {
        for (const Entry* entry : keys->entries) add_unread(names, entry->name);
    }
    return names;
}

void Parameters::Lookup::index() {
    // Most keys that a policy reads are not set, and a sparse table says so at the first slot.
    slots.assign(std::bit_ceil(8 * entries.size() + 1), nullptr);
    for (Entry& entry : entries) {
        const std::optional<double> number = number_in(entry.text);
        // The setting's text is a view of the entry's own string, so the entries may not grow or
        // move after this.
        entry.setting = {entry.text, number.value_or(0), whole(number.value_or(0)), number.has_value()};
        entry.hash = hash_of(entry.owner, Key::named(entry.name));
        std::uint64_t at = entry.hash;
        while (slots[at & (slots.size() - 1)] != nullptr) ++at;
        // Equal entries probe the same path, so the earlier one takes the nearer slot and find
        // meets it first.
        slots[at & (slots.size() - 1)] = &entry;
    }
}

const Setting* Parameters::Lookup::find(std::string_view owner, Qualifier qualifier, Key key) const {
    const std::uint64_t hash = hash_of(owner, key);
    for (std::uint64_t at = hash; const Entry* entry = slots[at & (slots.size() - 1)]; ++at) {
        // The qualifier is compared as given, without normalising; of_system passes a blank one
        // and a blank owner, as the system's entries have.
        if (entry->hash == hash && entry->owner == owner && entry->kind == qualifier.kind
            && entry->qualifier == qualifier.value && same_name(entry->name, key.name())) {
            return &entry->setting;
        }
    }
    return nullptr;
}

}  // namespace kavro

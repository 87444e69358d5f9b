// The system parameters (VSV) and the per-concept keys (CVR), read once a run. A read is a hash look-up.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.hpp"

namespace kavro {

class Database;

namespace {
// The concept keys that the code of this file may name: the list of the policy, the shared routine or the run that the
// file belongs to. A file that names a key says which, once, after its includes, and before any header of its own that
// names one: KAVRO_KEYS_READ_HERE(lq018) takes keys_read_by::lq018. Each file has its own, in this unnamed namespace;
// Key names it only in consteval code, which leaves nothing in an object file, so the files' lists never meet.
template <class = void>
consteval std::span<const std::uint64_t> keys_read_here();
}  // namespace

// The name of a concept's key or of a system parameter. Case does not count in it, and blanks do. A literal is hashed
// when it is compiled.
class Key {
public:
    // A concept's key written in the code must be one of the names that the file's own list declares (see
    // KAVRO_KEYS_READ_HERE), so that the run can tell a setting that the concept's policy never reads from one that it
    // reads on a path it did not take.
    template <class Here = void>
    consteval Key(const char* name) : Key{checked<Here>(name)} {}

    // A name put together at run time. The key borrows it.
    static constexpr Key named(std::string_view name) { return {name, hash_of(name)}; }

    constexpr std::string_view name() const { return name_; }
    constexpr std::uint64_t hash() const { return hash_; }

private:
    friend class SystemKey;
    friend struct SystemAndConceptKey;
    friend struct PayrollKeyPrefix;

    constexpr Key(std::string_view name, std::uint64_t hash) : name_{name}, hash_{hash} {}

    // The file's list is looked up only where a name is written, so that a header's reader does not fix it earlier.
    template <class Here>
    static consteval Key checked(const char* name) {
        const Key key{name, hash_of(name)};
        if (!is_declared(key.hash_, keys_read_here<Here>())) key_not_in_the_list_of_the_keys_read_here(name);
        return key;
    }

    static constexpr std::uint64_t hash_of(std::string_view name) {
        std::uint64_t hash = 0xcbf29ce484222325;
        char previous = '\0';
        for (const char byte : name) {
            hash = (hash ^ static_cast<unsigned char>(upper_byte(previous, byte))) * 0x100000001b3;
            previous = byte;
        }
        return hash;
    }

    static consteval bool is_declared(std::uint64_t hash, std::span<const std::uint64_t> declared) {
        for (const std::uint64_t known : declared) {
            if (known == hash) return true;
        }
        return false;
    }
    static consteval std::span<const std::uint64_t> system_key_hashes();
    static void key_not_in_the_list_of_the_keys_read_here(const char* name);  // never defined: a call fails to compile
    static void key_not_declared_in_system_key_names_inc(const char* name);   // likewise

    std::string_view name_;
    std::uint64_t hash_;
};

// The name of a system parameter, which must be one of shared/system_key_names.inc.
class SystemKey : public Key {
public:
    consteval SystemKey(const char* name) : Key{name, hash_of(name)} {
        if (!is_declared(hash(), system_key_hashes())) key_not_declared_in_system_key_names_inc(name);
    }

    // A name put together at run time. The key borrows it.
    static constexpr SystemKey named(std::string_view name) { return SystemKey{Key::named(name)}; }

private:
    explicit constexpr SystemKey(Key key) : Key{key} {}
};

// A name that a rule reads both as a system parameter and as a concept's key, and so declared in both lists.
struct SystemAndConceptKey {
    template <class Here = void>
    consteval SystemAndConceptKey(const char* name) : of_system{name}, of_concept{Key::checked<Here>(name)} {}
    SystemKey of_system;
    Key of_concept;
};

// The names of the concept keys that one policy reads, or one routine that several policies share, or the run for
// every concept. A policy's list joins its own names to the lists of the routines that it calls:
//
//     inline constexpr auto lq018 = joined_keys(policy, key_names("Rel_Laboral", "Turno"));
template <std::size_t Count>
using KeyNames = std::array<std::string_view, Count>;

template <class... Names>
consteval KeyNames<sizeof...(Names)> key_names(const Names&... names) {
    return {std::string_view{names}...};
}

template <std::size_t... Counts>
consteval KeyNames<(Counts + ... + 0)> joined_keys(const KeyNames<Counts>&... lists) {
    KeyNames<(Counts + ... + 0)> joined{};
    std::size_t at = 0;
    ((std::ranges::copy(lists, joined.begin() + static_cast<std::ptrdiff_t>(at)), at += Counts), ...);
    return joined;
}

template <std::size_t Count>
consteval std::array<std::uint64_t, Count> key_hashes_of(const KeyNames<Count>& names) {
    std::array<std::uint64_t, Count> hashes{};
    for (std::size_t at = 0; at < Count; ++at) hashes[at] = Key::named(names[at]).hash();
    return hashes;
}

// Every name that the engine reads a system parameter by.
inline constexpr std::string_view declared_system_key_names[] = {
#include "shared/system_key_names.inc"
};

// The system parameters whose names the run completes with the payroll's type and class ("Liq:CajaCFF0101").
inline constexpr std::string_view payroll_key_prefixes[] = {"Liq:CajaCFF"};

namespace key_hashes {
template <std::size_t Count>
consteval std::array<std::uint64_t, Count> of(const std::string_view (&names)[Count]) {
    std::array<std::uint64_t, Count> hashes{};
    for (std::size_t at = 0; at < Count; ++at) hashes[at] = Key::named(names[at]).hash();
    return hashes;
}
inline constexpr auto system = of(declared_system_key_names);
}  // namespace key_hashes

consteval std::span<const std::uint64_t> Key::system_key_hashes() { return key_hashes::system; }

// Whether a setting of that name is one that the engine can read as a system parameter; a payroll's own names count by
// their prefix.
bool is_declared_system_key(std::string_view name);

// The name among `names` nearest to one that no rule reads, as a misspelling is near; blank when none is.
std::string_view nearest_key_among(std::string_view name, std::span<const std::string_view> names);
std::string_view nearest_declared_system_key(std::string_view name);

// A payroll's own system parameter: the prefix that the run completes with the payroll's type and class.
struct PayrollKeyPrefix {
    consteval PayrollKeyPrefix(const char* prefix) : name{prefix} {
        for (const std::string_view declared : payroll_key_prefixes) {
            if (declared == name) return;
        }
        Key::key_not_declared_in_system_key_names_inc(prefix);
    }
    std::string_view name;
};

// Whom a key's value is for. A blank kind means everyone; "RL", "RS" and "NM" name a relation or a payroll.
struct Qualifier {
    std::string_view kind{};
    std::string_view value{};
};

// A value as it was written, and the number that it spells.
struct Setting {
    std::string_view text{};
    double number = 0;
    int whole = 0;          // the number truncated, as most keys that count days or name a conditioner are read
    bool is_number = true;  // false for a text that spells no number, such as "12,5", which reads as 0
};

class Parameters {
public:
    void load(Database& db);

    // Null when there is no row.
    const Setting* of_system(SystemKey key) const;

    // Blank and 0 when there is no row. The code is a concept row's, as it stands at the read.
    const Setting& of_concept(const Text<4>& concept_code, const Qualifier& qualifier, const Key& key) const;

    // The system's settings of a name that no rule reads, once for each name.
    std::vector<std::string_view> unread_system_keys() const;
    // The names that a concept's settings are under, once for each name.
    std::vector<std::string_view> names_set_for(std::string_view concept_code) const;

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::string owner;  // the concept
        std::string name;
        std::string kind;
        std::string qualifier;
        std::string text;
        Setting setting;
    };

    // Open addressing over entries that do not move once they are indexed. Of equal entries the first is found.
    struct Lookup {
        std::vector<Entry> entries;
        std::vector<const Entry*> slots{nullptr};

        void index();
        const Setting* find(std::string_view owner, Qualifier qualifier, Key key) const;
    };

    // The keys of one concept, resolved once a run. A read hashes only the key's name, and most keys that a policy
    // reads are not set, which the filter tells before the slots are touched.
    // Its slots are small, for they are read for every employee while the database's pages crowd them out.
    struct ConceptKeys {
        struct Slot {
            std::uint32_t hash = 0;   // of the key's name, its lower half
            std::uint32_t entry = 0;  // in the concept's entries, from 1; 0 is an empty slot
        };
        // A bit for each set key, chosen by its hash: a key whose bit is clear is not set. With the few keys that a
        // concept sets, few of the unset keys find their bit set and go on to the slots.
        std::array<std::uint64_t, 4> filter{};
        std::string_view owner;
        std::vector<const Entry*> entries;
        std::vector<Slot> slots;

        // What the slots and the filter know a key's name by.
        static std::uint32_t hash_of(Key key) {
            return static_cast<std::uint32_t>((key.hash() * 0x9e3779b97f4a7c15) >> 20U);
        }
        static std::size_t filter_bit(std::uint32_t hash) { return hash >> 24U; }
        bool may_hold(std::uint32_t hash) const {
            const std::size_t bit = filter_bit(hash);
            return (filter[bit / 64] >> (bit % 64) & 1U) != 0;
        }
    };
    void index_by_concept();
    void index_by_code();
    const ConceptKeys* keys_of(std::string_view owner) const;

    // Where a concept's keys are, by its code packed into a number (see packed_code): the rules go from one concept's
    // keys to another's all the time, and a code that sets none ends at the first empty slot, which a sparse table
    // makes the likely one.
    struct CodeSlot {
        std::uint64_t code = 0;
        std::uint32_t keys = 0;  // in by_concept_, from 1; 0 is an empty slot
    };
    static std::size_t code_slot(std::uint64_t code);

    // The concept whose keys were read last, and where they are: the rules read many keys of one concept before they
    // go on to another, and then its code need not be looked up again.
    struct LastConcept {
        Text<4> code;
        const ConceptKeys* keys = nullptr;  // none when the concept sets no key
    };
    const ConceptKeys* keys_of(const Text<4>& code) const {
        if (!code.holds_same_bytes(last_.code)) [[unlikely]]
            remember_keys_of(code);
        return last_.keys;
    }
    void remember_keys_of(const Text<4>& code) const;
    // The setting of a key that the concept's filter lets through; blank when it is not the key's.
    const Setting& found_among(const ConceptKeys& keys, const Qualifier& qualifier, const Key& key,
                               std::uint32_t hash) const;
    static constexpr Setting blank_{};

    Lookup system_;
    Lookup concepts_;
    std::vector<ConceptKeys> by_concept_;  // in order of the code
    std::vector<CodeSlot> by_code_{CodeSlot{}};
    mutable LastConcept last_;  // the blank code's until another concept's keys are read
};

// Most reads are of a key that the concept does not set, which the concept's filter tells at once, with no further
// call.
inline const Setting& Parameters::of_concept(const Text<4>& concept_code, const Qualifier& qualifier,
                                             const Key& key) const {
    const ConceptKeys* keys = keys_of(concept_code);
    const std::uint32_t hash = ConceptKeys::hash_of(key);
    if (keys == nullptr || !keys->may_hold(hash)) return blank_;
    return found_among(*keys, qualifier, key, hash);
}

}  // namespace kavro

// Says which list of key names the code of this file may name; see keys_read_here. At file scope, after the includes.
#define KAVRO_KEYS_READ_HERE(list)                                                          \
    namespace kavro {                                                                       \
    namespace {                                                                             \
    inline constexpr auto hashes_of_the_keys_read_here = key_hashes_of(keys_read_by::list); \
    template <class>                                                                        \
    consteval std::span<const std::uint64_t> keys_read_here() {                             \
        return hashes_of_the_keys_read_here;                                                \
    }                                                                                       \
    }                                                                                       \
    }                                                                                       \
    static_assert(true)

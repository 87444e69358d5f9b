// The system parameters (VSV) and the per-concept keys (CVR), read once a run. A read is a hash look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.hpp"

namespace kavro {

class Database;

// The name of a parameter or key. Case does not count in it, and blanks do. A literal is hashed when it is compiled.
class Key {
public:
    consteval Key(const char* name) : Key{name, hash_of(name)} {}

    // A name put together at run time. The key borrows it.
    static constexpr Key named(std::string_view name) { return {name, hash_of(name)}; }

    constexpr std::string_view name() const { return name_; }
    constexpr std::uint64_t hash() const { return hash_; }

private:
    constexpr Key(std::string_view name, std::uint64_t hash) : name_{name}, hash_{hash} {}

    static constexpr std::uint64_t hash_of(std::string_view name) {
        std::uint64_t hash = 0xcbf29ce484222325;
        char previous = '\0';
        for (const char byte : name) {
            hash = (hash ^ static_cast<unsigned char>(upper_byte(previous, byte))) * 0x100000001b3;
            previous = byte;
        }
        return hash;
    }

    std::string_view name_;
    std::uint64_t hash_;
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
    bool is_number = true;  // false for a text that spells no number, such as "12,5", which reads as 0
};

class Parameters {
public:
    void load(Database& db);

    // Null when there is no row.
    const Setting* of_system(Key key) const;

    // Blank and 0 when there is no row.
    const Setting& of_concept(std::string_view concept_code, Qualifier qualifier, Key key) const;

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

    Lookup system_;
    Lookup concepts_;
};

}  // namespace kavro

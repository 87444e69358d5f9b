/*
 * Answers which setting names are read by which policy, and suggests a near name for one that is
 * not read. A table built from the list of policies pairs each code with its key names, and the
 * free functions hand out views of those lists without copying them. KeyReaders merges lists into
 * one set of distinct names, while ConceptReaders gathers the few lists that matter to one concept
 * and falls back on KeyReaders when they are not enough.
 */
#include "run/policy_keys.hpp"

#include <algorithm>
#include <unordered_set>

#include "policies/formula/keys.hpp"
#include "policies/novelty/keys.hpp"
#include "policies/ordinary/keys.hpp"
#include "policies/prorated/keys.hpp"
#include "policies/rates/keys.hpp"
#include "policies/social_security/keys.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/withholding/keys.hpp"
#include "run/keys.hpp"
#include "runtime/pictures.hpp"
#include "runtime/text.hpp"
#include "shared/keys.hpp"
#include "shared/tables/system_record.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

// Names are compared as the readers compare them: in any case, blanks counting.
bool holds(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::any_of(
        names, [&](std::string_view held) { return held.size() == name.size() && equal_ignoring_case(held, name); });
}

// Each KAVRO_POLICY line of the included list becomes one entry: CODE turns into text, and
// function names the key list in the namespace keys_read_by. The family is not used here. A policy
// added to the list without a key list of that name does not compile.
constexpr PolicyKeys policies[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, keys_read_by::function},
#include "policies/policy_list.inc"
#undef KAVRO_POLICY
};

}  // namespace

std::span<const PolicyKeys> keys_by_policy() { return policies; }

std::span<const std::string_view> keys_read_by(std::string_view policy) {
    const std::string_view code = trimmed(policy);
    const auto found =
        std::ranges::find_if(policies, [&](const PolicyKeys& keys) { return equal_ignoring_case(keys.policy, code); });
    return found != std::end(policies) ? found->names : std::span<const std::string_view>{};
}

// Before "::" the compiler looks only for namespaces and types, so keys_read_by here is the
// namespace of key lists and not the function above.
std::span<const std::string_view> keys_read_by_the_frame() { return keys_read_by::policy; }

std::span<const std::string_view> keys_read_by_the_run() { return keys_read_by::the_run; }

std::span<const std::string_view> keys_read_of_other_concepts() { return keys_read_by::lq002_of_other_concepts; }

KeyReaders::KeyReaders() {
    std::unordered_set<std::uint64_t> held;  // the names' hashes, which compare as the names do
    const auto add = [&](std::span<const std::string_view> names) {
        for (const std::string_view name : names) {
            // Only the first spelling met is kept, so a name that several policies read appears
            // once, in the order in which the lists are added.
            if (held.insert(Key::named(name).hash()).second) every_name_.push_back(name);
        }
    };
    add(keys_read_by_the_run());
    add(keys_read_of_other_concepts());
    for (const PolicyKeys& keys : policies) add(keys.names);
}

bool KeyReaders::is_read_by_any(std::string_view name) const { return holds(every_name_, name); }

std::string KeyReaders::policies_reading(std::string_view name) const {
    constexpr std::size_t named_at_most = 3;
    std::vector<std::string_view> codes;
    for (const PolicyKeys& keys : policies) {
        if (holds(keys.names, name)) codes.push_back(keys.policy);
    }
    if (codes.empty()) return {};
    std::string text{codes[0]};
    // At most three codes are written out. With two the text is "A and B read it"; with five it is
    // "A, B, C and 2 other policies read it", because the " and " inside the loop is used only for
    // the very last code.
    const std::size_t named = std::min(codes.size(), named_at_most);
    for (std::size_t at = 1; at < named; ++at) text += joined(at + 1 == codes.size() ? " and " : ", ", codes[at]);
    if (codes.size() > named) text += joined(" and ", codes.size() - named, " other policies");
    return text + (codes.size() == 1 ? " reads it" : " read it");
}

std::string_view KeyReaders::nearest(std::string_view name) const { return nearest_key_among(name, every_name_); }

// Keeps a reference to every_reader, which must outlive this object. Whether the policy is known
// is judged from the policy argument alone, not from the lists added below.
ConceptReaders::ConceptReaders(Context& ctx, const KeyReaders& every_reader, std::string_view concept_code,
                               std::string_view policy)
    : every_reader_{every_reader}, of_known_policy_{!keys_read_by(policy).empty()} {
    lists_.push_back(keys_read_by(policy));
    lists_.push_back(keys_read_by(Keys{ctx}.of(concept_code).text<8>("Politica").upper().view()));
    lists_.push_back(keys_read_by(ctx.vsy.pol_03.view()));
    lists_.push_back(keys_read_by_the_run());
    lists_.push_back(keys_read_of_other_concepts());
}

std::string_view ConceptReaders::nearest(std::string_view name) const {
    std::vector<std::string_view> names;
    for (const std::span<const std::string_view> list : lists_) names.insert(names.end(), list.begin(), list.end());
    const std::string_view among_its_readers = nearest_key_among(name, names);
    // The concept's own readers come first, so a near name that has an effect on this concept wins
    // over a nearer one that only other policies read.
    return among_its_readers.empty() ? every_reader_.nearest(name) : among_its_readers;
}

bool ConceptReaders::reads(std::string_view name) const {
    // Without a key list for the policy, a name counts as read if any list in every_reader_ holds
    // it.
    if (!of_known_policy_) return every_reader_.is_read_by_any(name);
    return std::ranges::any_of(lists_, [&](std::span<const std::string_view> names) { return holds(names, name); });
}

}  // namespace kavro::run

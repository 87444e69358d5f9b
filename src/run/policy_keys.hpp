// Which concept keys each policy reads, for the run's report of settings that nothing reads and for the reference.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

namespace kavro::run {

struct PolicyKeys {
    std::string_view policy;                  // its code, as CPT.POL_PERIOD names it
    std::span<const std::string_view> names;  // its own keys and those of the routines that it calls
};

// Every policy's, in the order of the list of policies; RCALL's are the restrictions'.
std::span<const PolicyKeys> keys_by_policy();

// The keys of a policy; empty for a code that names none.
std::span<const std::string_view> keys_read_by(std::string_view policy);

// What the frame of every policy reads: its switches, its period conditioner and its restriction.
std::span<const std::string_view> keys_read_by_the_frame();

// What the run reads for every concept, whatever its policy.
std::span<const std::string_view> keys_read_by_the_run();

// What a policy reads of concepts other than its own, whatever their policy.
std::span<const std::string_view> keys_read_of_other_concepts();

// Who reads a name, of all the lists.
class KeyReaders {
public:
    KeyReaders();

    bool is_read_by_any(std::string_view name) const;
    // "LQ021 reads it", "LQ008, LQ021 and LQ067 read it", with a few codes at most; blank when no policy reads it.
    std::string policies_reading(std::string_view name) const;
    // The name that some list holds nearest to one that none does; blank when none is near.
    std::string_view nearest(std::string_view name) const;

private:
    std::vector<std::string_view> every_name_;
};

// What may read a concept's settings: the run, the concept's policy, the policy that its key Politica names for a run
// of reported values, and the system's (VSY.POL_03), which pays the concept in such runs and to the settled.
class ConceptReaders {
public:
    ConceptReaders(Context& ctx, const KeyReaders& every_reader, std::string_view concept_code,
                   std::string_view policy);

    bool reads(std::string_view name) const;
    // The name nearest to one that nothing reads: of those that the concept's readers read, else of all.
    std::string_view nearest(std::string_view name) const;

private:
    const KeyReaders& every_reader_;
    std::vector<std::span<const std::string_view>> lists_;
    bool of_known_policy_;  // a concept whose policy has no list is told only of names that nothing reads
};

}  // namespace kavro::run

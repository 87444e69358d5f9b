// Writes, at the end of each page of docs/policies, the concept keys that each of its policies reads, and at the end of
// docs/run.md those that the run reads for every concept, from the lists that the engine compiles, so that the pages
// cannot drift.
//
//     key_reference DOCS_DIR            rewrites the lists
//     key_reference DOCS_DIR --check    fails when a page's list is not what it would write

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run/policy_keys.hpp"
#include "runtime/text.hpp"

namespace {

namespace fs = std::filesystem;

struct PolicyFamily {
    std::string_view policy;
    std::string_view page;  // under docs/policies
};

constexpr PolicyFamily families[] = {
#define KAVRO_POLICY(CODE, family, function) {#CODE, #family},
#include "policies/policy_list.inc"
#undef KAVRO_POLICY
};

constexpr std::string_view heading = "## Keys read";
constexpr std::size_t width = 120;

std::string upper(std::string_view text) {
    std::string upper{text};
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool holds(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::any_of(names, [&](std::string_view held) { return upper(held) == upper(name); });
}

// In any case once, in the order of their upper-case spelling, but for those that `besides` holds.
std::vector<std::string_view> sorted_names(std::span<const std::string_view> names,
                                           std::span<const std::string_view> besides) {
    std::vector<std::string_view> sorted;
    for (const std::string_view name : names) {
        if (!holds(sorted, name) && !holds(besides, name)) sorted.push_back(name);
    }
    std::ranges::sort(sorted, [](std::string_view a, std::string_view b) { return upper(a) < upper(b); });
    return sorted;
}

// "- LQ018: `A`, `B`", wrapped with an indent.
std::string item(std::string_view label, std::span<const std::string_view> names,
                 std::span<const std::string_view> besides = {}) {
    std::string text = "- " + std::string{label} + ":";
    std::size_t line_start = 0;
    const std::vector<std::string_view> sorted = sorted_names(names, besides);
    for (std::size_t at = 0; const std::string_view name : sorted) {
        const std::string word = " `" + std::string{name} + "`" + (++at < sorted.size() ? "," : "");
        if (text.size() - line_start + word.size() > width) {
            line_start = text.size() + 1;
            text += "\n ";
        }
        text += word;
    }
    return text + "\n";
}

// The restrictions are part of every policy's frame: their page lists them whole, and the frame on no other line.
std::string restrictions_block() {
    return std::string{heading}
         + "\n\nThe concept keys that the restriction call and the restrictions read, for every policy that stores "
           "through them,\nbesides those that the run reads for every concept (docs/run.md).\n\n"
         + item("RCALL", kavro::run::keys_read_by("RCALL"));
}

std::string policies_block(std::string_view page) {
    if (page == "restriction") return restrictions_block();
    const std::span<const std::string_view> frame = kavro::run::keys_read_by_the_frame();
    std::string
        block = std::string{heading}
              + "\n\nThe concept keys that each policy reads, with those of the routines that it calls, besides "
                "those that the run\nreads for every concept (docs/run.md). The run tells a concept's setting "
                "of any other name.\n\n"
              + item("The frame of every policy, and its restriction", frame);
    for (const auto& [policy, family] : families) {
        if (family == page) block += item(policy, kavro::run::keys_read_by(policy), frame);
    }
    return block;
}

std::string run_block() {
    return std::string{heading}
         + "\n\nThe concept keys that the run reads for every concept, whatever its policy; each policy's page lists "
           "what it reads\nbesides.\n\n"
         + item("The run", kavro::run::keys_read_by_the_run())
         + item("Of the concepts that LQ002 gathers", kavro::run::keys_read_of_other_concepts());
}

std::string read(const fs::path& path) {
    std::ifstream in{path};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page with its list, which is its last section, put in.
std::string with_block(const std::string& page, const std::string& block) {
    const std::size_t at = page.find("\n" + std::string{heading} + "\n");
    return (at == std::string::npos ? page + "\n" : page.substr(0, at + 1)) + block;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 3 && std::string_view{argv[2]} != "--check") || argc > 3) {
        std::cerr << "usage: key_reference DOCS_DIR [--check]\n";
        return 2;
    }
    const fs::path docs{argv[1]};
    const bool checking = argc == 3;
    std::map<fs::path, std::string> blocks{{docs / "run.md", run_block()}};
    for (const auto& [policy, family] : families) {
        const std::string page = family == "restriction" ? "restrictions" : std::string{family};
        blocks.emplace(docs / "policies" / (page + ".md"), policies_block(family));
    }
    int stale = 0;
    for (const auto& [path, block] : blocks) {
        const std::string page = read(path);
        const std::string written = with_block(page, block);
        if (written == page) continue;
        if (checking) {
            std::cerr << path.string() << ": the keys read are not those that the engine compiles; run "
                      << "key_reference " << docs.string() << "\n";
            ++stale;
        } else {
            std::ofstream{path} << written;
        }
    }
    return stale == 0 ? 0 : 1;
}

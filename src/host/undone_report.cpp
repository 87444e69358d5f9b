// What a run that is done left undone: told after "Done", from what the engine kept of the run.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace kavro::console {
namespace {

constexpr std::size_t lines_shown = 3;

// What one cause of a kind belongs to, and where the lines that are not shown are: see kavro/undone_kinds.h.
#define KAVRO_WHOSE_ENUMERATOR(whose) whose,
enum class Whose { KAVRO_UNDONE_WHOSE(KAVRO_WHOSE_ENUMERATOR) };
#undef KAVRO_WHOSE_ENUMERATOR
enum class Rest { in_the_trace, in_the_trace_when_traced, nowhere };

struct KindOfUndone {
    Whose whose;
    Rest rest;
    std::string_view heading;
};

constexpr KindOfUndone kinds[] = {
#define KAVRO_UNDONE_KIND(name, engine_name, whose, where_the_rest_are, heading) \
    {Whose::whose, Rest::where_the_rest_are, heading},
#include "kavro/undone_kinds.h"
#undef KAVRO_UNDONE_KIND
};
static_assert(std::size(kinds) == KAVRO_UNDONE_KINDS);

struct Kind {
    long count = 0;
    std::vector<std::string> texts;
};

struct Undone {
    Kind of[KAVRO_UNDONE_KINDS];
    std::map<std::string, std::vector<std::string>> concepts_without;  // by legal value
};

// The count and the heading, whose "[one|many]" take the word that fits the count.
std::string counted(long count, std::string_view heading) {
    std::string text = std::to_string(count) + ' ';
    while (!heading.empty()) {
        const std::size_t open = heading.find('[');
        text += heading.substr(0, open);
        if (open == std::string_view::npos) break;
        const std::size_t bar = heading.find('|', open);
        const std::size_t close = heading.find(']', bar);
        text += count == 1 ? heading.substr(open + 1, bar - open - 1) : heading.substr(bar + 1, close - bar - 1);
        heading.remove_prefix(close + 1);
    }
    return text;
}

std::string_view where_the_rest_are(Rest rest) {
    switch (rest) {
        case Rest::in_the_trace: return "; the trace table RRU has every line";
        case Rest::in_the_trace_when_traced:
            return "; the trace table RRU has every line when the concept's key Debug is 1";
        case Rest::nowhere: return "";
    }
    return "";
}

// A kind's heading and its first lines, when the run met it; the values that are not numbers are few, and each is a
// setting to mend: all are shown.
void print_kind(const Kind& kind, const KindOfUndone& about) {
    if (kind.count == 0) return;
    std::cout << "  " << counted(kind.count, about.heading) << '\n';
    const bool all = about.whose == Whose::of_a_setting;
    for (std::size_t at = 0; at < kind.texts.size() && (all || at < lines_shown); ++at)
        std::cout << "    " << kind.texts[at] << '\n';
    if (!all && kind.count > static_cast<long>(lines_shown)) {
        std::cout << "    and " << kind.count - static_cast<long>(lines_shown) << " more"
                  << where_the_rest_are(about.rest) << '\n';
    }
}

// Whom a cause touched: the employee, or how many and the first of them.
std::string touched(const kavro_undone& line) {
    const std::string first = escaped(line.employee);
    if (line.employees <= 1) return "employee " + first;
    return std::to_string(line.employees) + " employees (first " + first + ")";
}

// One of the engine's lines, as it is shown under its kind's heading.
std::string shown(Whose whose, const kavro_undone& line) {
    const std::string text = escaped(std::string_view{line.text}.substr(std::strspn(line.text, " ")));
    const std::string employee = "employee " + escaped(line.employee);
    const std::string concept_code = escaped(line.concept_);
    switch (whose) {
        case Whose::of_a_concept:
            // A cause of the set-up may touch no employee.
            if (line.employees == 0) return (concept_code.empty() ? "" : "concept " + concept_code + ": ") + text;
            return (concept_code.empty() ? "" : "concept " + concept_code + ", ") + touched(line) + ": " + text;
        case Whose::of_an_employee: return employee + ": " + text;
        case Whose::an_employee: return employee;
        case Whose::of_a_setting:
            return (concept_code.empty() ? "system parameter: " : "concept " + concept_code + ": ") + text;
        case Whose::told_by_its_text:
        case Whose::of_the_system:
        case Whose::of_the_selection:
        case Whose::of_a_legal_value: break;
    }
    return text;
}

// Keeps one of the engine's lines.
void take(Undone& report, const kavro_undone& line) {
    if (line.kind < 0 || line.kind >= KAVRO_UNDONE_KINDS) return;  // a kind that this host does not know
    const Whose whose = kinds[line.kind].whose;
    if (whose == Whose::of_a_legal_value) {
        report.concepts_without[escaped(line.text)].emplace_back(escaped(line.concept_));
        return;
    }
    Kind& kind = report.of[line.kind];
    kind.count = line.of_kind;
    kind.texts.push_back(shown(whose, line));
}

// The values of the year that ESSO lacks, each with the concepts that went without it.
void print_legal_values(const Undone& undone) {
    for (const auto& [value, concepts] : undone.concepts_without) {
        // The engine names the value by its code in ESSO and the year: "UVT 2024".
        const std::size_t year = value.rfind(' ');
        std::cout << "  ESSO has no " << value.substr(0, year) << " for " << value.substr(year + 1);
        std::string named;
        for (const std::string& concept_code : concepts) {
            if (!concept_code.empty()) named += ' ' + concept_code;
        }
        std::cout << (named.empty() ? "" : "; computed without it:" + named) << '\n';
    }
}

long messages_of(const std::string& employee) {
    long count = 0;
    const auto add = [](void* to, const char*, const char*) { ++*static_cast<long*>(to); };
    return kavro_list_messages(employee.c_str(), add, &count) == KAVRO_DONE ? count : 0;
}

}  // namespace

// The engine's lines are its trace's, in its own words; the host only counts and groups them, by the kinds' list.
bool report_undone(const Options& options) {
    Undone undone;
    const auto each = [](void* to, const kavro_undone* line) { take(*static_cast<Undone*>(to), *line); };
    if (kavro_list_undone(each, &undone) != KAVRO_DONE) return false;
    const long messages = messages_of(options.employee);
    const bool met_any = std::ranges::any_of(undone.of, [](const Kind& kind) { return kind.count > 0; });
    if (!met_any && messages == 0 && undone.concepts_without.empty()) return false;

    std::cout << "Left undone by this run:\n";
    // What the host asked for comes first: when it took nobody, the rest follows from that.
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        if (kinds[kind].whose != Whose::of_the_selection) continue;
        for (const std::string& text : undone.of[kind].texts) std::cout << "  " << text << '\n';
    }
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        if (kinds[kind].whose == Whose::of_the_selection) continue;
        if (kinds[kind].whose == Whose::of_a_legal_value) {
            print_legal_values(undone);
        } else {
            print_kind(undone.of[kind], kinds[kind]);
        }
    }
    if (messages > 0) {
        std::cout << "  " << counted(messages, "[message|messages]")
                  << " for the payroll user; kavro show prints them with the payslips\n";
    }
    return true;
}

}  // namespace kavro::console

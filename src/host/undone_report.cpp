// What a run that is done left undone: told after "Done", from what the engine kept of the run.

#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace kavro::console {
namespace {

constexpr std::size_t lines_shown = 3;

struct Kind {
    long count = 0;
    std::vector<std::string> texts;
};

struct Undone {
    Kind of[KAVRO_SET_UP_SLIP + 1];
    std::map<std::string, std::vector<std::string>> concepts_without;  // by legal value
};

std::string plural(long count, const std::string& one, const std::string& many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

void print_lines(const Kind& kind, const std::string& where_the_rest_are) {
    for (std::size_t at = 0; at < kind.texts.size() && at < lines_shown; ++at)
        std::cout << "    " << kind.texts[at] << '\n';
    if (kind.count > static_cast<long>(lines_shown)) {
        std::cout << "    and " << kind.count - static_cast<long>(lines_shown) << " more" << where_the_rest_are << '\n';
    }
}

// Whom a cause touched: the employee, or how many and the first of them.
std::string touched(const kavro_undone& line) {
    const std::string first = escaped(line.employee);
    if (line.employees <= 1) return "employee " + first;
    return std::to_string(line.employees) + " employees (first " + first + ")";
}

// A kind's heading and its first lines, when the run met it.
void print_kind(const Kind& kind, const std::string& heading, const std::string& where_the_rest_are) {
    if (kind.count == 0) return;
    std::cout << "  " << heading << '\n';
    print_lines(kind, where_the_rest_are);
}

long messages_of(const std::string& employee) {
    long count = 0;
    const auto add = [](void* to, const char*, const char*) { ++*static_cast<long*>(to); };
    return kavro_list_messages(employee.c_str(), add, &count) == KAVRO_DONE ? count : 0;
}

// Keeps one of the engine's lines, as it is shown.
void take(Undone& report, const kavro_undone& line) {
    if (line.kind == KAVRO_MISSING_LEGAL_VALUE) {
        report.concepts_without[escaped(line.text)].emplace_back(escaped(line.concept_));
        return;
    }
    if (line.kind > KAVRO_SET_UP_SLIP) return;  // a kind that this host does not know
    Kind& kind = report.of[line.kind];
    kind.count = line.of_kind;
    const std::string text = escaped(std::string_view{line.text}.substr(std::strspn(line.text, " ")));
    if (line.kind == KAVRO_NOBODY_SELECTED || line.kind == KAVRO_UNUSABLE_SETTING || line.kind == KAVRO_UNREAD_KEY
        || line.kind == KAVRO_UNCLOSED_PERIOD) {
        return kind.texts.push_back(text);
    }
    const std::string employee = "employee " + escaped(line.employee);
    if (line.kind == KAVRO_WITHOUT_SALARY) return kind.texts.push_back(employee);
    if (line.kind == KAVRO_LEFT_OUT || line.kind == KAVRO_PAID_FROM_HIRE || line.kind == KAVRO_LEAVER_NOT_PAID)
        return kind.texts.push_back(employee + ": " + text);
    const std::string concept_code = escaped(line.concept_);
    if (line.kind == KAVRO_SET_UP_SLIP && line.employees == 0)
        return kind.texts.push_back((concept_code.empty() ? "" : "concept " + concept_code + ": ") + text);
    if (line.kind == KAVRO_UNREADABLE_VALUE)
        return kind.texts.push_back((concept_code.empty() ? "system parameter: " : "concept " + concept_code + ": ")
                                    + text);
    kind.texts.push_back((concept_code.empty() ? "" : "concept " + concept_code + ", ") + touched(line) + ": " + text);
}

}  // namespace

// The engine's lines are its trace's, in its own words; the host only counts and groups them.
bool report_undone(const Options& options) {
    Undone undone;
    const auto each = [](void* to, const kavro_undone* line) { take(*static_cast<Undone*>(to), *line); };
    if (kavro_list_undone(each, &undone) != KAVRO_DONE) return false;
    const long messages = messages_of(options.employee);

    const Kind& unset = undone.of[KAVRO_MISSING_SETTING];
    const Kind& not_found = undone.of[KAVRO_CODE_NOT_FOUND];
    const Kind& without_salary = undone.of[KAVRO_WITHOUT_SALARY];
    const Kind& unusable = undone.of[KAVRO_UNUSABLE_SETTING];
    const Kind& nobody = undone.of[KAVRO_NOBODY_SELECTED];
    const Kind& unread = undone.of[KAVRO_UNREAD_KEY];
    const Kind& left_out = undone.of[KAVRO_LEFT_OUT];
    const Kind& unclosed = undone.of[KAVRO_UNCLOSED_PERIOD];
    const Kind& from_hire = undone.of[KAVRO_PAID_FROM_HIRE];
    const Kind& unreadable = undone.of[KAVRO_UNREADABLE_VALUE];
    const Kind& unlisted = undone.of[KAVRO_SETTLEMENT_NOVELTY];
    const Kind& leavers = undone.of[KAVRO_LEAVER_NOT_PAID];
    const Kind& slips = undone.of[KAVRO_SET_UP_SLIP];
    const long causes = unset.count + not_found.count + without_salary.count + unusable.count + nobody.count
                      + unread.count + left_out.count + unclosed.count + from_hire.count + unreadable.count
                      + unlisted.count + leavers.count + slips.count;
    if (causes + messages == 0 && undone.concepts_without.empty()) return false;

    std::cout << "Left undone by this run:\n";
    for (const std::string& selection : nobody.texts) std::cout << "  " << selection << '\n';
    const std::string in_the_trace = "; the trace table RRU has every line";
    const auto them = [](const Kind& kind) { return kind.count == 1 ? "it" : "them"; };
    // Some of these lines the trace has only when the concept is traced.
    print_kind(unset,
               plural(unset.count, "missing setting", "missing settings") + " left "
                   + (unset.count == 1 ? "a concept" : "concepts") + " not liquidated:",
               "; the trace table RRU has every line when the concept's key Debug is 1");
    print_kind(not_found,
               plural(not_found.count, "policy or restriction code", "policy or restriction codes") + " not found:",
               in_the_trace);
    print_kind(
        without_salary,
        plural(without_salary.count, "employee", "employees") + " without salary, not liquidated:", in_the_trace);
    print_kind(left_out,
               plural(left_out.count, "employee", "employees") + " of the payroll not liquidated:", in_the_trace);
    print_kind(unclosed,
               plural(unclosed.count, "earlier period", "earlier periods")
                   + " of the month not closed into the paid history; close " + them(unclosed)
                   + " into ACU and run this period again:",
               "");
    print_kind(from_hire,
               plural(from_hire.count, "employee", "employees")
                   + " paid from the hire date again; mark IND_P_LIQ once a period has paid him:",
               in_the_trace);
    print_kind(unread,
               plural(unread.count, "setting", "settings")
                   + " under a name that nothing reads, so the run went without " + them(unread) + ":",
               in_the_trace);
    print_kind(unlisted,
               plural(unlisted.count, "novelty", "novelties")
                   + " of a settlement not paid, as the settlement has no line of it in LQD (employee, concept, loan"
                     " and retirement day):",
               in_the_trace);
    print_kind(leavers,
               plural(leavers.count, "employee", "employees")
                   + " who retired in the period, not liquidated for how liq:CtrolRet and Liq:CicloxEstado combine:",
               in_the_trace);
    print_kind(slips,
               plural(slips.count, "slip", "slips") + " in the set-up, paid as the rules pay them; mend " + them(slips)
                   + " and run the period again:",
               in_the_trace);
    if (unreadable.count > 0) {
        std::cout << "  " << plural(unreadable.count, "value that is not a number", "values that are not numbers")
                  << ", read as 0; write decimals with a point:\n";
        // Each is a setting to mend, and there are few: all are shown.
        for (const std::string& text : unreadable.texts) std::cout << "    " << text << '\n';
    }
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
    print_kind(unusable,
               plural(unusable.count, "system parameter", "system parameters") + " that the run could not use:", "");
    if (messages > 0) {
        std::cout << "  " << plural(messages, "message", "messages")
                  << " for the payroll user; kavro show prints them with the payslips\n";
    }
    return true;
}

}  // namespace kavro::console

#include "shared/run_report.hpp"

#include <algorithm>

#include "runtime/pictures.hpp"
#include "runtime/text.hpp"

namespace kavro {
namespace {

constexpr long kept_of_each_kind = 20;  // the host shows a few; the trace table has them all

constexpr std::string_view unliquidated = "No liquidado por ";

}  // namespace

void RunReport::clear() {
    lines_.clear();
    unreadable_.clear();
    reading_for_the_run_ = false;
    counts_ = {};
    movements_stored_ = 0;
    results_replaced_ = 0;
}

void RunReport::note(Undone kind, std::string_view text) {
    note(kind, emp_.empleado.view(), tbc_.concepto.view(), text);
}

void RunReport::note(Undone kind, std::string_view employee_code, std::string_view concept_of, std::string_view text) {
    const std::string employee{trimmed(employee_code)};
    const std::string concept_code{trimmed(concept_of)};
    const std::string line{trimmed(text)};
    if (kind == Undone::missing_legal_value) return note_once({kind, {}, concept_code, line});
    if (kind == Undone::unusable_setting) return note_once({kind, {}, {}, line});
    if (kind == Undone::nobody_selected) return note_once({kind, {}, {}, line});
    if (++counts_[static_cast<std::size_t>(kind)] <= kept_of_each_kind)
        lines_.push_back({kind, employee, concept_code, line});
}

void RunReport::note_once(UndoneLine line) {
    if (std::ranges::find(lines_, line) != lines_.end()) return;
    ++counts_[static_cast<std::size_t>(line.kind)];
    lines_.push_back(std::move(line));
}

void RunReport::note_unreadable(std::string_view concept_code, std::string_view key, std::string_view value) {
    const auto same = [&](const Unreadable& kept) {
        return kept.concept_code == concept_code && equal_ignoring_case(kept.key, key) && kept.value == value;
    };
    auto found = std::ranges::find_if(unreadable_, same);
    if (found == unreadable_.end()) {
        ++counts_[static_cast<std::size_t>(Undone::unreadable_value)];
        lines_.push_back({Undone::unreadable_value, {}, std::string{concept_code}, {}});
        found = unreadable_.insert(
            unreadable_.end(),
            {std::string{concept_code}, std::string{key}, std::string{value}, {}, lines_.size() - 1});
    } else if (reading_for_the_run_ || emp_.empleado.blank()
               || found->employees.contains(std::string{emp_.empleado.view()})) {
        return;
    }
    if (!reading_for_the_run_ && !emp_.empleado.blank()) found->employees.insert(std::string{emp_.empleado.view()});
    const std::size_t employees = found->employees.size();
    lines_[found->line].text = joined("key ", key, " holds \"", value, "\", which is not a number: read as 0 ",
                                      employees == 0   ? std::string{"for the whole run"}
                                      : employees == 1 ? std::string{"for 1 employee"}
                                                       : joined("for ", employees, " employees"));
}

bool tells_missing_setting(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start != std::string_view::npos && line.substr(start).starts_with(unliquidated);
}

}  // namespace kavro

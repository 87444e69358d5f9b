#include "shared/run_report.hpp"

#include <algorithm>

#include "runtime/text.hpp"

namespace kavro {
namespace {

constexpr long kept_of_each_kind = 20;  // the host shows a few; the trace table has them all

constexpr std::string_view unliquidated = "No liquidado por ";

}  // namespace

void RunReport::clear() {
    lines_.clear();
    counts_ = {};
    movements_stored_ = 0;
    results_replaced_ = 0;
}

void RunReport::note(Undone kind, std::string_view text) {
    const std::string employee{trimmed(emp_.empleado.view())};
    const std::string concept_code{trimmed(tbc_.concepto.view())};
    const std::string line{trimmed(text)};
    if (kind == Undone::missing_legal_value) return note_once({kind, {}, concept_code, line});
    if (kind == Undone::unusable_setting) return note_once({kind, {}, {}, line});
    if (++counts_[static_cast<std::size_t>(kind)] <= kept_of_each_kind)
        lines_.push_back({kind, employee, concept_code, line});
}

void RunReport::note_once(UndoneLine line) {
    if (std::ranges::find(lines_, line) != lines_.end()) return;
    ++counts_[static_cast<std::size_t>(line.kind)];
    lines_.push_back(std::move(line));
}

bool tells_missing_setting(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    return start != std::string_view::npos && line.substr(start).starts_with(unliquidated);
}

}  // namespace kavro

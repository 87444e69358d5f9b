/*
 * Gathers what a run left undone into lines, one for each distinct cause, and counts the causes of
 * each kind. Most of the note methods word a cause and hand it to add, which recognises a repeat
 * by a hash and then only counts a further employee on the line already kept. Values that are not
 * numbers go another way: they have a list of their own, and their line is reworded in place as
 * employees are added. Notes that take no employee read the current one through a reference, so
 * they have to be made while he is still the one at hand.
 */
#include "shared/run_report.hpp"

#include <algorithm>
#include <functional>

#include "runtime/pictures.hpp"
#include "runtime/text.hpp"
#include "shared/tables/employees.hpp"

namespace kavro {
namespace {

constexpr long kept_of_each_kind = 20;  // the host shows a few; the trace table has them all

constexpr std::string_view unliquidated = "No liquidado por ";

// Kinds whose cause is the employee himself, so that each of his is a line of its own.
bool is_of_one_employee(Undone kind) {
    return whose(kind) == Whose::of_an_employee || whose(kind) == Whose::an_employee;
}

// Kinds that are no employee's, each of whose causes the report keeps: there are few of them.
bool is_of_nobody(Undone kind) {
    return whose(kind) == Whose::of_a_legal_value || whose(kind) == Whose::of_the_system
        || whose(kind) == Whose::of_the_selection;
}

// Kinds that are no concept's either.
bool is_of_no_concept(Undone kind) {
    // A legal value is not among these, so its line loses the employee but keeps the concept that
    // lacked it.
    return whose(kind) == Whose::of_the_system || whose(kind) == Whose::of_the_selection;
}

// Two lines are one cause when these hashes agree. The employee goes in only for kinds that are
// his own, so for other kinds the same text met by two employees gives one hash. The zero
// characters keep neighbouring fields apart: without them "1" and "23" would hash like "12" and
// "3".
std::uint64_t cause_of(const UndoneLine& line) {
    const std::string employee = is_of_one_employee(line.kind) ? line.employee : std::string{};
    return std::hash<std::string>{}(
        joined(static_cast<int>(line.kind), '\0', employee, '\0', line.concept_code, '\0', line.text));
}

}  // namespace

// The lines and the unreadable values have to be emptied together, because each unreadable value
// holds the index of its line.
void RunReport::clear() {
    lines_.clear();
    causes_.clear();
    unreadable_.clear();
    reading_for_the_run_ = false;
    counts_ = {};
    table_told_for_.clear();
    movements_stored_ = 0;
    results_replaced_ = 0;
    month_history_read_ = false;
    profile_missing_ = false;
}

void RunReport::note(Undone kind, std::string_view text) {
    note(kind, emp_.empleado.view(), tbc_.concepto.view(), text);
}

void RunReport::note(Undone kind, std::string_view employee_code, std::string_view concept_of, std::string_view text) {
    std::string employee{trimmed(employee_code)};
    std::string concept_code{trimmed(concept_of)};
    // Once note_missing_table has told of this employee and concept, a further missing setting of
    // the two is dropped. Both codes are trimmed first, as they are in the text compared with.
    if (kind == Undone::missing_setting && table_told_for_ == joined(employee, '\0', concept_code)) return;
    const bool of_nobody = is_of_nobody(kind);
    if (of_nobody) employee.clear();
    if (is_of_no_concept(kind)) concept_code.clear();
    add({kind, std::move(employee), std::move(concept_code), std::string{trimmed(text)}, of_nobody ? 0 : 1});
}

void RunReport::note_missing_table(std::string_view table_class) {
    const std::string_view named = trimmed(table_class);
    // Without this, a second call for the same employee and concept would be dropped by the check
    // in note.
    table_told_for_.clear();
    // The withholding's table class is the profile's.
    const bool of_missing_profile = named.empty() && profile_missing_ && tbc_.pol_period.is("LQ074", "LQ74A", "LQ74P");
    note(Undone::missing_setting,
         of_missing_profile ? std::string{"PRF has no row, so there is no withholding table class; add the withholding "
                                          "profile's row to PRF, with its CLASE_TIMP"}
         : named.empty()    ? std::string{"its table class is blank"}
                            : joined("TIM has no row of table class ", named));
    // Set only after the note above, which it would otherwise suppress. It holds until the next
    // missing table or clear.
    table_told_for_ = joined(trimmed(emp_.empleado.view()), '\0', trimmed(tbc_.concepto.view()));
}

std::string RunReport::note_unread_key(std::string_view concept_code, std::string_view policy, std::string_view name,
                                       std::string_view nearest) {
    // A blank concept code marks a system parameter, which has no policy to name. The line starts
    // at 0 employees and names none, so meeting it again changes nothing.
    std::string text = concept_code.empty() ? joined("system parameter ", name, " is read by nothing")
                                            : joined("concept ", concept_code, " (", trimmed(policy), "): key ", name,
                                                     " is read by nothing");
    if (!nearest.empty()) text += joined("; did you mean ", nearest, '?');
    add({Undone::unread_key, {}, std::string{concept_code}, text, 0});
    return text;
}

std::string RunReport::note_key_of_other_kind(std::string_view concept_code, std::string_view policy,
                                              std::string_view name) {
    std::string text = concept_code.empty()
                         ? joined("system parameter ", name, " is a concept's key: set it in CVR for the concept")
                         : joined("concept ", concept_code, " (", trimmed(policy), "): key ", name,
                                  " is a system parameter: set it in VSV");
    add({Undone::unread_key, {}, std::string{concept_code}, text, 0});
    return text;
}

std::string RunReport::note_key_of_other_policies(std::string_view concept_code, std::string_view policy,
                                                  std::string_view name, std::string_view readers) {
    std::string text = joined("concept ", concept_code, " (", trimmed(policy), "): key ", name, " is read by ",
                              trimmed(policy), " nowhere; ", readers);
    add({Undone::unread_key, {}, std::string{concept_code}, text, 0});
    return text;
}

void RunReport::note_left_out(std::string_view employee, std::string_view why) {
    add({Undone::left_out, std::string{trimmed(employee)}, {}, std::string{why}});
}

void RunReport::note_slip(std::string_view concept_code, std::string_view text, long employees,
                          std::string_view first) {
    // The count arrives ready made. The first employee is put among those touched, so the same
    // slip noted again with him does not raise it.
    add({Undone::set_up_slip, std::string{trimmed(first)}, std::string{trimmed(concept_code)}, std::string{text},
         employees});
}

void RunReport::note_paid_from_hire(std::string_view employee, std::string_view why) {
    add({Undone::paid_from_hire, std::string{trimmed(employee)}, {}, std::string{why}});
}

void RunReport::note_period(Undone kind, std::string_view period, long employees, std::string_view why) {
    // The number of employees is part of the text and so of the cause: the same period noted with
    // 1 and then with 3 employees makes two lines.
    add({kind,
         {},
         {},
         joined("period ", period, ", ", employees, " employee", employees == 1 ? "" : "s", ": ", why),
         employees});
}

void RunReport::note_text_cut(std::string_view line) { add({Undone::text_cut, {}, {}, std::string{line}, 0}); }

void RunReport::add(UndoneLine line) {
    const bool new_cause = causes_.insert(cause_of(line)).second;
    if (!new_cause) {
        const auto same = [&](const UndoneLine& kept) {
            // Compares what cause_of hashes, the employee again only for kinds that are his own. A
            // cause whose line was not kept is not found here, and its repeat changes nothing.
            return kept.kind == line.kind && kept.concept_code == line.concept_code && kept.text == line.text
                && (!is_of_one_employee(line.kind) || kept.employee == line.employee);
        };
        const auto kept = std::ranges::find_if(lines_, same);
        // An employee meets the same cause again in each of his segments, and in the second cycle.
        if (kept != lines_.end() && !line.employee.empty() && kept->touched.insert(line.employee).second)
            ++kept->employees;
        return;
    }
    // The first employee is marked as counted already. If 12 brings the cause, the line has 1
    // employee; 12 again leaves it at 1, and 15 makes it 2.
    if (!line.employee.empty()) line.touched.insert(line.employee);
    const long met = ++counts_[static_cast<std::size_t>(line.kind)];
    // The twenty-first cause of a kind still raises the count but leaves no line, unless the kind
    // is nobody's.
    if (met <= kept_of_each_kind || is_of_nobody(line.kind)) lines_.push_back(std::move(line));
}

// Does not go through add, since the text changes with the number of employees and would look like
// a new cause each time. Its lines are therefore not held to the limit for each kind.
void RunReport::note_unreadable(std::string_view concept_code, std::string_view key, std::string_view value) {
    const auto same = [&](const Unreadable& kept) {
        return kept.concept_code == concept_code && equal_ignoring_case(kept.key, key) && kept.value == value;
    };
    auto found = std::ranges::find_if(unreadable_, same);
    if (found == unreadable_.end()) {
        ++counts_[static_cast<std::size_t>(Undone::unreadable_value)];
        lines_.push_back({Undone::unreadable_value, {}, std::string{concept_code}, {}, 0});
        // The line is remembered by index, not by address, because lines_ may move its elements as
        // it grows.
        found = unreadable_.insert(
            unreadable_.end(),
            {std::string{concept_code}, std::string{key}, std::string{value}, {}, lines_.size() - 1});
    } else if (reading_for_the_run_ || emp_.empleado.blank()
               || found->employees.contains(std::string{emp_.empleado.view()})) {
        // A value already listed gains nothing from a read for the whole run, or from an employee
        // counted before.
        return;
    }
    UndoneLine& line = lines_[found->line];
    if (!reading_for_the_run_ && !emp_.empleado.blank()) {
        found->employees.insert(std::string{emp_.empleado.view()});
        if (line.employee.empty()) line.employee = trimmed(emp_.empleado.view());
    }
    // Stays 0 while no employee has been added, which the text tells as "for the whole run".
    line.employees = static_cast<long>(found->employees.size());
    line.text = joined("key ", key, " holds \"", value, "\", which is not a number: read as 0 ",
                       line.employees == 0   ? std::string{"for the whole run"}
                       : line.employees == 1 ? std::string{"for 1 employee"}
                                             : joined("for ", line.employees, " employees"));
}

bool tells_missing_setting(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    // A line that is empty or all spaces gives npos, and substr would throw on it, so that test
    // comes first. Indented lines match; the prefix is compared with case.
    return start != std::string_view::npos && line.substr(start).starts_with(unliquidated);
}

}  // namespace kavro

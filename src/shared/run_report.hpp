// What a run left undone, kept for its host whatever the trace switch says. The trace tells it line by line; this is
// the account that a payroll department reads after "Done": each cause once, with the employees that it touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "shared/variables.hpp"

namespace kavro {

// The kinds, with what each means, are listed once, in kavro/undone_kinds.h, which the C interface shares.
enum class Undone {
#define KAVRO_UNDONE_KIND(name, engine_name, whose, where_the_rest_are, heading) engine_name,
#include "kavro/undone_kinds.h"
#undef KAVRO_UNDONE_KIND
};

// What one cause of a kind belongs to: see kavro/undone_kinds.h.
#define KAVRO_WHOSE_ENUMERATOR(whose) whose,
enum class Whose { KAVRO_UNDONE_WHOSE(KAVRO_WHOSE_ENUMERATOR) };
#undef KAVRO_WHOSE_ENUMERATOR

inline constexpr Whose whose_of[] = {
#define KAVRO_UNDONE_KIND(name, engine_name, whose, where_the_rest_are, heading) Whose::whose,
#include "kavro/undone_kinds.h"
#undef KAVRO_UNDONE_KIND
};

inline constexpr std::size_t undone_kinds = std::size(whose_of);

constexpr Whose whose(Undone kind) { return whose_of[static_cast<std::size_t>(kind)]; }

struct UndoneLine {
    Undone kind;
    std::string employee;  // the first that it touched
    std::string concept_code;
    std::string text;    // the trace line; of a legal value, its code in ESSO; of a value that is not a number, what
                         // holds it and for whom it was read
    long employees = 1;  // how many it touched
    std::unordered_set<std::string> touched{};  // whom a second meeting, in a second cycle too, does not count again
};

class RunReport {
public:
    // It reads the run's current concept and employee as each line comes.
    RunReport(const ConceptRow& concept_row, const EmpRow& employee) : tbc_{concept_row}, emp_{employee} {}

    void clear();

    // A cause is told once: the same line of the same concept again counts one more employee. Of each kind the count
    // of causes and the first lines are kept; a legal value, once for each concept that lacked it; a system parameter
    // and an empty selection, once, of no employee.
    void note(Undone kind, std::string_view text);
    // The same, of an employee and a concept that are not the current ones.
    void note(Undone kind, std::string_view employee, std::string_view concept_code, std::string_view text);
    // A table class that is blank, or that TIM holds no row of: the concept's own line about it adds nothing.
    void note_missing_table(std::string_view table_class);
    // A setting that nothing reads, of a concept (blank: of the system), with the name nearest to it that is read.
    // It returns the line that tells it.
    std::string note_unread_key(std::string_view concept_code, std::string_view policy, std::string_view name,
                                std::string_view nearest);
    // A concept's setting of a name that the engine reads as a system parameter, or a system parameter of a name that
    // it reads as a concept's key: the value is in the wrong table, and pays as if it were not there.
    std::string note_key_of_other_kind(std::string_view concept_code, std::string_view policy, std::string_view name);
    // A concept's setting of a key that its policy never reads, though other policies do (`readers`, a few of them).
    std::string note_key_of_other_policies(std::string_view concept_code, std::string_view policy,
                                           std::string_view name, std::string_view readers);
    void note_left_out(std::string_view employee, std::string_view why);
    // A slip of the set-up found by a statement over the run's rows, with how many employees it touches (0: nobody's)
    // and the first of them.
    void note_slip(std::string_view concept_code, std::string_view text, long employees, std::string_view first);
    // Without a withholding profile (PRF) the withholding has a blank table class, and is told that the row is missing.
    void no_withholding_profile() { profile_missing_ = true; }
    void note_paid_from_hire(std::string_view employee, std::string_view why);
    // A period, and how many of the run's employees it concerns: an earlier one of the month whose movements ACU lacks,
    // one whose movements it holds already or twice.
    void note_period(Undone kind, std::string_view period, long employees, std::string_view why);
    // A column whose text the run read cut, which its text names with the first row: no employee's.
    void note_text_cut(std::string_view line);

    // Whether the run read the paid history of its month's days before its period, which the earlier periods hold.
    void read_month_history() { month_history_read_ = true; }
    bool month_history_read() const { return month_history_read_; }

    // A numeric key of a concept (blank for a system parameter) that holds a text which is not a number: once for each
    // key and value, with the number of employees for whom it was read.
    void note_unreadable(std::string_view concept_code, std::string_view key, std::string_view value);
    // What is read while this is set is read once for every employee, not for the one at hand.
    bool& reading_for_the_run() { return reading_for_the_run_; }
    void stored_movement() { ++movements_stored_; }
    // What a cycle clears before the run stored anything is the earlier runs' results; a second cycle's, the first's
    // own.
    bool replaces_earlier_results() const { return movements_stored_ == 0; }
    void replaced_results(long employees) { results_replaced_ += employees; }
    // A run that is rolled back leaves none of what it stored, and replaces nothing.
    void roll_back() { movements_stored_ = results_replaced_ = 0; }

    const std::vector<UndoneLine>& lines() const { return lines_; }
    long count(Undone kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    // The run clears its selection's earlier movements before it stores any, and deletes none of its own.
    long movements_stored() const { return movements_stored_; }
    // The employees whose earlier results of the period the run deleted before it liquidated them again.
    long results_replaced() const { return results_replaced_; }

private:
    void add(UndoneLine line);
    struct Unreadable {
        std::string concept_code;
        std::string key;
        std::string value;
        std::unordered_set<std::string> employees;
        std::size_t line;  // in lines_
    };

    const ConceptRow& tbc_;
    const EmpRow& emp_;
    std::vector<UndoneLine> lines_;
    std::unordered_set<std::uint64_t> causes_;  // of the lines not kept too
    std::vector<Unreadable> unreadable_;
    bool reading_for_the_run_ = false;
    std::array<long, undone_kinds> counts_{};
    std::string table_told_for_;  // the employee and concept whose missing table was noted last
    long movements_stored_ = 0;
    long results_replaced_ = 0;
    bool month_history_read_ = false;
    bool profile_missing_ = false;
};

// Whether a trace line tells of a concept not liquidated for a missing setting.
bool tells_missing_setting(std::string_view line);

}  // namespace kavro

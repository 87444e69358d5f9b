// The working state of one run, which no policy sees, and the base of the run's steps.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "run/conditions.hpp"
#include "run/driver.hpp"
#include "run/progress.hpp"
#include "run/selection.hpp"
#include "run/settings.hpp"
#include "runtime/sql/database.hpp"
#include "shared/routine.hpp"

namespace kavro::run {

// GLO:TIPNMN. Any code but those named is a normal run.
enum class RunKind {
    normal,
    vacations,          // "P"
    reported_values,    // "V"
    additional,         // "D": the period of final settlements
    first_liquidation,  // "I"
};

// What has become of the period's earlier results. The numbers show in traces.
enum class Clearing {
    none = 0,
    each_employee = 1,    // each one's go just before he is liquidated
    whole_selection = 2,  // they went before the first employee
};

// How the employee's retirement bears on his pay. The numbers show in traces.
enum class Retirement {
    none = 0,
    settled = 1,    // he is paid under his final settlement, on novelties alone
    in_period = 2,  // he is paid up to the day on which he retired
};

// What the look for a period that ACU holds already keeps of its answers, so that no employee costs it a second
// statement (earlier_periods.cpp). Codes are as stored: "E1 " is another employee than "E1".
struct ClosedAlreadyAnswers {
    std::optional<std::pair<int, std::size_t>> turn;    // the queue's number and place whose answers these are
    std::vector<std::pair<std::string, bool>> of_turn;  // his own, for each segment, and those of his aliases
    std::optional<std::unordered_set<std::string>> of_selection;  // the agreement cycle's, found at once
};

struct Run {
    Run(Context& context, const Selection& selected, SelectionFilters& reported_filters);

    Context& ctx;
    SelectionFilters& filters;
    const Settings settings{ctx};
    const Selection& selection;
    const RunKind kind;
    const Span dates_on_entry{ctx.glo.f_inicial, ctx.glo.f_final};  // before an advance payroll widens them

    PeriodVariables period;  // the run's own period, wherever an alias or a segment moves the shared one
    bool conper = false;     // a "V" run whose conditioner does not hold, so that the key Politica is ignored

    // Of the cycle.
    bool liqconv = false;              // it goes by collective agreement
    Clearing delmlq = Clearing::none;  // the deletion mark
    bool clearing_due = false;         // the current record's results go before his first part that is paid again
    std::unordered_set<std::string> cleared_at_turn;  // holders whose results go so, if he is paid
    // Those of whom the run tells afterwards whether it paid them: the holders of earlier results. Only they are
    // followed, so that what a run holds does not grow with its employees.
    std::unordered_set<std::string> followed;
    std::unordered_set<std::string> liquidated;                     // of those, the codes of those paid, as stored
    std::unordered_map<std::string, std::string> not_paid_because;  // of those, the ones checked and not paid
    // Of those paid, whose period ACU holds already, as stored: the report counts them. Each is asked at his verdict.
    std::unordered_set<std::string> paid_closed_already;
    ClosedAlreadyAnswers closed_answers;

    // The continuation's verdict on an employee: kept when he is followed, and his period looked for in ACU.
    void paid(const std::string& code);
    void not_paid(const std::string& code, std::string_view why) {
        if (followed.contains(code)) not_paid_because[code] = why;
    }

    // Of the employee.
    Retirement ret = Retirement::none;  // the retirement mark
    bool retempv = false;               // the agreement row is a retired one, taken through its settlement
    bool alias = false;                 // the person has other active records
    int lochraini = 0;                  // when his liquidation began; read only for timing lines

    // Whether a run of its kind pays an employee in that state at all: a vacation run only those in service, the run
    // of final settlements only the retired, unless a change of regime is settled too. The continuation's first test.
    bool takes_up(const Text<1>& estado) const {
        if (kind == RunKind::vacations) return estado.blank();
        if (kind == RunKind::additional) return !estado.blank() || settings.manjcambioreg.is("S");
        return true;
    }

    // A run of these kinds takes up only some of its selection, so it replaces the earlier results of those alone.
    bool replaces_only_those_taken_up() const {
        const bool some = kind == RunKind::vacations || kind == RunKind::reported_values || kind == RunKind::additional;
        return some && !selection.rerun;
    }

    // An advance payroll pays on the figures of the whole month.
    bool is_advance() const {
        return kind != RunKind::reported_values && kind != RunKind::additional && is_turned_on(settings.mnjanticipo);
    }
};

// A step of the run. It traces by the run's switch.
class Step : public Routine {
public:
    explicit Step(Run& state) : Routine{state.ctx, Tracer{state.ctx.trace, state.settings.debug}}, run{state} {}

    Run& run;
    const Settings& settings = run.settings;

    int ind_convenio() const { return run::ind_convenio(glo); }

    // Statements that were put together. They are traced, and named in the report should they fail.
    void execute(const Sql& statement);
    void for_each_row(const Sql& statement, RowReceiver receiver);
    int count(const Sql& statement);

    // The time of day, or 0 when no timing line will show it.
    int clock() const { return settings.debugtime ? ctx.host.time_of_day() : 0; }

    // A timing line: the label, the start, the time now, the time spent, and whatever follows.
    template <class... Values>
    void trace_time(std::string_view label, int start, const Values&... more) const {
        if (!settings.debugtime) return;
        const int now = clock();
        trace_always(label, time_text(start), " locHraFIN$ ", time_text(now),
                     " tiempo = ", time_text(time_between(start, now)), more...);
    }

    // Makes an employee current. One who is missing is reported in the trace.
    bool fetch_employee(std::string_view code);
};

// The concepts that have a key set to a value, for anyone: each once, in order of code.
std::vector<Text<4>> concepts_with_key(Context& ctx, std::string_view key, std::string_view value);

}  // namespace kavro::run

// kavro run: asks the engine's questions, shows its progress and says how the run ended.

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <utility>

#include "host/host.hpp"
#include "host/interruption.hpp"

namespace kavro::console {
namespace {

using Clock = std::chrono::steady_clock;

class Dialogue {
public:
    explicit Dialogue(bool always_yes) : always_yes_{always_yes} {
        kavro_host host{.user = this};
        host.ask = [](void* self, const char* caption, const char* text) -> int { return of(self).ask(caption, text); };
        host.notify = [](void* self, const char* caption, const char* text) { of(self).show_box(caption, text); };
        // Without a terminal only a wait is told, once, so that a log shows why a run is slow.
        if (isatty(STDERR_FILENO) != 0) {
            host.progress = [](void* self, const kavro_progress* progress) { of(self).show_progress(*progress); };
        } else {
            host.progress = [](void* self, const kavro_progress* progress) { of(self).log_wait(*progress); };
        }
        kavro_set_host(&host);
    }

    ~Dialogue() {
        kavro_set_host(nullptr);
        clear_progress();
    }

    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

private:
    static Dialogue& of(void* self) { return *static_cast<Dialogue*>(self); }

    bool ask(std::string_view caption, std::string text) {
        show_box(caption, std::move(text));
        std::cerr << "[OK/No] ";
        if (always_yes_ || isatty(STDIN_FILENO) == 0) {
            std::cerr << (always_yes_ ? "OK\n" : "No (there is no terminal to ask; --yes answers OK)\n");
            return always_yes_;
        }
        std::string answer;
        std::getline(std::cin, answer);
        const auto is_answer = [&](const char* word) { return strcasecmp(answer.c_str(), word) == 0; };
        return std::ranges::any_of(std::initializer_list<const char*>{"ok", "y", "yes", "s", "si", "sí"}, is_answer);
    }

    void show_box(std::string_view caption, std::string text) {
        clear_progress();
        // A box may name the data, whose control characters would act on the terminal.
        text = escaped(text);
        std::ranges::replace(text, '|', '\n');
        if (!caption.empty()) std::cerr << escaped(caption) << '\n';
        std::cerr << text << '\n';
    }

    void show_progress(const kavro_progress& progress) {
        // Each stage before the employees is shown, such as a wait for another run; their own progress at most ten
        // times a second.
        const auto now = Clock::now();
        const bool among_employees = progress.employees_to_process > 0;
        if (among_employees && now - last_drawn_ < std::chrono::milliseconds{100}) return;
        last_drawn_ = now;
        progress_shows_ = true;
        std::cerr << "\r\033[K" + std::to_string(progress.employees_counted) + '/'
                         + std::to_string(progress.employees_to_process) + "  " + fitted(escaped(progress.employee), 34)
                         + ' ' + fitted(escaped(progress.concept_), 26);
    }

    void log_wait(const kavro_progress& progress) {
        if (progress.is_waiting != 0 && !wait_logged_) std::cerr << "Waiting for another run on the database to end.\n";
        wait_logged_ = progress.is_waiting != 0;
    }

    void clear_progress() {
        if (std::exchange(progress_shows_, false)) std::cerr << "\r\033[K";
    }

    bool always_yes_;
    bool progress_shows_ = false;
    bool wait_logged_ = false;
    Clock::time_point last_drawn_;
};

std::string selection_of(const Options& options) {
    return fitted(options.where.empty() ? options.select : "WEB", 20) + fitted(options.from, 20)
         + fitted(options.to, 20);
}

bool set_variables(const Options& options) {
    const bool by_agreement = strcasecmp(fitted(options.select, 9).c_str(), "CONVENIO ") == 0;
    const std::pair<kavro_variable, const char*> variables[] = {
        {KAVRO_TIPNMN, options.kind.c_str()},    {KAVRO_TIPPRC, options.employee.empty() ? "" : "R"},
        {KAVRO_E_D, options.employee.c_str()},   {KAVRO_IND_CONVENIO, by_agreement ? "1" : "0"},
        {KAVRO_FILTRADO, options.where.c_str()}, {KAVRO_ASKS_NOTHING, options.web ? "1" : "0"},
    };
    return std::ranges::all_of(variables,
                               [](auto variable) { return kavro_set(variable.first, variable.second) == KAVRO_DONE; });
}

std::string counted(long count, const std::string& noun) {
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// The run is stored by now, so failing to count its movements is no failure of the run.
void report_success(std::chrono::duration<double> elapsed) {
    std::cout << "Done: ";
    if (kavro_summary summary{}; kavro_summarise(&summary) == KAVRO_DONE) {
        std::cout << counted(summary.employees, "employee") << ", " << counted(summary.movements, "movement") << ", ";
    }
    std::cout << std::fixed << std::setprecision(2) << elapsed.count() << " s.";
    if (int replaced = 0; kavro_count_replaced(&replaced) == KAVRO_DONE && replaced > 0) {
        std::cout << " It replaced the earlier results of " << counted(replaced, "employee") << '.';
    }
    std::cout << '\n';
}

}  // namespace

int run(const Options& options) {
    const auto start = Clock::now();
    const StopOnSignal stopping;
    bool prepared = false;
    {
        // Opening the database and preparing the period wait for another program's lock as the run does, and say so.
        const Dialogue dialogue{options.yes};
        prepared = open_period(options) && set_variables(options);
        if (prepared) O_LQD(selection_of(options).c_str());
    }
    if (!prepared) return report_failure();
    const kavro_status outcome = kavro_outcome();
    if (outcome == KAVRO_FAILED) return report_failure();
    if (outcome == KAVRO_UNTOLD) {
        report_failure();
        return KAVRO_UNTOLD;
    }
    // A run that ended well says nothing in kavro_error, unless its trace could not be stored, which the calls below
    // would let go.
    const std::string trace_not_stored = kavro_error();
    if (outcome == KAVRO_DECLINED) std::cerr << "Declined: nothing was changed.\n";
    if (outcome == KAVRO_DONE) report_success(Clock::now() - start);
    if (!trace_not_stored.empty()) std::cerr << "kavro: " << escaped(trace_not_stored) << '\n';
    if (outcome != KAVRO_DONE) return outcome;
    // The run is stored either way; a script that asks for it learns that the report has something to say.
    if (!report_undone(options) || !options.strict) return KAVRO_DONE;
    std::cerr << "kavro: the run is stored, but left undone what is listed above\n";
    return left_undone;
}

}  // namespace kavro::console

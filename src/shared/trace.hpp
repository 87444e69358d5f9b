// The engine's account of its reasoning, one line to a row of table RRU.
//
// Lines are spooled outside the run's transaction and written when the run has ended, so they outlive a failure.
// Each run numbers its lines in the order written, and marks each with the employee and the concept of whom it tells.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "runtime/pictures.hpp"
#include "shared/run_report.hpp"

namespace kavro {

class Database;

class Trace {
public:
    // A line is written whatever the switches say, or because its owner's switch is on.
    enum class Because { always, switched_on };
    void write(std::initializer_list<Piece> pieces, Because because = Because::always);

    // The run's report hears of the lines written always that tell of a concept not liquidated for want of a
    // setting. Those of a switch are the reasoning of rules, and come only when tracing.
    void report_to(RunReport& report) { report_ = &report; }

    // A line of a switch that tells of a concept not liquidated for want of a setting: the report hears of it whether
    // the switch is on or not, and the trace has it only when it is, as any other line of the switch.
    void write_missing_setting(std::initializer_list<Piece> pieces, bool switched_on);

    // A slip of the set-up that a rule meets as it goes, of the current employee and concept: the report tells it once
    // a cause, with how many employees met it, and the trace has it each time, whatever the switches say.
    void write_slip(std::initializer_list<Piece> pieces);

    // The employee whose turn it is, whom the lines written in it tell of; blank between turns, so that the run's own
    // lines are no employee's. A line about one whom the run passed over is his.
    std::string& employee() { return employee_; }
    // The concept loop names the concept whose filters and policy the lines tell of; blank between concepts.
    void about_concept(std::string_view concepto) { concept_ = concepto; }

    // Moves the spooled lines to RRU, under the next run number. A trace that cannot be written is dropped: it never
    // changes how a run ended. Gives why it could not be written; blank when it was, or there was nothing to write.
    std::string flush(Database& db) noexcept;

private:
    void spool(std::string_view line);
    void spill();
    bool numbers_lines(Database& db);

    // Each line is its employee, its concept and its text, each a size and its bytes.
    std::string lines_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> earlier_lines_{nullptr, std::fclose};
    RunReport* report_ = nullptr;
    std::string employee_;
    Text<4> concept_;
    std::optional<bool> numbered_;  // whether RRU has the columns that number a run's lines, once asked
};

// Writes trace lines for an owner that has a switch: the run, a policy or a restriction. A shared routine takes its
// caller's. With the switch off a line formats nothing.
//
//     trace(" Base ", base, " Al ", glo.f_final);
class Tracer {
public:
    explicit Tracer(Trace& lines, bool on = false) : lines_{&lines}, on_{on} {}

    bool on() const { return on_; }
    void turn(bool on) { on_ = on; }

    template <class... Values>
    void operator()(const Values&... values) const {
        if (on_) [[unlikely]] {
            switched_on(values...);
        }
    }

    template <class... Values>
    [[gnu::cold, gnu::noinline]] void always(const Values&... values) const {
        lines_->write({Piece{values}...});
    }

    // " No liquidado por " a setting that the company has not given: the run's report tells it after "Done".
    template <class... Values>
    [[gnu::cold, gnu::noinline]] void missing_setting(const Values&... values) const {
        lines_->write_missing_setting({Piece{values}...}, on_);
    }

private:
    template <class... Values>
    [[gnu::cold, gnu::noinline]] void switched_on(const Values&... values) const {
        lines_->write({Piece{values}...}, Trace::Because::switched_on);
    }

    Trace* lines_;
    bool on_;
};

}  // namespace kavro

// The engine's account of its reasoning, one line to a row of table RRU.
//
// Lines are spooled outside the run's transaction and written when the run has ended, so they outlive a failure.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "runtime/pictures.hpp"

namespace kavro {

class Database;

class Trace {
public:
    void write(std::initializer_list<Piece> pieces);

    // Moves the spooled lines to RRU. A trace that cannot be written is dropped: it never changes how a run ended.
    void flush(Database& db) noexcept;

private:
    void spill();

    std::string lines_;  // each ends in a zero byte
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> earlier_lines_{nullptr, std::fclose};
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
            always(values...);
        }
    }

    template <class... Values>
    [[gnu::cold, gnu::noinline]] void always(const Values&... values) const {
        lines_->write({Piece{values}...});
    }

private:
    Trace* lines_;
    bool on_;
};

}  // namespace kavro

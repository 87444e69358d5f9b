// The one engine of the process, which the exported functions share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kavro/kavro.h"
#include "runtime/sql/database.hpp"
#include "shared/context.hpp"

namespace kavro::frame {

// Hands the engine's dialogs and progress to a host's callbacks. While one runs, the engine refuses the host's calls.
class CallbackHost : public Host {
public:
    bool ask(std::string_view caption, std::string_view text) override;
    bool ask_named(std::string_view question, std::string_view caption, std::string_view text) override;
    void notify(std::string_view caption, std::string_view text) override;
    void stop(std::string_view text) override;
    void display(const Progress& progress) override;

    bool is_calling() const { return calling_; }
    // Fails with "interrupted: nothing was changed" when the host has asked to stop.
    void stop_if_interrupted() const;
    // The name of the question that `ask` is being asked; blank outside it.
    const std::string& question() const { return question_; }

    kavro_host callbacks{};

private:
    template <class Call>
    void call(Call callback);

    bool calling_ = false;
    std::string question_;
};

// Whether the host has asked the run to stop. Each call of the host's callbacks and each step of progress looks.
bool is_interrupted() noexcept;

class Library {
public:
    static Library& instance();

    void init();
    void kill();

    // Asks the run or the opening in progress, or else the next run, to stop, and gives up the statement that waits
    // for another program's lock. A signal handler or another thread may call it.
    static void interrupt() noexcept;

    void open(const std::string& location);
    void create(const std::string& location, std::string_view script);
    void prepare(const PeriodKey& period);
    void liquidate(std::string_view selection) noexcept;

    // A policy or a restriction that the host calls. The run calls them itself, so the host's call is refused.
    void call(std::string_view name) noexcept;

    // Replaces the host's callbacks, unless a run or a listing is using them.
    void set_host(const kavro_host& callbacks) noexcept;

    // What the last run stored; nothing when it did not end done.
    const kavro_summary& summary();

    // The context with a period prepared and no run in progress; fails otherwise.
    Context& prepared();

    // Does some work for the host and records how it ended. No exception gets past it.
    kavro_status attempt(const std::function<void()>& work) noexcept;

    // Hands the host rows through its callback. The engine's statements and state must hold still until it returns, so
    // the callback may not call the engine. Most listings are of the prepared period.
    enum class Listing { of_period, of_database };
    void list(const std::function<void(Context&)>& listing, Listing of = Listing::of_period);

    kavro_status outcome() const { return outcome_; }
    const std::string& error() const { return error_; }

    CallbackHost host;

private:
    enum class Life { loaded, started, killed };

    struct Engine {
        Engine(const std::string& location, Opening opening, Host& host);
        ~Engine();

        Database db;
        Context ctx;
        bool has_period = false;
        kavro_summary last_run{};
    };

    void require_idle() const;
    bool is_busy() const;  // with a run, a listing or a callback, which calling the engine would disturb
    Engine& engine();
    // Opens the database, for as long as the engine lasts; until it is opened, a request to stop ends the wait.
    void open_engine(const std::string& location, Opening opening, const std::function<void(Engine&)>& check);
    // Work for the host outside a run, whose waits for another program's lock are told and a request to stop ends.
    void stoppable(Engine& opened, const std::function<void()>& work);
    void prepare_on(Engine& opened, const PeriodKey& period);
    void note_trace_not_stored(std::string_view reason);

    Life life_ = Life::loaded;
    std::string location_;  // of the database open, to open it again when its connection is lost
    bool running_ = false;
    bool listing_ = false;
    std::unique_ptr<Engine> engine_;
    kavro_status outcome_ = KAVRO_DONE;
    std::string error_;
};

}  // namespace kavro::frame

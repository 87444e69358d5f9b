// The one engine of the process, which the exported functions share.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kavro/kavro.h"
#include "shared/context.hpp"

namespace kavro::frame {

// Hands the engine's dialogs and progress to a host's callbacks.
class CallbackHost : public Host {
public:
    bool ask(std::string_view caption, std::string_view text) override;
    void notify(std::string_view caption, std::string_view text) override;
    void stop(std::string_view text) override;
    void display(const Progress& progress) override;

    kavro_host callbacks{};

    // Why a policy failed that the host called from a callback. It could not throw through the host, so the run fails
    // when the callback has returned.
    std::optional<std::string> failure_in_callback;

private:
    void fail_if_callback_did();
};

// Whether the host has asked the run to stop. Each call of the host's callbacks and each step of progress looks.
bool is_interrupted() noexcept;

class Library {
public:
    static Library& instance();

    void init();
    void kill();

    // Asks the run in progress, or the next one, to stop. It only sets a flag, so a signal handler may call it.
    static void interrupt() noexcept;

    void open(const std::string& location);
    void create(const std::string& location, std::string_view script);
    void prepare(const PeriodKey& period);
    void liquidate(std::string_view selection) noexcept;

    // Calls a policy or a restriction for the current concept of the run in progress.
    void call(std::string_view name, void (*procedure)(Context&)) noexcept;

    // The context with a period prepared and no run in progress; fails otherwise.
    Context& prepared();

    // Does some work for the host and records how it ended. No exception gets past it.
    kavro_status attempt(const std::function<void()>& work) noexcept;

    // Hands the host rows through its callback. The engine's statements and state must hold still until it returns, so
    // the callback may not call the engine.
    void list(const std::function<void(Context&)>& listing);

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
    };

    void require_idle() const;
    Engine& engine();

    Life life_ = Life::loaded;
    bool running_ = false;
    bool listing_ = false;
    std::unique_ptr<Engine> engine_;
    kavro_status outcome_ = KAVRO_DONE;
    std::string error_;
};

}  // namespace kavro::frame

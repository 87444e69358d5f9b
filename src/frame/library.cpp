#include "frame/library.hpp"

#include <atomic>

#include "run/run.hpp"
#include "runtime/sql/connection.hpp"
#include "shared/guards.hpp"
#include "shared/schema.hpp"

namespace kavro::frame {
namespace {

// Set from a signal handler, so it is a lock-free flag outside the engine, which needs no start-up.
constinit std::atomic<bool> interruption{false};

constexpr std::string_view interrupted = "interrupted: nothing was changed";

}  // namespace

bool is_interrupted() noexcept { return interruption.load(); }

bool CallbackHost::ask(std::string_view caption, std::string_view text) {
    if (callbacks.ask == nullptr) return false;
    const bool ok = callbacks.ask(callbacks.user, std::string{caption}.c_str(), std::string{text}.c_str()) != 0;
    fail_if_callback_did();
    return ok;
}

void CallbackHost::notify(std::string_view caption, std::string_view text) {
    if (callbacks.notify == nullptr) return;
    callbacks.notify(callbacks.user, std::string{caption}.c_str(), std::string{text}.c_str());
    fail_if_callback_did();
}

void CallbackHost::stop(std::string_view text) {
    if (callbacks.stop != nullptr) callbacks.stop(callbacks.user, std::string{text}.c_str());
}

void CallbackHost::display(const Progress& progress) {
    fail_if_callback_did();
    if (callbacks.progress == nullptr) return;
    const std::string employee{progress.nmbemp.view()};
    const std::string concept_name{progress.dsccpt.view()};
    const kavro_progress shown{employee.c_str(), concept_name.c_str(), progress.valores, progress.horas,
                               progress.variable};
    callbacks.progress(callbacks.user, &shown);
    fail_if_callback_did();
}

void CallbackHost::fail_if_callback_did() {
    if (failure_in_callback) throw Failure{*std::exchange(failure_in_callback, std::nullopt)};
    if (is_interrupted()) throw Failure{std::string{interrupted}};
}

Library::Engine::Engine(const std::string& location, Opening opening, Host& host)
    : db{connect(location, opening)}, ctx{db, host} {}

Library::Engine::~Engine() = default;

Library& Library::instance() {
    static Library library;
    return library;
}

void Library::init() {
    if (life_ == Life::loaded) life_ = Life::started;
}

// Shutting down under a run or a listing would free what it works on. Refused, it says so through kavro_outcome.
void Library::kill() {
    if (running_ || listing_) {
        attempt([&] { require_idle(); });
        return;
    }
    life_ = Life::killed;
    engine_.reset();
}

void Library::interrupt() noexcept { interruption = true; }

void Library::open(const std::string& location) {
    require_idle();
    engine_.reset();
    auto opened = std::make_unique<Engine>(location, Opening::existing, host);
    check_is_payroll(opened->db);
    engine_ = std::move(opened);
}

void Library::create(const std::string& location, std::string_view script) {
    require_idle();
    engine_.reset();
    auto opened = std::make_unique<Engine>(location, Opening::create_if_missing, host);
    create_tables(opened->db, script);
    engine_ = std::move(opened);
}

void Library::prepare(const PeriodKey& period) {
    Engine& opened = engine();
    opened.has_period = false;
    reset<HostVariables>(opened.ctx.glo);
    opened.ctx.glo.tipnmn = "N";
    opened.ctx.glo.ind_convenio = "0";
    run::prepare_period(opened.ctx, period);
    opened.has_period = true;
}

void Library::liquidate(std::string_view selection) noexcept {
    run::Outcome outcome;
    attempt([&] {
        Context& ctx = prepared();
        const Restore running{running_, true};
        host.failure_in_callback.reset();
        ctx.progress = {};
        outcome = run::o_lqd(ctx, selection);
        interruption = false;  // it asked this run to stop, not the next
        if (outcome.ending == run::Ending::failed) throw Failure{outcome.error};
    });
    if (outcome.ending == run::Ending::declined) outcome_ = KAVRO_DECLINED;
}

void Library::call(std::string_view name, void (*procedure)(Context&)) noexcept {
    const kavro_status status = attempt([&] {
        if (!running_) throw Failure{joined(name, " was called outside a run; liquidate the period with O_LQD")};
        procedure(engine_->ctx);
    });
    if (status == KAVRO_FAILED && running_) host.failure_in_callback = error_;
}

Context& Library::prepared() {
    if (!engine().has_period) throw Failure{"no period is prepared; call kavro_prepare first"};
    return engine_->ctx;
}

kavro_status Library::attempt(const std::function<void()>& work) noexcept {
    try {
        work();
        error_.clear();
        return outcome_ = KAVRO_DONE;
    } catch (const std::exception& failure) {
        error_ = failure.what();
        return outcome_ = KAVRO_FAILED;
    }
}

void Library::list(const std::function<void(Context&)>& listing) {
    Context& ctx = prepared();
    const Restore busy{listing_, true};
    listing(ctx);
}

void Library::require_idle() const {
    if (life_ == Life::loaded) throw Failure{"the library is not started; call KAVRO_INIT first"};
    if (life_ == Life::killed) throw Failure{"the library has been shut down"};
    if (running_) throw Failure{"a run is in progress; wait until O_LQD returns"};
    if (listing_)
        throw Failure{"a listing is in progress; call the engine when it has returned, not from its callback"};
}

Library::Engine& Library::engine() {
    require_idle();
    if (!engine_) throw Failure{"no database is open; call kavro_open first"};
    return *engine_;
}

}  // namespace kavro::frame

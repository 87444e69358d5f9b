#include "frame/library.hpp"

#include <atomic>

#include "run/run.hpp"
#include "runtime/lent.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/guards.hpp"
#include "shared/schema.hpp"

namespace kavro::frame {
namespace {

// Set from a signal handler, so it is a lock-free flag outside the engine, which needs no start-up.
constinit std::atomic<bool> interruption{false};

// The database of the run or the opening in progress, whose waits a request to stop gives up. It is not freed while a
// request uses it.
constinit Lent<Database*> cancellable;

constexpr std::string_view interrupted = "interrupted: nothing was changed";

constexpr std::string_view waiting_for_lock = "Waiting for another run to end";

// While it lives, a request to stop also gives up the database's waits. Its end spends the request: it was meant
// for this work, not for the next.
class Cancellable {
public:
    explicit Cancellable(Database& db) : db_{db} {
        cancellable.lend(&db);
        if (is_interrupted()) db.cancel();  // made just before, when there was nothing to cancel yet
    }
    ~Cancellable() {
        cancellable.take_back();
        db_.resume();
        interruption = false;
    }
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;

private:
    Database& db_;
};

}  // namespace

bool is_interrupted() noexcept { return interruption.load(); }

// A callback that calls the engine is refused there, so nothing that it does can reach what the engine is doing.
template <class Call>
void CallbackHost::call(Call callback) {
    const Restore calling{calling_, true};
    callback();
}

void CallbackHost::stop_if_interrupted() const {
    if (is_interrupted()) throw Failure{std::string{interrupted}};
}

bool CallbackHost::ask(std::string_view caption, std::string_view text) { return ask_named({}, caption, text); }

bool CallbackHost::ask_named(std::string_view question, std::string_view caption, std::string_view text) {
    if (callbacks.ask == nullptr) return false;
    bool ok = false;
    call([&] {
        const Restore asked{question_, std::string{question}};
        ok = callbacks.ask(callbacks.user, std::string{caption}.c_str(), std::string{text}.c_str()) != 0;
    });
    stop_if_interrupted();
    return ok;
}

void CallbackHost::notify(std::string_view caption, std::string_view text) {
    if (callbacks.notify == nullptr) return;
    call([&] { callbacks.notify(callbacks.user, std::string{caption}.c_str(), std::string{text}.c_str()); });
    stop_if_interrupted();
}

void CallbackHost::stop(std::string_view text) {
    if (callbacks.stop != nullptr) call([&] { callbacks.stop(callbacks.user, std::string{text}.c_str()); });
}

void CallbackHost::display(const Progress& progress) {
    stop_if_interrupted();
    if (callbacks.progress == nullptr) return;
    const std::string employee{progress.nmbemp.view()};
    const std::string concept_name{progress.dsccpt.view()};
    const kavro_progress shown{employee.c_str(), concept_name.c_str(), progress.valores,
                               progress.horas,   progress.variable,    progress.waiting};
    call([&] { callbacks.progress(callbacks.user, &shown); });
    stop_if_interrupted();
}

// A request to stop ends the wait for a server to answer the connecting.
Library::Engine::Engine(const std::string& location, Opening opening, Host& host)
    : db{connect(location, opening,
                 [] {
                     if (is_interrupted()) throw Failure{std::string{interrupted}};
                 })},
      ctx{db, host} {}

Library::Engine::~Engine() = default;

Library& Library::instance() {
    static Library library;
    return library;
}

void Library::init() {
    if (is_busy()) {
        attempt([&] { require_idle(); });
        return;
    }
    if (life_ == Life::loaded) life_ = Life::started;
}

// Shutting down under a run or a listing would free what it works on. Refused, it says so through kavro_outcome.
// Before the start-up there is nothing to shut down, and the library may still be started.
void Library::kill() {
    if (is_busy()) {
        attempt([&] { require_idle(); });
        return;
    }
    if (life_ == Life::loaded) return;
    attempt([&] {
        life_ = Life::killed;
        engine_.reset();
        location_.clear();
    });
}

void Library::interrupt() noexcept {
    interruption = true;
    cancellable.use([](Database* db) { db->cancel(); });
}

// A request to stop that came while it opened, and that no wait found, fails it too: nothing is written yet.
void Library::open(const std::string& location) {
    open_engine(location, Opening::existing, [&](Engine& opened) {
        check_is_payroll(opened.db);
        host.stop_if_interrupted();
    });
}

void Library::create(const std::string& location, std::string_view script) {
    open_engine(location, Opening::create_if_missing, [&](Engine& opened) { create_tables(opened.db, script); });
}

// The database that was open stays open until the new one is: a location that fails, or an opening that is stopped,
// changes nothing.
void Library::open_engine(const std::string& location, Opening opening, const std::function<void(Engine&)>& check) {
    require_idle();
    interruption = false;  // a request made before is not for this database
    auto opened = std::make_unique<Engine>(location, opening, host);
    stoppable(*opened, [&] { check(*opened); });
    engine_ = std::move(opened);
    location_ = location;
}

// A wait for another program's lock on the database is shown as a run's wait is, and a request to stop ends it.
void Library::stoppable(Engine& opened, const std::function<void()>& work) {
    {
        const Cancellable stoppable{opened.db};
        Progress& progress = opened.ctx.progress;
        const Restore waiting{opened.db.waiting(), [&] {
                                  progress = {.nmbemp = waiting_for_lock, .waiting = true};
                                  host.display(progress);
                              }};
        work();
    }
    opened.ctx.progress = {};
}

// A server's connection that was lost since the last call is opened again, as the host would have to do itself. One
// that cannot be opened again leaves the lost one, and its location, for the next call to try again.
void Library::prepare(const PeriodKey& period) {
    Engine& opened = engine();
    interruption = false;  // a request made before is not for the run of this period
    try {
        prepare_on(opened, period);
    } catch (const Failure&) {
        if (!engine().db.is_lost()) throw;
        open(std::string{location_});
        prepare_on(engine(), period);
    }
}

void Library::prepare_on(Engine& opened, const PeriodKey& period) {
    opened.has_period = false;
    take_texts_cut();  // the runs of this period tell what is read for it, not what was read before
    reset<HostVariables>(opened.ctx.glo);
    opened.ctx.glo.tipnmn = "N";
    opened.ctx.glo.ind_convenio = "0";
    opened.ctx.glo.asks_nothing = "0";
    stoppable(opened, [&] {
        run::prepare_period(opened.ctx, period);
        host.stop_if_interrupted();  // a request made while it read, which no wait found
    });
    opened.has_period = true;
}

void Library::liquidate(std::string_view selection) noexcept {
    run::Outcome outcome;
    attempt([&] {
        Context& ctx = prepared();
        engine_->last_run = {};
        const Restore running{running_, true};
        const Cancellable stoppable{ctx.db};
        ctx.progress = {};
        outcome = run::o_lqd(ctx, selection);
        if (outcome.ending == run::Ending::done)
            engine_->last_run = {ctx.progress.variable, ctx.report.movements_stored()};
        if (outcome.ending == run::Ending::failed || outcome.ending == run::Ending::untold)
            throw Failure{outcome.error};
    });
    if (outcome.ending == run::Ending::declined) outcome_ = KAVRO_DECLINED;
    if (outcome.ending == run::Ending::untold) outcome_ = KAVRO_UNTOLD;
    if (outcome_ == KAVRO_DONE || outcome_ == KAVRO_DECLINED) note_trace_not_stored(outcome.trace_not_stored);
}

// The trace never changes how the run ended, but a host that looks for it in RRU after a run that ended well is told
// why it is not there. After one that failed, kavro_error keeps its one reason. A request to stop that ends the wait
// to write the trace changed nothing of the run, which is stored.
void Library::note_trace_not_stored(std::string_view reason) {
    if (reason.empty()) return;
    error_ = joined("the run's trace could not be stored in RRU: ",
                    reason == interrupted ? "the request to stop came while it waited to be written" : reason);
}

void Library::call(std::string_view name) noexcept {
    attempt([&] {
        if (running_) throw Failure{joined(name, " was called from a callback of the run; the run calls it itself")};
        throw Failure{joined(name, " was called outside a run; liquidate the period with O_LQD")};
    });
}

// Accepted, it leaves kavro_outcome telling of the call before, such as O_LQD.
void Library::set_host(const kavro_host& callbacks) noexcept {
    if (is_busy()) {
        attempt([&] { require_idle(); });
        return;
    }
    host.callbacks = callbacks;
}

// What the last run stored: the movements of its selection that the period held before are gone, some of them (passed
// to accounting, of a closed agreement) kept by the agreement cycle, so counting the period's would count those too.
const kavro_summary& Library::summary() {
    prepared();
    return engine_->last_run;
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

void Library::list(const std::function<void(Context&)>& listing, Listing of) {
    Context& ctx = of == Listing::of_period ? prepared() : engine().ctx;
    const Restore busy{listing_, true};
    listing(ctx);
}

void Library::require_idle() const {
    if (life_ == Life::loaded) throw Failure{"the library is not started; call KAVRO_INIT first"};
    if (life_ == Life::killed) throw Failure{"the library has been shut down"};
    if (running_) throw Failure{"a run is in progress; wait until O_LQD returns"};
    if (listing_)
        throw Failure{"a listing is in progress; call the engine when it has returned, not from its callback"};
    if (host.is_calling()) throw Failure{"the engine was called from its own callback; call it when that has returned"};
}

bool Library::is_busy() const { return running_ || listing_ || host.is_calling(); }

Library::Engine& Library::engine() {
    require_idle();
    if (!engine_) throw Failure{"no database is open; call kavro_open first"};
    return *engine_;
}

}  // namespace kavro::frame

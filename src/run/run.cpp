#include "run/run.hpp"

#include "run/driver.hpp"
#include "run/policy_keys.hpp"
#include "run/progress.hpp"
#include "run/selection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/dialogs.hpp"
#include "shared/guards.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::run {
namespace {

// A setting under a name that no rule reads is most often a misspelling, or a value put in the other of the two
// tables of settings, and pays as if it were not there; so does a concept's key that only other policies read. The
// trace has each of them, the report the first few.
void report_unread_keys(Context& ctx) {
    const KeyReaders readers;
    for (const std::string_view name : ctx.parameters.unread_system_keys()) {
        ctx.trace.write({readers.is_read_by_any(name)
                             ? ctx.report.note_key_of_other_kind({}, {}, name)
                             : ctx.report.note_unread_key({}, {}, name, nearest_declared_system_key(name))});
    }
    for (const ConceptRow& concept_row : ctx.glo.tab_c) {
        const std::string_view code = concept_row.concepto.view();
        const std::string_view policy = concept_row.pol_period.view();
        const ConceptReaders of_concept{ctx, readers, code, policy};
        for (const std::string_view name : ctx.parameters.names_set_for(code)) {
            if (of_concept.reads(name)) continue;
            const std::string others = readers.policies_reading(name);
            ctx.trace.write({!others.empty() ? ctx.report.note_key_of_other_policies(code, policy, name, others)
                             : is_declared_system_key(name)
                                 ? ctx.report.note_key_of_other_kind(code, policy, name)
                                 : ctx.report.note_unread_key(code, policy, name, of_concept.nearest(name))});
        }
    }
}

void run_in_transaction(Context& ctx, std::string_view argument, SelectionFilters& filters) {
    // The host may run the same prepared period again, whatever this run does to its variables.
    const Restore<HostVariables> host_variables{ctx.glo};
    const MovedPeriod period{ctx};
    const CurrentRowsKept rows{ctx};

    ctx.report.clear();
    // The host's condition chooses the employees before the run locks anything.
    ctx.parameters.load(ctx.db);
    start_run(ctx);
    const Selection selection{ctx, argument};

    Transaction transaction{ctx.db};
    ctx.db.lock(MlqRow::table());  // two runs at once would each miss the other's movements, and pay twice
    ctx.per_run.clear();
    ctx.per_employee.clear();
    drive(ctx, selection, filters);
    report_unread_keys(ctx);
    transaction.commit();
}

Outcome failed(Context& ctx, std::string_view reason, std::string_view report) {
    ctx.trace.write({report});
    if (!is_web_host(ctx)) ctx.host.stop(report);
    return {Ending::failed, std::string{reason}};
}

// ERROR_SQL: the one report of a failed statement.
Outcome error_sql(Context& ctx, const SqlFailure& failure, const SelectionFilters& filters) {
    Outcome outcome = failed(ctx, failure.what(), joined(" ERROR ", failure.what(), " ", failure.statement()));
    ctx.trace.write({" FILTRO EMP  ", filters.filtroemp});
    ctx.trace.write({" FILTRO OTRO  ", filters.filtradootro});
    return outcome;
}

Outcome outcome_of_run(Context& ctx, std::string_view selection) {
    SelectionFilters filters;
    try {
        run_in_transaction(ctx, selection, filters);
        return {};
    } catch (const Declined&) {
        return {Ending::declined};
    } catch (const UntoldCommit& failure) {
        failed(ctx, failure.what(), failure.what());
        return {Ending::untold, failure.what()};
    } catch (const ConnectionLost& failure) {
        // What the run reads before its transaction begins changes nothing either.
        constexpr std::string_view unchanged = "; nothing was changed";
        const std::string_view reason = failure.what();
        const std::string told = reason.ends_with(unchanged) ? std::string{reason} : joined(reason, unchanged);
        return failed(ctx, told, told);
    } catch (const SqlFailure& failure) {
        return error_sql(ctx, failure, filters);
    } catch (const std::exception& failure) {
        return failed(ctx, failure.what(), failure.what());
    }
}

// What the run read cut, and what was read before it for its period, whether it ended well or not.
void report_texts_cut(Context& ctx) {
    for (const std::string& line : take_texts_cut()) {
        ctx.trace.write({" ", line});
        ctx.report.note_text_cut(line);
    }
}

}  // namespace

// A wait for the lock is shown, and the host may stop it, that of writing the trace too: a run stopped while another
// holds the lock leaves its trace unwritten rather than wait for it.
Outcome o_lqd(Context& ctx, std::string_view selection) {
    const Restore waiting{ctx.db.waiting(), [&ctx] {
                              const Restore shown{ctx.progress.waiting, true};
                              show_stage(ctx, "Waiting for another run to end");
                          }};
    Outcome outcome;
    {
        // What the server warns of in the run is the run's to tell.
        const Restore told{ctx.db.noticed(), [&ctx](std::string_view notice) {
                               ctx.trace.write({" SERVIDOR ", notice});
                           }};
        outcome = outcome_of_run(ctx, selection);
    }
    report_texts_cut(ctx);
    if (outcome.ending != Ending::done) ctx.report.roll_back();
    ctx.db.resume();  // a cancel was meant for the run's own statements, not for the writing of its trace
    outcome.trace_not_stored = ctx.trace.flush(ctx.db);
    return outcome;
}

}  // namespace kavro::run

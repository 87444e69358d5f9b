/*
 * Derives the run's kind, records who was paid and runs the steps' statements. Step's execute and
 * count both go through its for_each_row, so the filters and the trace are kept in one place.
 */
#include "run/state.hpp"

#include "run/cycle.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::run {
namespace {

RunKind kind_of(const Text<1>& tipnmn) {
    if (tipnmn.is("P")) return RunKind::vacations;
    if (tipnmn.is("V")) return RunKind::reported_values;
    if (tipnmn.is("D")) return RunKind::additional;
    if (tipnmn.is("I")) return RunKind::first_liquidation;
    return RunKind::normal;
}

// The employee's record. Those of the queue are read a block at a time.
std::optional<EmpRow> employee_record(Context& ctx, std::string_view code) {
    // An empty list already answers that the employee is missing; only without a list does the
    // statement below run.
    if (auto records = cached::rows_from_block<EmpRow>(ctx, code)) {
        if (records->empty()) return std::nullopt;
        return records->front();
    }
    return ctx.db.first<EmpRow>("WHERE EMPLEADO = ?", code);
}

}  // namespace

// Members are initialised in the order of their declaration: ctx must stay ahead of settings and
// dates_on_entry, which read it.
Run::Run(Context& context, const Selection& selected, SelectionFilters& reported_filters)
    : ctx{context}, filters{reported_filters}, selection{selected}, kind{kind_of(context.glo.tipnmn)} {}

void Run::paid(const std::string& code) {
    if (followed.contains(code)) liquidated.insert(code);
    // A code already held costs no second look; one whose answer was no is asked again at his next
    // verdict.
    if (!paid_closed_already.contains(code) && period_closed_already(*this, code)) paid_closed_already.insert(code);
}

void Step::execute(const Sql& statement) {
    for_each_row(statement, [](ResultRow& /*none*/) {});
}

void Step::for_each_row(const Sql& statement, RowReceiver receiver) {
    // Set before the statement runs, so that it is there to be named should the statement fail;
    // the traces come only after success.
    run.filters.filtradootro = statement.shown();
    db.for_each_row(statement.text, statement.values, receiver);
    trace(" FILTRO SQL  ", statement.text);
    trace(" FILTRO EMP  ", run.filters.filtroemp);
    trace(" FILTRO OTRO  ", run.filters.filtradootro);
}

int Step::count(const Sql& statement) {
    // Stays 0 when no row comes.
    int counted = 0;
    for_each_row(statement, [&](ResultRow& row) { row.read(0, counted); });
    return counted;
}

bool Step::fetch_employee(std::string_view code) {
    const auto found = employee_record(ctx, code);
    // When nobody is found, emp keeps the employee before, so the caller must heed the result.
    if (found) {
        emp = *found;
    } else {
        trace_always(" EMPLEADO ", trimmed(code), " no encontrado ", " SYFQEMP:EMPLEADO ", trimmed(code));
    }
    return found.has_value();
}

std::vector<Text<4>> concepts_with_key(Context& ctx, std::string_view key, std::string_view value) {
    std::vector<Text<4>> concepts;
    for (const CvrRow& cvr : all_rows<CvrRow>(ctx)) {
        // Compares with the last one listed only, so it relies on a concept's rows standing
        // together: A, A, B gives A, B.
        const bool listed = !concepts.empty() && concepts.back() == cvr.concepto;
        if (cvr.variable_.is(key) && cvr.dato.is(value) && !listed) concepts.push_back(cvr.concepto);
    }
    return concepts;
}

}  // namespace kavro::run

#include "vosk/totals.hpp"

#include <algorithm>
#include <list>
#include <vector>

#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/calendar.hpp"
#include "vosk/lookup.hpp"
#include "vosk/storing.hpp"

namespace kavro::vosk {
namespace {

// The places of the concepts in the run's queue, from 1.
struct QueuePlaces {
    explicit QueuePlaces(Context& ctx) {
        const std::vector<ConceptRow>& queue = ctx.glo.tab_c;
        for (std::size_t place = 0; place < queue.size(); ++place) places[queue[place].concepto] = place + 1;
    }

    CodeMap<4, std::size_t> places;
};

struct Grouping {
    // The signed percentage of a concept; 0 when it is no member.
    double percent(std::string_view concept_code) const {
        const double* found = percents.find(concept_code);
        return found != nullptr ? *found : 0;
    }

    // The same, of a row's concept; of a movement of the pass, by its concept's place in the queue where it has one.
    template <class Row>
    double percent_of(const Row& row) const {
        return percent(row.concepto.view());
    }
    double percent_of(const PassMovement& movement) const {
        if (movement.place == 0 || by_place.empty()) return percent(movement.concepto.view());
        return by_place[movement.place];
    }

    std::vector<CadRow> members;
    CodeMap<4, double> percents;
    std::vector<double> by_place;  // by the place of each concept in the queue, when a member has one; else empty
    std::size_t last_place = 0;    // in the run's queue of concepts, of the member liquidated last, from 1
    const ConceptRow* last_member = nullptr;
    std::string unknown_member;  // the first that CPT and the paid history lack, which no movement of a run can be
};

// A concept that CPT no longer holds may stay in a grouping for the totals of what was paid with it. Asked only of a
// code that CPT lacks.
bool is_in_paid_history(Context& ctx, std::string_view code) {
    return ctx.db.value<int>(
               "SELECT COUNT(*) FROM CAD WHERE CAD.CONCEPTO = ?"
               " AND EXISTS (SELECT 1 FROM ACU WHERE ACU.CONCEPTO = CAD.CONCEPTO)",
               std::string{code})
         > 0;
}

struct Groupings {
    explicit Groupings(Context& ctx) : places{ctx.per_run.get<QueuePlaces>(ctx).places} {
        const std::vector<ConceptRow>& queue = ctx.glo.tab_c;
        CodeMap<4, bool> concepts;
        for (const CptRow& row : all_rows<CptRow>(ctx)) concepts[row.concepto] = true;
        for (const CadRow& row : all_rows<CadRow>(ctx)) {
            if (row.agrupacion.blank()) continue;
            Grouping& grouping = by_code[row.agrupacion];
            grouping.members.push_back(row);
            const double signed_percent = row.signo == "+" ? row.porcent : -row.porcent;
            grouping.percents[row.concepto] += signed_percent;
            if (grouping.unknown_member.empty() && concepts.find(row.concepto) == nullptr
                && !is_in_paid_history(ctx, row.concepto.view()))
                grouping.unknown_member = trimmed(row.concepto.view());
            const std::size_t* place = places.find(row.concepto);
            if (place == nullptr) continue;
            grouping.by_place.resize(queue.size() + 1);
            grouping.by_place[*place] += signed_percent;
            if (*place > grouping.last_place) {
                grouping.last_place = *place;
                grouping.last_member = &queue[*place - 1];
            }
        }
    }

    CodeMap<4, Grouping> by_code;
    const CodeMap<4, std::size_t>& places;  // of the concepts in the run's queue, from 1
};

// A grouping that a key names and CAD lacks totals 0: most often a code mistyped, or a grouping never filled.
const Grouping* find_grouping(Context& ctx, std::string_view code) {
    const Grouping* found = ctx.per_run.get<Groupings>(ctx).by_code.find(code);
    if (found == nullptr && !is_blank(code)) [[unlikely]] {
        ctx.trace.write_slip({"grouping ", trimmed(code),
                              " has no rows in CAD, so its total is 0; add its concepts to "
                              "CAD, or correct the key that names it"});
    }
    return found;
}

// A concept that totals what this employee has been paid so far sees only the concepts liquidated before it, and never
// one that CPT lacks. A concept no longer in CPT that the paid history (ACU) holds is a grouping's on purpose, for the
// totals of the history, and is not told.
void check_members(Context& ctx, const Grouping& grouping, std::string_view code) {
    if (!grouping.unknown_member.empty()) [[unlikely]] {
        ctx.trace.write_slip({"it totals grouping ", trimmed(code), ", whose concept ", grouping.unknown_member,
                              " CPT lacks, so the total leaves it out; correct the code in CAD"});
    }
    const std::size_t* place = ctx.per_run.get<QueuePlaces>(ctx).places.find(ctx.tbc.concepto);
    if (place == nullptr || grouping.last_place <= *place) return;
    const ConceptRow& later = *grouping.last_member;
    ctx.trace.write_slip({"it totals grouping ", trimmed(code), ", whose concept ", later.concepto,
                          " is liquidated after it (PRIORIDAD ", later.prioridad, " to its ", ctx.tbc.prioridad,
                          "), so the total leaves that out; give it a PRIORIDAD above its grouping's concepts"});
}

// What a row with a concept, hours and a value adds to a total.
template <class Row>
double share(const Grouping& grouping, const Row& row, Total mode) {
    const double percent = grouping.percent_of(row);
    const double amount = mode == Total::hours ? row.horas : row.valor;
    // Whole members stay exact, so that amounts that cancel out give 0.
    if (percent == 100) return amount;
    if (percent == -100) return -amount;
    return amount * percent / 100;
}

template <class Rows>
double total(const Grouping& grouping, const Rows& rows, Total mode) {
    double sum = 0;
    for (const auto& row : rows) sum += share(grouping, row, mode);
    return sum;
}

// The paid histories read so far: the employee's and, now and then, an alias's. A block of the queue reads its
// employees' histories from the first day of the queue's month on, which is as far back as most totals look; a total
// that looks further back reads the rest then.
struct Histories {
    struct History {
        Text<20> employee;
        std::vector<PaidAmount> rows;
        Day held_from;  // the rows dated before it are not read yet; none once every row is
    };
    std::list<History> read;
};

PaidAmount paid_amount(ResultRow& row, int first) {
    PaidAmount paid;
    row.read_code(first, paid.concepto);
    row.read(first + 1, paid.f_p);
    row.read(first + 2, paid.horas);
    row.read(first + 3, paid.valor);
    return paid;
}

using HistoryParts = PartsByEmployee<std::vector<PaidAmount>>;

// A part of the history by its dates, as the rows of a day: the rows after it, and those up to it. Together they hold
// every row once. A date that does not read as one, which a database that keeps dates as text may hold in any form
// and sort anywhere, goes with the rows after the day, so that it is read, and refused, whatever day it may stand for.
struct DatedPart {
    std::string_view condition;  // empty for every row
    Day day;
};
constexpr std::string_view dated_after = " AND (F_P > ? OR NOT IS_DATE(F_P))";
constexpr std::string_view dated_up_to = " AND F_P <= ? AND IS_DATE(F_P)";

// Those of a block of the queue's employees, in the order that each alone would read his.
bool read_histories(Context& ctx, std::span<const std::string> employees, DatedPart part, HistoryParts& histories,
                    RowBudget& budget) {
    SqlValues values;
    const std::string statement =
        joined("SELECT EMPLEADO, CONCEPTO, F_P, HORAS, VALOR FROM ACU WHERE EMPLEADO IN ", list_of(employees, values),
               part.condition, " ORDER BY EMPLEADO, F_P, CONCEPTO, VALOR, HORAS");
    if (!part.condition.empty()) values.emplace_back(part.day);
    BlockRows rows{histories, budget};
    ctx.db.for_each_row(statement, values, [&](ResultRow& row) {
        if (auto* history = rows.part_of(row.text(0))) history->push_back(paid_amount(row, 1));
    });
    return rows.all_owned();
}

// The part `part` of the histories of a block of the queue, for `from_block`.
auto block_reader(Context& ctx, DatedPart part) {
    return [&ctx, part](std::span<const std::string> employees, HistoryParts& histories, RowBudget& budget) {
        return read_histories(ctx, employees, part, histories, budget);
    };
}

// The employee's alone. These columns and this order are those of the employee's index, so the wide rows are never
// touched.
std::vector<PaidAmount> read_own_history(Context& ctx, std::string_view employee, DatedPart part = {}) {
    std::vector<PaidAmount> history;
    SqlValues values{employee};
    if (!part.condition.empty()) values.emplace_back(part.day);
    ctx.db.for_each_row(joined("SELECT CONCEPTO, F_P, HORAS, VALOR FROM ACU WHERE EMPLEADO = ?", part.condition,
                               " ORDER BY F_P, CONCEPTO, VALOR, HORAS"),
                        values, [&](ResultRow& row) { history.push_back(paid_amount(row, 0)); });
    return history;
}

// The first day of the month that the queue is paid in; none where its period names no month.
Day queue_month(Context& ctx) {
    const PeriodKey& period = ctx.per_run.get<cached::QueueInBlocks>(ctx).period;
    const int year = whole(period.ano.number());
    const int month = whole(period.mes.number());
    return year > 0 && month >= 1 && month <= 12 ? Day::of(year, month, 1) : Day{};
}

// Databases differ on where rows without a date go.
void sort_by_date(std::vector<PaidAmount>& history) {
    if (!std::ranges::is_sorted(history, {}, &PaidAmount::f_p)) std::ranges::stable_sort(history, {}, &PaidAmount::f_p);
}

// The employee's history from his block of the queue, from the queue's month on, or else all of it, read alone.
Histories::History read_history(Context& ctx, const Text<20>& employee) {
    Histories::History history{employee, {}, {}};
    if (!in_use<AcuRow>(ctx)) return history;
    const Day month = queue_month(ctx);
    const DatedPart part = month ? DatedPart{dated_after, month - 1} : DatedPart{};
    if (auto block = from_block<PaidAmount, std::vector<PaidAmount>>(ctx, employee.view(), block_reader(ctx, part))) {
        history.rows = std::move(*block);
        history.held_from = month;
    } else {
        history.rows = read_own_history(ctx, employee.view());
    }
    sort_by_date(history.rows);
    return history;
}

// The blocks of the rows that the histories lack, which start at the turn that asks for them.
struct EarlierPaid {};

// The rows that a history lacks, dated before those that it holds: from a block that starts at the employee's turn,
// or else read alone.
std::vector<PaidAmount> read_earlier(Context& ctx, const Text<20>& employee, Day before) {
    const DatedPart part{dated_up_to, before - 1};
    if (auto block = from_block<EarlierPaid, std::vector<PaidAmount>>(ctx, employee.view(), block_reader(ctx, part),
                                                                      Ahead::none)) {
        return std::move(*block);
    }
    return read_own_history(ctx, employee.view(), part);
}

// The earlier rows go after those without a date and before the first with one, where a read of the whole history
// puts them: so the rows of a day keep that read's order, and the totals add them up in it. Only the rows without a
// day, which no total counts, may come in another order on a server, which sorts NULL last.
void read_rest(Context& ctx, Histories::History& history) {
    const std::vector<PaidAmount> earlier = read_earlier(ctx, history.employee, history.held_from);
    const auto first_dated =
        std::ranges::find_if(history.rows, [](const PaidAmount& row) { return static_cast<bool>(row.f_p); });
    history.rows.insert(first_dated, earlier.begin(), earlier.end());
    sort_by_date(history.rows);
    history.held_from = {};
}

// The employee's history, read at least as far back as the day: all of it for none.
std::span<const PaidAmount> paid_history_from(Context& ctx, std::string_view employee, Day from) {
    auto& read = ctx.per_employee.get<Histories>(ctx).read;
    const Text<20> code = employee;
    auto found = std::ranges::find(read, code, &Histories::History::employee);
    Histories::History& history = found != read.end() ? *found : read.emplace_back(read_history(ctx, code));
    if (from < history.held_from) read_rest(ctx, history);
    return history.rows;
}

std::span<const PaidAmount> dated_in(std::span<const PaidAmount> history, Day from, Day to) {
    const auto first = std::ranges::lower_bound(history, std::max(from, Day{1}), {}, &PaidAmount::f_p);
    return {first, std::ranges::upper_bound(first, history.end(), to, {}, &PaidAmount::f_p)};
}

// What the totals read of an MLQ row.
struct StoredAmount {
    Text<4> concepto;
    double horas = 0;
    double valor = 0;
    Text<4> ano;
    Text<2> mes;
    Text<2> periodo;
    Text<12> n_prestamo;
};

// An employee's stored movements in the period's payroll, pending ones left out. Never cached: the run writes MLQ.
std::vector<StoredAmount> stored_amounts(Context& ctx, std::string_view employee) {
    const auto rows = ctx.db.query<Code<4>, double, double, Code<4>, Code<2>, Code<2>, Code<12>>(
        "SELECT CONCEPTO, HORAS, VALOR, ANO, MES, PERIODO, N_PRESTAMO FROM MLQ "
        "WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? AND (IS_BLANK(ESTADO) OR ESTADO <> '1') ORDER BY CNSMLQ",
        employee, ctx.glo.tipo_nom.view(), ctx.glo.clase_nom.view());
    std::vector<StoredAmount> amounts;
    amounts.reserve(rows.size());
    for (const auto& [concepto, horas, valor, ano, mes, periodo, n_prestamo] : rows) {
        amounts.push_back({concepto, horas, valor, ano, mes, periodo, n_prestamo});
    }
    return amounts;
}

bool of_this_period(const Context& ctx, const StoredAmount& row) {
    return row.periodo == ctx.glo.prd && row.mes == ctx.glo.mes && row.ano == ctx.glo.ano;
}

}  // namespace

double o_baselq(Context& ctx, std::string_view grouping, std::string_view employee, Total mode) {
    const Grouping* members = find_grouping(ctx, grouping);
    if (members == nullptr) return 0;
    if (is_current_pass(ctx, employee)) {
        check_members(ctx, *members, grouping);
        return total(*members, pass_movements(ctx), mode);
    }
    if (const auto* stored = run_movements(ctx, employee)) {
        double sum = 0;
        for (const StoredMovement& movement : *stored) {
            if (!movement.pending()) sum += share(*members, movement, mode);
        }
        return sum;
    }

    double sum = 0;
    for (const StoredAmount& row : stored_amounts(ctx, employee)) {
        if (of_this_period(ctx, row)) sum += share(*members, row, mode);
    }
    return sum;
}

double o_baselq(Context& ctx, std::string_view grouping, Total mode) {
    return o_baselq(ctx, grouping, ctx.emp.empleado, mode);
}

double o_basenv(Context& ctx, std::string_view grouping, Total mode) {
    const Grouping* members = find_grouping(ctx, grouping);
    if (members == nullptr) return 0;
    double sum = 0;
    for (const auto& row : ctx.glo.tab_n) {
        if (row.is_reported()) sum += share(*members, row, mode);
    }
    return sum;
}

double o_restba(Context& ctx, std::string_view grouping) { return o_basenv(ctx, grouping, Total::hours); }

double o_salpro(Context& ctx, std::string_view grouping, std::string_view employee, Day from, Day to, Total mode) {
    const Grouping* members = find_grouping(ctx, grouping);
    if (members == nullptr || to < from) return 0;
    // The month's days before the period are paid by its earlier periods, which ACU holds once they are closed.
    if (from < ctx.glo.f_inicial && to >= ctx.glo.f_inicial.first_of_month()) ctx.report.read_month_history();
    return total(*members, dated_in(paid_history_from(ctx, employee, from), from, to), mode);
}

double o_salpro(Context& ctx, std::string_view grouping, Day from, Day to, Total mode) {
    return o_salpro(ctx, grouping, ctx.emp.empleado, from, to, mode);
}

double o_salprolq(Context& ctx, std::string_view grouping, std::string_view employee, Day from, Day to, Total mode) {
    return o_salpro(ctx, grouping, employee, from, to, mode);
}

double o_salprolq(Context& ctx, std::string_view grouping, Day from, Day to, Total mode) {
    return o_salpro(ctx, grouping, from, to, mode);
}

double o_basemlqf(Context& ctx, std::string_view grouping, Day from, Day to, Total mode, std::string_view loan) {
    const Grouping* members = find_grouping(ctx, grouping);
    if (members == nullptr || to < from) return 0;
    const Text<12> only_loan = loan;
    double sum = 0;
    for (const StoredAmount& row : stored_amounts(ctx, ctx.emp.empleado)) {
        if (of_this_period(ctx, row) || (!only_loan.blank() && row.n_prestamo != only_loan)) continue;
        const CprRow* period = find_period(ctx, row.ano, row.mes, row.periodo);
        if (period != nullptr && period->f_ini <= to && period->f_fin >= from) sum += share(*members, row, mode);
    }
    return sum;
}

void o_cargaracu(Context& ctx) { paid_history(ctx, ctx.emp.empleado); }

std::span<const PaidAmount> paid_history(Context& ctx, std::string_view employee) {
    return paid_history_from(ctx, employee, Day{});
}

std::span<const PaidAmount> paid_history(Context& ctx, Day from, Day to) {
    return dated_in(paid_history_from(ctx, ctx.emp.empleado, from), from, to);
}

std::span<const CadRow> grouping_members(Context& ctx, std::string_view grouping) {
    const Grouping* found = find_grouping(ctx, grouping);
    if (found == nullptr) return {};
    return found->members;
}

bool in_grouping(Context& ctx, std::string_view grouping, std::string_view concept_code) {
    const Grouping* found = find_grouping(ctx, grouping);
    return found != nullptr && found->percents.find(concept_code) != nullptr;
}

std::size_t place_in_queue(Context& ctx, std::string_view concept_code) {
    const std::size_t* place = ctx.per_run.get<QueuePlaces>(ctx).places.find(concept_code);
    return place != nullptr ? *place : 0;
}

double grouping_weight(Context& ctx, std::string_view grouping, std::string_view concept_code) {
    const Grouping* found = find_grouping(ctx, grouping);
    return found != nullptr ? found->percent(concept_code) / 100 : 0;
}

}  // namespace kavro::vosk

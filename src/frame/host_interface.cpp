// The functions of kavro/kavro.h.

#include <cstddef>
#include <cstring>

#include "frame/library.hpp"
#include "run/progress.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/logs.hpp"

namespace kavro::frame {
namespace {

Library& library() { return Library::instance(); }

std::string text_of(const char* text) { return text != nullptr ? text : ""; }

// A code that is too long must not be cut, or it would name another period or employee.
// Refused, it leaves the variable as it was.
template <std::size_t Width>
void assign(Text<Width>& variable, const char* value) {
    const Text<Width> given{trimmed(text_of(value))};
    if (given != text_of(value)) throw Failure{joined('"', value, "\" is too long: ", Width, " characters at most")};
    variable = given;
}

PeriodKey period_key(const kavro_period* period) {
    if (period == nullptr) throw Failure{"no period was given"};
    PeriodKey key;
    assign(key.tipo_nom, period->type);
    assign(key.clase_nom, period->class_);
    assign(key.ano, period->year);
    assign(key.mes, period->month);
    assign(key.prd, period->period);
    return key;
}

// GLO:TIPNMN: only the kinds that the engine knows, as any other would run as a normal one without a word. Blank is a
// normal run, as "N" is.
void assign_kind(Text<1>& tipnmn, const char* value) {
    const std::string kind = upper(trimmed(text_of(value)));
    const bool known = kind.empty() || (kind.size() == 1 && contains("NPVDI", kind));
    if (!known) {
        throw Failure{joined("there is no kind of run \"", text_of(value), "\"; use N, P, V, D or I")};
    }
    tipnmn = kind;
}

// GLO:TIPPRC: "R" re-runs one employee, and blank runs the selection; any other would run the whole period.
void assign_process(Text<1>& tipprc, const char* value) {
    const std::string process = upper(trimmed(text_of(value)));
    if (!process.empty() && process != "R") {
        throw Failure{joined("there is no process \"", text_of(value), "\"; use R for a re-run, or blank")};
    }
    tipprc = process;
}

// "1" or "0", and blank for "0".
void assign_switch(Text<1>& variable, const char* value) {
    const std::string given{trimmed(text_of(value))};
    if (!given.empty() && given != "0" && given != "1") throw Failure{joined('"', given, "\" is neither 1 nor 0")};
    variable = given.empty() ? "0" : given;
}

// The variable comes from C as a number, which may be none of the enumeration's: it is read as one before it is
// compared.
void set(Globals& glo, int variable, const char* value) {
    switch (variable) {
        case KAVRO_TIPNMN: return assign_kind(glo.tipnmn, value);
        case KAVRO_TIPPRC: return assign_process(glo.tipprc, value);
        case KAVRO_E_D: return assign(glo.e_d, value);
        case KAVRO_IND_CONVENIO: return assign_switch(glo.ind_convenio, value);
        case KAVRO_FILTRADO: glo.filtrado = text_of(value); return;
        case KAVRO_PROCESO_WEB: return assign(glo.proceso_web, value);
        case KAVRO_USUARIO: return assign(glo.usuario, value);
        case KAVRO_CIAUSR: return assign(glo.ciausr, value);
        case KAVRO_CNFOPCION: return assign(glo.cnfopcion, value);
        case KAVRO_ASKS_NOTHING: return assign_switch(glo.asks_nothing, value);
        default: throw Failure{joined("there is no variable number ", variable, "; use one of kavro_variable")};
    }
}

// A callback or a place for the answer that the caller must give.
template <class Pointer>
Pointer& given(Pointer& pointer, std::string_view what) {
    if (pointer == nullptr) throw Failure{joined("no ", what, " was given")};
    return pointer;
}

// The condition on M that finds the period's movements, and only one employee's when he is named. His code is matched
// as the run matches it, trailing blanks set aside.
struct MovementsOf {
    MovementsOf(const Globals& glo, std::string_view employee)
        : values{glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd} {
        if (is_blank(employee)) return;
        condition += " AND TEXT_OF(M.EMPLEADO) = TEXT_OF(?)";
        values.emplace_back(employee);
    }

    std::string condition = " WHERE M.TIPO_NOM = ? AND M.CLASE_NOM = ? AND M.ANO = ? AND M.MES = ? AND M.PERIODO = ?";
    SqlValues values;
};

// The engine's kinds and the header's come from one list, kavro/undone_kinds.h. A host built against an earlier header
// reads the kinds that it knows by the same numbers: a new kind is added at the end of the list.
static_assert(undone_kinds == KAVRO_UNDONE_KINDS);
static_assert(KAVRO_MISSING_SETTING == 0 && KAVRO_CODE_NOT_FOUND == 1 && KAVRO_WITHOUT_SALARY == 2
              && KAVRO_MISSING_LEGAL_VALUE == 3 && KAVRO_NOBODY_SELECTED == 4 && KAVRO_UNUSABLE_SETTING == 5
              && KAVRO_UNREAD_KEY == 6 && KAVRO_LEFT_OUT == 7 && KAVRO_UNCLOSED_PERIOD == 8 && KAVRO_PAID_FROM_HIRE == 9
              && KAVRO_UNREADABLE_VALUE == 10 && KAVRO_SETTLEMENT_NOVELTY == 11 && KAVRO_LEAVER_NOT_PAID == 12);
static_assert(run::question_names::pending_sendings == KAVRO_ASKS_PENDING_SENDINGS
              && run::question_names::replace_results == KAVRO_ASKS_REPLACE_RESULTS
              && run::question_names::rerun_without_results == KAVRO_ASKS_RERUN_WITHOUT_RESULTS);

// A host built against an earlier header reads these fields where they were then.
struct EarlierUndone {
    kavro_undone_kind kind;
    long of_kind;
    const char* employee;
    const char* concept_;
    const char* text;
};
static_assert(offsetof(kavro_undone, of_kind) == offsetof(EarlierUndone, of_kind)
              && offsetof(kavro_undone, employee) == offsetof(EarlierUndone, employee)
              && offsetof(kavro_undone, concept_) == offsetof(EarlierUndone, concept_)
              && offsetof(kavro_undone, text) == offsetof(EarlierUndone, text));

void list_undone(const RunReport& report, const std::function<void(const kavro_undone&)>& each) {
    for (const UndoneLine& line : report.lines()) {
        each({static_cast<kavro_undone_kind>(line.kind), report.count(line.kind), line.employee.c_str(),
              line.concept_code.c_str(), line.text.c_str(), line.employees});
    }
}

void list_movements(Context& ctx, std::string_view employee, const std::function<void(const kavro_movement&)>& each) {
    const MovementsOf movements{ctx.glo, employee};
    const std::string sql =
        "SELECT M.EMPLEADO, E.NOMBRE, E.APELLIDO, M.CONCEPTO, C.DESCRIPCION, M.TIPO_C, M.ESTADO, M.HORAS, M.VALOR,"
        " M.CNSMLQ, M.CCOSTO, M.N_PRESTAMO, M.CANTIDAD, M.BASE FROM MLQ M"
        " LEFT JOIN EMP E ON E.EMPLEADO = M.EMPLEADO LEFT JOIN CPT C ON C.CONCEPTO = M.CONCEPTO"
        + movements.condition + " ORDER BY M.EMPLEADO, M.PRIORIDAD, M.CNSMLQ";
    ctx.db.for_each_row(sql, movements.values, [&](ResultRow& row) {
        const auto text = [&](int column) { return std::string{trimmed(row.text(column))}; };
        const std::string code = text(0);
        const std::string first_name = text(1);
        const std::string name = first_name + (first_name.empty() ? "" : " ") + text(2);
        const std::string concept_code = text(3);
        const std::string description = text(4);
        const std::string cost_centre = text(10);
        const std::string loan = text(11);
        each({code.c_str(), name.c_str(), concept_code.c_str(), description.c_str(), text(5) == deduction,
              text(6) == "1", row.number(7), row.number(8), static_cast<long>(row.number(9)), cost_centre.c_str(),
              loan.c_str(), row.number(12), row.number(13)});
    });
}

// A trace table that an earlier version created numbers no run. Listing it changes nothing, that table neither: the
// next run's trace gives it the columns.
bool numbers_runs(Database& db) { return db.has_table(RruRow::table().name()) && db.has_columns(RruRow::table()); }

// A run's lines of the employee (the last run's, when it is 0), and of the concept when one is named.
void list_trace(Database& db, long run, std::string_view employee, std::string_view concept_code,
                const std::function<void(const kavro_trace_line&)>& each) {
    if (is_blank(employee)) throw Failure{"no employee was given; name the one whose trace to list"};
    if (run < 0) throw Failure{joined("there is no run ", run, "; runs are numbered from 1")};
    if (!numbers_runs(db)) return;
    std::string sql = "SELECT R.CORRIDA, R.LINEA, R.CONCEPTO, R.NOMBRE FROM RRU R WHERE R.CORRIDA = ";
    SqlValues values;
    if (run > 0) {
        sql += "?";
        values.emplace_back(run);  // whole: a number beyond the column's is no run, not another
    } else {
        sql += "(SELECT MAX(L.CORRIDA) FROM RRU L)";
    }
    sql += " AND R.EMPLEADO = ?";
    values.emplace_back(trimmed(employee));
    if (!is_blank(concept_code)) {
        sql += " AND R.CONCEPTO = ?";
        values.emplace_back(trimmed(concept_code));
    }
    db.for_each_row(sql + " ORDER BY R.LINEA", values, [&](ResultRow& row) {
        const std::string code{trimmed(row.text(2))};
        const std::string text{trimmed(row.text(3))};
        each({static_cast<long>(row.number(0)), static_cast<long>(row.number(1)), code.c_str(), text.c_str()});
    });
}

// The concept loop traces a concept whose key Debug is a number other than 0, for every employee that reaches it.
bool is_traced(Database& db, std::string_view concept_code) {
    bool traced = false;
    const SqlValue values[]{trimmed(concept_code)};
    db.for_each_row(
        "SELECT DATO FROM CVR WHERE CONCEPTO = ? AND UPPER(VARIABLE_) = 'DEBUG'"
        " AND (IS_BLANK(RELACION) OR UPPER(RELACION) IN ('NO', 'AG'))",
        values, [&](ResultRow& row) { traced = traced || to_number(row.text(0)) != 0; });
    return traced;
}

kavro_trace_runs find_trace(Database& db, std::string_view employee, std::string_view concept_code) {
    if (is_blank(employee)) throw Failure{"no employee was given; name the one whose trace to look for"};
    kavro_trace_runs runs{};
    const std::string code{trimmed(employee)};
    runs.employee_exists = db.value<int>("SELECT COUNT(*) FROM EMP WHERE RTRIM(EMPLEADO) = ?", code) > 0;
    runs.concept_traced = !is_blank(concept_code) && is_traced(db, concept_code);
    if (!numbers_runs(db)) return runs;
    runs.last = db.value<int>("SELECT COALESCE(MAX(CORRIDA), 0) FROM RRU");
    if (is_blank(concept_code)) {
        runs.last_of_employee = db.value<int>("SELECT COALESCE(MAX(CORRIDA), 0) FROM RRU WHERE EMPLEADO = ?", code);
    } else {
        runs.last_of_employee =
            db.value<int>("SELECT COALESCE(MAX(CORRIDA), 0) FROM RRU WHERE EMPLEADO = ? AND CONCEPTO = ?", code,
                          std::string{trimmed(concept_code)});
    }
    return runs;
}

}  // namespace
}  // namespace kavro::frame

using namespace kavro;
using namespace kavro::frame;

void KAVRO_INIT(void* /*error_handler*/, void* /*ini_manager*/) { library().init(); }

void KAVRO_KILL() { library().kill(); }

void O_LQD(const char* selection) { library().liquidate(selection != nullptr ? selection : ""); }

kavro_status kavro_outcome() { return library().outcome(); }

const char* kavro_error() { return library().error().c_str(); }

kavro_status kavro_open(const char* database) {
    return library().attempt([&] { library().open(text_of(database)); });
}

kavro_status kavro_create(const char* database, const char* script) {
    return library().attempt([&] { library().create(text_of(database), text_of(script)); });
}

kavro_status kavro_prepare(const kavro_period* period) {
    return library().attempt([&] { library().prepare(period_key(period)); });
}

kavro_status kavro_set(kavro_variable variable, const char* value) {
    int number = 0;  // copied as bytes: reading a number outside the enumeration as one is undefined
    static_assert(sizeof variable == sizeof number);
    std::memcpy(&number, &variable, sizeof number);
    return library().attempt([&] { set(library().prepared().glo, number, value); });
}

void kavro_set_host(const kavro_host* host) { library().set_host(host != nullptr ? *host : kavro_host{}); }

const char* kavro_question() { return library().host.question().c_str(); }

kavro_status kavro_summarise(kavro_summary* summary) {
    return library().attempt([&] { *given(summary, "place for the summary") = library().summary(); });
}

kavro_status kavro_count_replaced(int* employees) {
    return library().attempt([&] {
        *given(employees, "place for the count") = static_cast<int>(library().prepared().report.results_replaced());
    });
}

kavro_status kavro_list_movements(const char* employee, void (*each)(void*, const kavro_movement*), void* user) {
    return library().attempt([&] {
        given(each, "callback for the movements");
        library().list([&](Context& ctx) {
            list_movements(ctx, text_of(employee), [&](const kavro_movement& movement) { each(user, &movement); });
        });
    });
}

kavro_status kavro_list_messages(const char* employee, void (*each)(void*, const char*, const char*), void* user) {
    return library().attempt([&] {
        given(each, "callback for the messages");
        const std::string wanted = text_of(employee);
        library().list([&](Context& ctx) {
            for (const auto& [code, text] :
                 ctx.db.query<std::string, std::string>("SELECT EMPLEADO, MENSAJE FROM MGL ORDER BY EMPLEADO")) {
                if (is_blank(wanted) || trimmed(wanted) == trimmed(code)) each(user, code.c_str(), text.c_str());
            }
        });
    });
}

kavro_status kavro_list_undone(void (*each)(void*, const kavro_undone*), void* user) {
    return library().attempt([&] {
        given(each, "callback for the lines left undone");
        library().list(
            [&](Context& ctx) { list_undone(ctx.report, [&](const kavro_undone& undone) { each(user, &undone); }); });
    });
}

kavro_status kavro_list_trace(const char* employee, const char* concept_code,
                              void (*each)(void*, const kavro_trace_line*), void* user) {
    return kavro_list_run_trace(0, employee, concept_code, each, user);
}

kavro_status kavro_list_run_trace(long run, const char* employee, const char* concept_code,
                                  void (*each)(void*, const kavro_trace_line*), void* user) {
    return library().attempt([&] {
        given(each, "callback for the trace lines");
        library().list(
            [&](Context& ctx) {
                list_trace(ctx.db, run, text_of(employee), text_of(concept_code),
                           [&](const kavro_trace_line& line) { each(user, &line); });
            },
            Library::Listing::of_database);
    });
}

kavro_status kavro_find_trace(const char* employee, const char* concept_code, kavro_trace_runs* runs) {
    return library().attempt([&] {
        given(runs, "place for what the trace holds");
        library().list([&](Context& ctx) { *runs = find_trace(ctx.db, text_of(employee), text_of(concept_code)); },
                       Library::Listing::of_database);
    });
}

void kavro_interrupt() { Library::interrupt(); }

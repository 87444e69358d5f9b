/*
 * Builds a payroll database for a test through chained calls, runs the calculation on it and
 * collects what the run left behind. Most calls write their rows at once, for the employee,
 * concept and period that are current at that moment, so the order of the calls matters. The
 * period, the selection and the changes to the globals wait in State until run() or context()
 * applies them. Rows go through row() and set(), which use the table descriptions to bind a
 * field's text as its column's type.
 */
#include "support/payroll.hpp"

#include "runtime/sql/database.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/tables.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

// The constructor writes calendar rows for these years, both included: 48 months. A period outside
// them has no CPR row unless the test adds one.
constexpr int first_year = 2022;
constexpr int last_year = 2025;

// Stands in for the user: a question gets the preset answer, and the texts of questions, notices
// and stops go into one list in the order they came. The fixed clock keeps results independent of
// the day on which the tests run.
class ScriptedHost : public Host {
public:
    bool ask(std::string_view /*caption*/, std::string_view text) override {
        boxes.emplace_back(text);
        return answer;
    }
    void notify(std::string_view /*caption*/, std::string_view text) override { boxes.emplace_back(text); }
    void stop(std::string_view text) override { boxes.emplace_back(text); }
    Day today() const override { return clock; }

    bool answer = true;
    Day clock = date("2024-04-30");
    std::vector<std::string> boxes;
};

const Table& table_named(std::string_view name) {
    for (const Table* table : all_tables()) {
        if (table->name() == name) return *table;
    }
    // A misspelled table name ends the test here instead of reaching the SQL.
    throw Failure{joined("no table ", name)};
}

// The later setting wins, whatever the case of its name: usual TIPO and VALOR with a change of
// "tipo" give VALOR, then tipo. Dropping the old field first keeps a column from being named twice
// in one INSERT.
Fields merged(Fields usual, const Fields& changes) {
    for (const Field& change : changes) {
        std::erase_if(usual, [&](const Field& field) { return equal_ignoring_case(field.name, change.name); });
        usual.push_back(change);
    }
    return usual;
}

// Gives the SQL of the field's value, and binds it as its column's type.
std::string_view bind(const Table& table, const Field& field, SqlValues& values) {
    // A value is appended exactly when "?" is returned, so callers must join the returned marks in
    // the order of their calls to keep marks and values in step.
    const Column* column = table.column(field.name);
    if (column == nullptr) throw Failure{joined("no column ", table.name(), '.', field.name)};
    if (column->kind == ColumnKind::text) {
        values.emplace_back(field.text);
    } else if (column->kind == ColumnKind::real) {
        values.emplace_back(to_number(field.text));
    } else if (column->kind == ColumnKind::whole || column->kind == ColumnKind::serial) {
        values.emplace_back(whole(to_number(field.text)));
    } else if (field.text.empty()) {
        // An empty date becomes a literal NULL and adds no value, as it leaves no mark to bind.
        return "NULL";
    } else {
        values.emplace_back(parse_iso_date(field.text).value());
    }
    return "?";
}

std::vector<std::string> texts(Database& db, std::string_view sql) {
    std::vector<std::string> found;
    for (const auto& [text] : db.query<std::string>(sql)) found.push_back(text);
    return found;
}

}  // namespace

Day date(std::string_view iso) { return parse_iso_date(iso).value().date; }

// The order of the members matters: db refers to database, and ctx is built on db and host, so
// they are made first and destroyed last.
struct Payroll::State {
    TestDatabase database;
    Database& db = database.get();
    ScriptedHost host;
    Context ctx{db, host};

    int periods_a_month = 1;
    PeriodKey period{"01", "01", "2024", "04", "01"};
    std::string selection;
    // Run in the order they were added, so the last change to the same global wins.
    std::vector<std::function<void(Globals&)>> host_changes;
    std::string employee;
    std::string last_concept;
    // One counter serves concepts, absences and vacations, so the numbers of one sort may have
    // gaps but still rise in the order of the calls.
    int rows = 0;  // numbers what needs a code or a place of its own

    void add_calendar(int year, int month) {
        const Day first = Day::of(year, month, 1);
        for (int number = 1; number <= periods_a_month; ++number) {
            // With two periods, April 2024 gives 1 to 15 and 16 to 30; with one, 1 to 30. The last
            // period runs to the end of the month whatever its length, so February 2024 ends on
            // the 29th. The steps of 15 days suit one or two periods a month.
            const CprRow row{.tipo_nom = "01",
                             .clase_nom = "01",
                             .ano = padded_text(year, 4),
                             .mes = padded_text(month, 2),
                             .periodo = padded_text(number, 2),
                             .f_ini = first + 15 * (number - 1),
                             .f_fin = number == periods_a_month ? first.last_of_month() : first + 14,
                             .mes_contable = padded_text(month, 2)};
            db.insert(row);
        }
        for (const Day day : Span{first, first.last_of_month()}) {
            if (day.is_sunday()) db.insert(DnhRow{.clase = "01", .f_nohabil = day, .clase_dia = "D"});
        }
    }

    // Needed before each use of the context. The test's changes come last, as they must override
    // both what prepare_period sets and the defaults given here.
    void prepare() {
        run::prepare_period(ctx, period);
        ctx.glo.tipnmn = "N";
        ctx.glo.ind_convenio = "0";
        for (const auto& change : host_changes) change(ctx.glo);
    }
};

// The state is shared, so a copy of a Payroll works on the same database. That lets a test keep
// the result of a chain that began with a temporary: the temporary goes, its state stays.
Payroll::Payroll(int periods_a_month) : state_{std::make_shared<State>()} {
    // Set before the calendar, the pay days and the first salary are written, since all three
    // depend on it.
    state_->periods_a_month = periods_a_month;
    Transaction transaction{db()};
    for (int year = first_year; year <= last_year; ++year) {
        for (int month = 1; month <= 12; ++month) state_->add_calendar(year, month);
    }
    row("TNM", {{"HORS_POR_MES", 240}, {"HRS_DIA", 8}, {"DIAS_P", 30 / periods_a_month}});
    row("CNM", {{"DIAS_VAC", 15}});
    row("NOM", {{"CALENDARIO", "C"}, {"MND_PATRON", "COP"}});
    row("VSY", {{"SAL_MIN_LEGA", 1'300'000}, {"CLASE_DIA", "H"}, {"CPTO_BAS", "1001"}, {"POL_03", "LQ003"}});
    row("ESSO", {{"ANO", "2024"}, {"CODIGO", "SALARIOS"}, {"VALOR", 1'300'000}});
    row("ESSO", {{"ANO", "2024"}, {"CODIGO", "SUBTRANSP"}, {"VALOR", 162'000}});
    row("ESSO", {{"ANO", "2024"}, {"CODIGO", "UVT"}, {"VALOR", 47'065}});
    row("APT", {{"AUSENCIA", "01"}, {"RESTA_TIEMPO", "S"}, {"RESTA_BASICO", "S"}, {"TUM_DOM", "S"}});
    // E1 stays the current employee until a test calls employee() again.
    employee("E1");
    transaction.commit();
}

Payroll& Payroll::row(std::string_view table_name, const Fields& fields) {
    const Table& table = table_named(table_name);
    Fields usual{{"EMPLEADO", state_->employee}, {"TIPO_NOM", "01"}, {"CLASE_NOM", "01"}};
    // Only the usual fields are dropped when the table lacks them. A wrong column among the
    // caller's own fields is kept, and bind() throws on it.
    std::erase_if(usual, [&](const Field& field) { return table.column(field.name) == nullptr; });

    const Fields all = merged(usual, fields);
    std::string names;
    std::string marks;
    SqlValues values;
    for (const Field& field : all) {
        names += joined(names.empty() ? "" : ", ", field.name);
        marks += joined(marks.empty() ? "" : ", ", bind(table, field, values));
    }
    db().execute(joined("INSERT INTO ", table_name, " (", names, ") VALUES (", marks, ")"), values);
    return *this;
}

Payroll& Payroll::set(std::string_view table_name, const Fields& fields) {
    // employee() may pass no fields, and an UPDATE with an empty SET is not valid SQL.
    if (fields.empty()) return *this;
    const Table& table = table_named(table_name);
    std::string changes;
    SqlValues values;
    for (const Field& field : fields) {
        changes += joined(changes.empty() ? "" : ", ", field.name, " = ", bind(table, field, values));
    }
    // The condition depends on the table: rows of the current employee, else for CPR the current
    // period, else the whole table. Its values are added after those of SET because the marks are
    // filled by position.
    if (table.column("EMPLEADO") != nullptr) {
        changes += " WHERE EMPLEADO = ?";
        values.emplace_back(state_->employee);
    } else if (table_name == "CPR") {
        changes += " WHERE ANO = ? AND MES = ? AND PERIODO = ?";
        values.insert(values.end(), {state_->period.ano, state_->period.mes, state_->period.prd});
    }
    db().execute(joined("UPDATE ", table_name, " SET ", changes), values);
    return *this;
}

Payroll& Payroll::sql(std::string_view script) {
    db().execute_script(script);
    return *this;
}

// Writes nothing to the database. novelty() and set("CPR") read the period when they are called,
// so choose it before them.
Payroll& Payroll::period(std::string_view year, std::string_view month, std::string_view number) {
    state_->period = {"01", "01", year, month, number};
    return *this;
}

Payroll& Payroll::kind(std::string_view tipnmn) {
    // Keeps a Text<1> and not the view, because the change runs only in prepare(), when the
    // caller's string may be gone.
    return host_sets([kind = Text<1>{tipnmn}](Globals& glo) { glo.tipnmn = kind; });
}

Payroll& Payroll::select(std::string_view field, std::string_view from, std::string_view to) {
    state_->selection.clear();
    for (const std::string_view part : {field, from, to}) {
        // Each part fills 20 places, 60 in all: a field name of 8 characters gets 12 blanks.
        // Characters are counted, not bytes, so an accented letter takes one place. A part must
        // not be longer than 20, as the number of blanks cannot be negative.
        state_->selection += joined(part, std::string(20 - count_characters(part), ' '));
    }
    return *this;
}

Payroll& Payroll::host_sets(std::function<void(Globals&)> change) {
    state_->host_changes.push_back(std::move(change));
    return *this;
}

Payroll& Payroll::answer(bool ok) {
    state_->host.answer = ok;
    return *this;
}

Payroll& Payroll::today(std::string_view day) {
    state_->host.clock = date(day);
    return *this;
}

Payroll& Payroll::parameter(const Field& setting) {
    // Deleting first lets a test set the same parameter again; the last value stands.
    db().execute("DELETE FROM VSV WHERE CLAVE = ?", setting.name);
    return row("VSV", {{"CLAVE", setting.name}, {"VALOR", setting.text}});
}

Payroll& Payroll::holiday(std::string_view day) {
    // The day may already have a row as a Sunday, as 2024-03-31 does; it is replaced so that the
    // day has a single row.
    db().execute("DELETE FROM DNH WHERE F_NOHABIL = ?", date(day));
    return row("DNH", {{"CLASE", "01"}, {"F_NOHABIL", day}, {"CLASE_DIA", "F"}, {"IND_FEST", "S"}});
}

Payroll& Payroll::concept_(std::string_view code, std::string_view policy, const Fields& cpt) {
    // keys() and keys_by() write to this concept from now on. PRIORIDAD rises with each concept
    // added, unless cpt gives its own.
    state_->last_concept = code;
    return row(
        "CPT",
        merged({{"CONCEPTO", code}, {"TIPO", earning}, {"PRIORIDAD", ++state_->rows}, {"POL_PERIOD", policy}}, cpt));
}

Payroll& Payroll::deduction(std::string_view code, std::string_view policy, const Fields& cpt) {
    // The type goes in as a change so that it replaces the earning that concept_() starts from,
    // while a TIPO in cpt still wins over both.
    return concept_(code, policy, merged({{"TIPO", kavro::deduction}}, cpt));
}

// A fixed value has no hours of its own, so one with hours is reported to the employee instead.
Payroll& Payroll::fixed(std::string_view code, double value, double hours) {
    if (hours != 0) return concept_(code, "LQ018").novelty(code, hours, value);
    // T1 is also the TURNO that employee() gives, so the two agree unless a test changes one.
    return concept_(code, "LQ018", {{"VALOR", value}}).key("Turno", "T1");
}

Payroll& Payroll::keys(const Fields& settings) { return keys_by("No", "No", settings); }

Payroll& Payroll::keys(std::string_view concept_code, const Fields& settings) {
    // The named concept is current for this call only. After concept_("1500") and
    // concept_("1501"), keys("1500", ...) leaves 1501 as the one that the next keys_by() writes
    // to.
    const std::string last = std::exchange(state_->last_concept, std::string{concept_code});
    keys(settings);
    state_->last_concept = last;
    return *this;
}

Payroll& Payroll::keys_by(std::string_view kind, std::string_view qualifier, const Fields& settings) {
    const std::string& code = state_->last_concept;
    for (const Field& setting : settings) {
        // A setting given again for the same concept, kind and qualifier replaces the earlier one.
        db().execute("DELETE FROM CVR WHERE CONCEPTO = ? AND RELACION = ? AND ARGUMENTO = ? AND VARIABLE_ = ?", code,
                     kind, qualifier, setting.name);
        db().insert(CvrRow{.concepto = code,
                           .relacion = kind,
                           .argumento = qualifier,
                           .variable_ = setting.name,
                           .dato = setting.text});
    }
    return *this;
}

Payroll& Payroll::grouping(std::string_view code, std::initializer_list<std::string_view> concepts) {
    for (const std::string_view member : concepts) {
        // A leading minus marks a member to subtract: "-1002" is stored as concept 1002 with sign
        // "-", and "1001" as it is with "+".
        const bool subtracted = member.starts_with('-');
        db().insert(CadRow{.agrupacion = code,
                           .concepto = member.substr(subtracted ? 1 : 0),
                           .signo = subtracted ? "-" : "+",
                           .porcent = 100});
    }
    return *this;
}

Payroll& Payroll::employee(std::string_view code, const Fields& emp) {
    // The code becomes current first, because row() and set() take EMPLEADO from it. The EMP and
    // HSL rows must exist before hired() updates them, and emp is applied last so that a test can
    // override the hiring dates too.
    state_->employee = code;
    row("EMP", {{"APELLIDO", joined("Apellido ", code)},
                {"DOCTO_IDENT", joined("D", code)},
                {"CCOSTO", "CC1"},
                {"TURNO", "T1"},
                {"IND_P_LIQ", "1"}});
    // The usual salary is for one period: 2,400,000 with one a month, 1,200,000 with two.
    row("HSL", {{"SALARIO", 2'400'000 / state_->periods_a_month}});
    return hired("2020-01-01").set("EMP", emp);
}

Payroll& Payroll::salary(double of_a_period) {
    // The smallest CNSHSL is the row that employee() wrote, so this changes the starting salary
    // and leaves later raises alone.
    db().execute("UPDATE HSL SET SALARIO = ? WHERE CNSHSL = (SELECT MIN(CNSHSL) FROM HSL WHERE EMPLEADO = ?)",
                 of_a_period, state_->employee);
    return *this;
}

Payroll& Payroll::raise(std::string_view day, double salary) {
    // Adds a salary row beside the earlier ones. F_ULT_SALAR takes the day of the latest call, so
    // give raises in order of date.
    return row("HSL", {{"F_AUMENTO", day}, {"SALARIO", salary}}).set("EMP", {{"F_ULT_SALAR", day}});
}

Payroll& Payroll::moves_cost_centre(std::string_view first_day_in_cc1) {
    parameter("Liq:RevDTRV", "S").parameter("Liq:EstrucDTRV", "Ccosto");
    // CC1 is the centre that employee() writes in EMP, so the employee's row already shows the new
    // centre and this one tells of CC0 before it.
    return row("DTRV", {{"ENTIDAD", "EMP"},
                        {"CODIGOENTIDAD", state_->employee},
                        {"INDICE", "Ccosto"},
                        {"DATOINDICEA", "CC0"},
                        {"DATOINDICE", "CC1"},
                        {"FCAMBIO", "2024-01-01"},
                        {"FVIGENCIA", first_day_in_cc1}});
}

Payroll& Payroll::hired(std::string_view day) {
    // The starting salary begins on the day of hiring, so its date moves along.
    db().execute("UPDATE HSL SET F_AUMENTO = ? WHERE CNSHSL = (SELECT MIN(CNSHSL) FROM HSL WHERE EMPLEADO = ?)",
                 date(day), state_->employee);
    // Taken from the salary rows and not from day: a raise of 2024-03-01 given before this call
    // remains the last one.
    db().execute("UPDATE EMP SET F_ULT_SALAR = (SELECT MAX(F_AUMENTO) FROM HSL WHERE EMPLEADO = ?) WHERE EMPLEADO = ?",
                 state_->employee, state_->employee);
    return set("EMP", {{"F_INGRESO", day}, {"F_ANTIGUEDAD", day}});
}

Payroll& Payroll::novelty(std::string_view concept_code, double hours, double value, const Fields& nvn) {
    const PeriodKey& period = state_->period;
    // Both dates default to the last day of the current period, read from its CPR row: 2024-04-30
    // for the usual period, 2024-04-15 when the month has two.
    const Day last = db().value<Day>("SELECT F_FIN FROM CPR WHERE ANO = ? AND MES = ? AND PERIODO = ?", period.ano,
                                     period.mes, period.prd);
    return row("NVN", merged({{"ANO", period.ano},
                              {"MES", period.mes},
                              {"PERIODO", period.prd},
                              {"ENVIO", "01"},
                              {"CONCEPTO", concept_code},
                              {"HORAS", hours},
                              {"VALOR", value},
                              {"F_P_LIQ", last},
                              {"F_NOVEDAD", last}},
                             nvn));
}

Payroll& Payroll::informed(std::string_view concept_code, double hours, double value) {
    return novelty(concept_code, hours, value, {{"OPERACION", novelty_operation::informed}});
}

Payroll& Payroll::absence(std::string_view from, double hours, const Fields& ape) {
    // Kind "01" is the one whose APT row the constructor writes; another kind needs a row of its
    // own.
    return row("APE",
               merged({{"N_AUSENCIA", ++state_->rows}, {"AUSENCIA", "01"}, {"F_INI", from}, {"HORAS", hours}}, ape));
}

Payroll& Payroll::incapacity(std::string_view from, std::string_view to, const Fields& ine) {
    return row("INE", merged({{"F_INI", from}, {"F_FIN", to}}, ine));
}

Payroll& Payroll::vacation(std::string_view leaves, std::string_view back, const Fields& vac) {
    // back is the first day after the leave and is not counted: leaving on 2024-04-01 and back on
    // 2024-04-16 makes DIAS_VAC 15.
    return row("VAC", merged({{"ANO", date(leaves).year()},
                              {"CNS", ++state_->rows},
                              {"ESTADO", "1"},
                              {"F_SAL_P", leaves},
                              {"F_REG_P", back},
                              {"F_SAL_R", leaves},
                              {"F_REG_R", back},
                              {"DIAS_VAC", date(back) - date(leaves)}},
                             vac));
}

Payroll& Payroll::paid(std::string_view concept_code, std::string_view day, double value, double hours,
                       const Fields& acu) {
    // Follows the split made by add_calendar(): with two periods a month 2024-03-20 falls in "02"
    // and 2024-03-15 in "01". With one it is "01" for any day.
    const bool second_fortnight = state_->periods_a_month == 2 && date(day).day() > 15;
    // Year and month are cut from the text by position, so day must be written as YYYY-MM-DD.
    return row("ACU", merged({{"CONCEPTO", concept_code},
                              {"ANO", day.substr(0, 4)},
                              {"MES", day.substr(5, 2)},
                              {"PERIODO", second_fortnight ? "02" : "01"},
                              {"F_P", day},
                              {"VALOR", value},
                              {"HORAS", hours}},
                             acu));
}

Result Payroll::run() {
    // The result reads the whole trace table, so lines of an earlier run are removed first.
    db().execute("DELETE FROM RRU");
    state_->prepare();
    const run::Outcome outcome = run::o_lqd(state_->ctx, state_->selection);
    // The boxes are moved out and the host's list left empty, so a second run reports only its
    // own.
    return {.ending = outcome.ending,
            .error = outcome.error,
            .movements = db().select<MlqRow>("ORDER BY CNSMLQ"),
            .messages = texts(db(), "SELECT MENSAJE FROM MGL"),
            .trace = texts(db(), "SELECT NOMBRE FROM RRU ORDER BY CORRIDA, LINEA"),
            .boxes = std::exchange(state_->host.boxes, {}),
            .undone = state_->ctx.report.lines()};
}

// Readies the context for testing rules without a whole run. The rows are read now, so call this
// after the data is set up; a later set() on EMP shows in ctx.emp only after another call. The
// reference is to the shared state and must not outlive the last Payroll that holds it.
Context& Payroll::context() {
    Context& ctx = state_->ctx;
    state_->prepare();
    ctx.parameters.load(db());
    ctx.tnm = db().first<TnmRow>("WHERE TIPO_NOM = '01'").value();
    ctx.cnm = db().first<CnmRow>("WHERE CLASE_NOM = '01'").value();
    ctx.emp = db().first<EmpRow>("WHERE EMPLEADO = ?", state_->employee).value();
    return ctx;
}

Database& Payroll::db() { return state_->db; }

}  // namespace kavro::test

#include "run/selection.hpp"

#include <chrono>
#include <set>
#include <span>

#include "run/state.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"

namespace kavro::run {
namespace {

constexpr std::size_t field_width = 20;

// The employee code in the first column, as the database holds it. Read as a code, so that one that no statement of
// the run could find again (a code stored as bytes, or cut at a NUL) fails the run rather than leave him out.
std::string employee_code(ResultRow& row) { return std::string{row.code(0, field_width)}; }

// Each chosen employee is a value bound to the statements of the run, which databases allow some tens of thousands of.
constexpr std::size_t most_chosen = 30'000;

struct Classification {
    std::string_view name;
    std::string_view column;  // blank: no range applies to the employee
};

constexpr Classification classifications[] = {
    {"NO", ""},
    {"CONVENIO", ""},
    {"WEB", ""},
    {"Area", "EMP.AREA"},
    {"Departamento", "EMP.DPTO"},
    {"Depto", "EMP.DPTO"},
    {"Dpto", "EMP.DPTO"},
    {"Oficio", "EMP.OFICIO"},
    {"Ccostos", "EMP.CCOSTO"},
    {"Ccosto", "EMP.CCOSTO"},
    {"Relacion Sindical", "EMP.REL_SINDICAL"},
    {"Relacion Laboral", "EMP.REL_LABORAL"},
    {"Grupo", "EMP.GRUPO"},
    {"Subgrupo", "EMP.SUBGRUPO"},
    {"Ubicacion", "EMP.UBICACION"},
    {"Proyecto", "EMP.PROYECTO"},
};

std::string_view column_of(const Text<20>& name) {
    const auto* known = find_row(classifications, [&](const Classification& entry) { return name.is(entry.name); });
    if (known != nullptr) return known->column;

    std::string names;
    for (const Classification& entry : classifications) {
        if (!entry.column.empty()) names += joined(entry.name, ", ");
    }
    stop_box(joined("employees cannot be selected by \"", name, "\"; use one of ", names, "Convenio"));
}

// Databases differ on where some quotes end: brackets and backticks quote a name only in some, and a backslash escapes
// the quote only after an E. What lies between them must then mean the same either way.
bool is_ambiguous_quote(std::string_view condition, std::size_t opens, std::size_t closes) {
    if (condition[opens] == '"') return false;
    if (condition[opens] == '\'')
        return opens > 0 && contains("Ee", condition.substr(opens - 1, 1)) && contains(condition, "\\");
    return condition.find_first_of("'\"`[]();-/?:@$", opens + 1) != closes;
}

// The host's condition is the only SQL that the engine does not write itself. It goes into a DELETE, so it must not be
// able to leave its parentheses. Gives what is wrong with it, or nothing.
std::string_view flaw_of(std::string_view condition) {
    int depth = 0;
    for (std::size_t at = 0; at < condition.size(); ++at) {
        const char sign = condition[at];
        const std::string_view rest = condition.substr(at);
        if (contains("'\"`[", rest.substr(0, 1))) {
            const std::size_t closes = condition.find(sign == '[' ? ']' : sign, at + 1);
            if (closes == std::string_view::npos) return "leaves a quote open";
            if (is_ambiguous_quote(condition, at, closes)) return "holds a quote that databases read differently";
            at = closes;
        }
        if (sign == ';') return "holds a semicolon";
        if (rest.starts_with("--") || rest.starts_with("/*")) return "holds a comment";
        if (contains("?:@$", rest.substr(0, 1))) return "holds a parameter";  // it would take one of our values
        if (sign == '(') ++depth;
        if (sign == ')' && --depth < 0) break;
    }
    return depth == 0 ? "" : "holds an unmatched parenthesis";
}

// The host's condition is SQL that the engine did not write, so it is a filter and nothing else: it runs once, before
// the run's transaction, only reading and within Liq:LimiteWeb, and the run binds the codes of the employees that it
// chose.
std::vector<std::string> chosen_by(Context& ctx, std::string_view condition, const std::optional<Text<20>>& rerun) {
    Sql among{"EMP.TIPO_NOM = ? AND EMP.CLASE_NOM = ?", {ctx.glo.tipo_nom, ctx.glo.clase_nom}};
    // A re-run chooses only among its one employee, however many the condition holds for.
    if (rerun) among = among & of_employee("EMP", *rerun);
    const Sql statement = "SELECT EMP.EMPLEADO FROM EMP WHERE " + (among & Sql{joined('(', condition, ')')});
    const std::chrono::seconds limit{Settings{ctx}.limiteweb};

    std::vector<std::string> chosen;
    const auto start = std::chrono::steady_clock::now();
    try {
        const ReadingOnly reading{ctx.db, limit};
        ctx.db.for_each_row(statement.text, statement.values,
                            [&](ResultRow& row) { chosen.push_back(employee_code(row)); });
    } catch (const SqlFailure& failure) {
        // Each database says in its own words that the time is up.
        const bool out_of_time = std::chrono::steady_clock::now() - start >= limit;
        throw SqlFailure{joined("the condition on the employees failed: ", failure.what(),
                                out_of_time ? "; narrow it, or give it more seconds in Liq:LimiteWeb" : ""),
                         failure.statement()};
    }
    if (chosen.size() > most_chosen) {
        stop_box(joined("the condition on the employees takes ", chosen.size(), " of them; narrow it to ", most_chosen,
                        " at most"));
    }
    return chosen;
}

std::string payroll_of(const Context& ctx) {
    return joined("payroll type ", ctx.glo.tipo_nom, ", class ", ctx.glo.clase_nom);
}

// A re-run is of one employee of the payroll, named by his code as it is stored. A code that names nobody would run
// nobody and call it done; one that two codes match once trailing blanks are set aside could re-run the other. The
// agreement cycle also pays, by their rows of the payroll, employees whose own record is in another. Each table is
// asked on its own, so that a code held as bytes is named with the table that holds it.
Text<20> one_employee(Context& ctx, const Text<20>& named, bool by_agreement) {
    constexpr std::string_view holders[] = {"EMP", "EMPV", "EMPZ"};  // the employees, then the agreement rows
    std::set<std::string> found;                                     // the codes as stored
    for (const std::string_view table : std::span{holders}.first(by_agreement ? 3 : 1)) {
        const Sql statement{joined("SELECT EMPLEADO FROM ", table,
                                   " WHERE TIPO_NOM = ? AND CLASE_NOM = ? AND TEXT_OF(EMPLEADO) = TEXT_OF(?)"),
                            {ctx.glo.tipo_nom, ctx.glo.clase_nom, named}};
        ctx.db.for_each_row(statement.text, statement.values,
                            [&](ResultRow& row) { found.insert(employee_code(row)); });
    }
    if (found.empty()) {
        stop_box(joined("there is no employee \"", named, "\" in ", payroll_of(ctx),
                        "; give the code of one of its employees"));
    }
    if (found.size() > 1) {
        std::string codes;
        for (const std::string& code : found) codes += joined(codes.empty() ? "" : ", ", '"', code, '"');
        stop_box(joined("the code \"", named, "\" is that of ", found.size(), " employees of ", payroll_of(ctx),
                        " once trailing blanks are set aside: ", codes, "; give each a code of its own"));
    }
    return Text<20>{*found.begin()};
}

// Codes that differ only in case are different employees, but sort together. Each comes up once.
EmployeeQueue sorted_by_code(const EmployeeQueue& queue) {
    EmployeeQueue sorted;
    for (const std::uint32_t place : queue.places_sorted_by([](std::string_view code) {
             return std::pair{upper(code), code};
         })) {
        if (sorted.empty() || queue[place] != sorted[sorted.size() - 1]) sorted.push_back(queue[place]);
    }
    return sorted;
}

class Selector : public Step {
public:
    using Step::Step;

    EmployeeQueue everyone() {
        trace(" Inicia SELECT_EMP Liq:CicloxEstado ", settings.cicloxestado);
        show_stage(ctx, "Creando Filtros ..... un momento ");
        Sql condition = arma_filtroemp(run);
        if (settings.cicloxestado.is("S")) condition = "IS_BLANK(EMP.ESTADO)" & condition;
        const Sql statement = codes_where(condition) + " ORDER BY EMP.APELLIDO, EMP.EMPLEADO";
        trace(" SELECT_EMP FILTRADO EMP  ", condition.shown());
        trace(" SELECT_EMP FILTRADO EMP1 ", statement.shown());

        EmployeeQueue queue = read_codes(statement);
        for (const std::string_view code : queue) trace(" ADD(SYF:QEMP) EMP:EMPLEADO ", code);
        trace(" RECORDS(SYF:QEMP) ", queue.size());
        return queue;
    }

    EmployeeQueue with_novelties() {
        const Sql filter = arma_filtroemp(run);
        const Sql statement = codes_where(settings.prdvrsinnvn == "S" ? filter : filter & has_novelties());
        trace("Por pORvALORES_REPORTADOS FILTRADO ", statement.shown());

        const EmployeeQueue queue = sorted_by_code(read_codes(statement, Blank::left_out));
        int queued = 0;
        for (const std::string_view code : queue) {
            show_stage(ctx, joined("Verificando nvn del empleado ", code, " WDUM:C1 ", code));
            const std::string padded = upper(code) + std::string(field_width, ' ');
            trace_always(" por valores reportados empleado SYFQEMP:EMPLEADO ", left(padded, field_width),
                         " records(SYF:QEMP) ", ++queued, " LIQ:PrdVRSinNVN ", settings.prdvrsinnvn);
        }
        if (!queue.empty()) {
            trace_always("  ANTES CICLO VALORES REPORTADOS Records(SYF:QEMP)  ", queued, " LOC:SELECT ",
                         statement.shown());
        }
        return queue;
    }

    EmployeeQueue with_vacations() {
        const Sql due_now{
            "VAC.ESTADO = '1' AND (TEXT_OF(VAC.INDPER) <> '1' OR (VAC.ANOP = ? AND VAC.MESP = ? AND VAC.PRDP = ?))",
            {glo.ano, glo.mes, glo.prd}};
        const Sql in_money = "VAC.IND_DINERO = '1' AND (IS_BLANK(VAC.ESTADO) OR VAC.ESTADO = '1')";

        EmployeeQueue qva;
        add_owners_of_vacations(qva, " Por_Vac 1 FILTRO ", due_now);
        add_owners_of_vacations(qva, " Por_Vac 2 FILTRO ", in_money);
        qva = sorted_by_code(qva);
        trace(" Records(qva) ", qva.size());
        if (!qva.empty()) {
            trace(" Inicio crea colA SYF:QEMP PARA Records(qva) ", qva.size());
            trace(" colA SYF:QEMP  ", qva.size());
        }
        return qva;
    }

    EmployeeQueue retired() {
        const Sql statement = codes_where("EMP.ESTADO = 'R'" & arma_filtroemp(run) & has_novelties());
        trace("Por cicLO estado RETIRADO FILTRADO ", statement.shown(), " INICIa retirados DelMLQ# ", run.delmlq);
        const EmployeeQueue queue = sorted_by_code(read_codes(statement));
        if (!queue.empty()) {
            trace("  ANTES CICLO DE RETIRADOS cicLO estado  ", statement.shown(), " INICIa retirados DelMLQ# ",
                  run.delmlq);
        }
        return queue;
    }

    std::vector<PassedOver> passed_over() {
        // One who retired before the period was paid up to then by the periods before, as a leaver is.
        const Sql lately_retired{"EMP.ESTADO = 'R' AND (EMP.F_RETIRO IS NULL OR EMP.F_RETIRO >= ?) AND NOT ",
                                 {glo.f_inicial}};
        const Sql condition = "NOT IS_BLANK(EMP.ESTADO)" & arma_filtroemp(run)
                            & subquery("EMP.ESTADO <> 'R' OR " + subquery(lately_retired + has_novelties()));
        std::vector<PassedOver> passed;
        for_each_row("SELECT EMP.EMPLEADO, EMP.ESTADO, EMP.F_RETIRO FROM EMP WHERE " + condition
                         + " ORDER BY EMP.APELLIDO, EMP.EMPLEADO",
                     [&](ResultRow& row) {
                         PassedOver& employee = passed.emplace_back();
                         row.read(0, employee.employee);
                         row.read(1, employee.estado);
                         row.read(2, employee.f_retiro);
                     });
        return passed;
    }

private:
    static Sql codes_where(const Sql& condition) { return "SELECT EMP.EMPLEADO FROM EMP WHERE " + condition; }

    Sql has_novelties() const {
        return "EXISTS " + subquery("SELECT 1 FROM NVN WHERE NVN.EMPLEADO = EMP.EMPLEADO" & novelties_to_pay(glo));
    }

    enum class Blank { kept, left_out };
    EmployeeQueue read_codes(const Sql& statement, Blank blank = Blank::kept) {
        EmployeeQueue queue;
        for_each_row(statement, [&](ResultRow& row) {
            const std::string code = employee_code(row);
            if (blank == Blank::kept || !is_blank(code)) queue.push_back(code);
        });
        return queue;
    }

    void add_owners_of_vacations(EmployeeQueue& qva, std::string_view label, const Sql& condition) {
        const Sql statement = "SELECT EMPLEADO, ANO, CNS, ESTADO, INDPER, ANOP, MESP, PRDP FROM VAC WHERE "
                            + (condition & of_selected_employees(run, "VAC")) + " ORDER BY VAC.ANO, VAC.CNS";
        trace(label, statement.shown());
        for_each_row(statement, [&](ResultRow& row) {
            const std::string code = employee_code(row);
            qva.push_back(code);
            if (!tracing()) return;
            std::string line = joined(" Adiciona QVA EMPLEADO ", code);
            int column = 0;
            for (const char* name : {" ANO ", " CNS ", " ESTADO ", " VAC:INDPER ", " PERIODO ", "", ""}) {
                line += joined(name, row.text(++column));
            }
            trace(line);
        });
    }
};

}  // namespace

Selection::Selection(Context& ctx, std::string_view argument)
    : clasifica{argument},
      desde{trimmed(left(after(argument, field_width), field_width))},
      hasta{trimmed(left(after(argument, 2 * field_width), field_width))} {
    if (clasifica.blank()) clasifica = "NO";
    column_ = column_of(clasifica);
    by_agreement = ind_convenio(ctx.glo) == 1 && clasifica.is("CONVENIO");
    if (ctx.glo.tipprc == "R") rerun = one_employee(ctx, ctx.glo.e_d, by_agreement);
    const std::string_view host_condition = clasifica.is("WEB") ? trimmed(ctx.glo.filtrado) : "";
    if (host_condition.empty()) return;

    const std::string_view flaw = flaw_of(host_condition);
    if (!flaw.empty()) stop_box(joined("the condition on the employees ", flaw, "; give one plain condition on EMP"));
    condition_ = host_condition;
    chosen_ = chosen_by(ctx, host_condition, rerun);
}

int ind_convenio(const Globals& glo) { return glo.ind_convenio.blank() ? 0 : whole(glo.ind_convenio.number()); }

Sql Selection::in_range(std::string_view column) const {
    return Sql{joined("TEXT_OF(", column, ") BETWEEN TEXT_OF(?) AND TEXT_OF(?)"), {desde, hasta}};
}

std::optional<Sql> Selection::restriction() const {
    if (chosen_ && chosen_->empty()) return Sql{"1 = 0"};
    if (chosen_) {
        std::string marks = "?";
        for (std::size_t more = 1; more < chosen_->size(); ++more) marks += ", ?";
        return Sql{joined("EMP.EMPLEADO IN (", marks, ')'), {chosen_->begin(), chosen_->end()}};
    }
    if (!column_.empty()) return in_range(column_);
    return std::nullopt;
}

std::string Selection::described() const {
    const std::string of_rerun = rerun ? joined("employee \"", *rerun, "\" and ") : "";
    if (chosen_) return joined(of_rerun, "the condition ", condition_);
    return joined(of_rerun, trimmed(clasifica.view()), " from \"", desde, "\" to \"", hasta, '"');
}

Sql arma_filtroemp(const Run& run) {
    Sql filter{"EMP.TIPO_NOM = ? AND EMP.CLASE_NOM = ?", {run.period.tipo_nom, run.period.clase_nom}};
    if (run.selection.rerun) filter = filter & of_employee("EMP", *run.selection.rerun);
    if (const auto restriction = run.selection.restriction()) filter = filter & *restriction;
    // A first-liquidation period is for those who have never been paid.
    if (run.period.tipoperiodo == "I") filter = filter & "IS_BLANK(EMP.IND_P_LIQ)";
    return filter;
}

Sql of_selected_employees(const Run& run, std::string_view table) {
    return Sql{joined(table, ".EMPLEADO IN ")} + subquery("SELECT EMP.EMPLEADO FROM EMP WHERE " + arma_filtroemp(run));
}

EmployeeQueue select_emp(Run& run) { return Selector{run}.everyone(); }
EmployeeQueue porvalores_reportados(Run& run) { return Selector{run}.with_novelties(); }
EmployeeQueue por_vac(Run& run) { return Selector{run}.with_vacations(); }
EmployeeQueue select_retired(Run& run) { return Selector{run}.retired(); }
std::vector<PassedOver> passed_over_by_state(Run& run) { return Selector{run}.passed_over(); }

}  // namespace kavro::run

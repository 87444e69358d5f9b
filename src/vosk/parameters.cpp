#include "vosk/parameters.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/number.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/structure.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/lookup.hpp"

namespace kavro::vosk {
namespace {

constexpr std::array system_variables{&VsyRow::var_sys_01, &VsyRow::var_sys_02, &VsyRow::var_sys_03,
                                      &VsyRow::var_sys_04, &VsyRow::var_sys_05, &VsyRow::var_sys_06};
constexpr std::array period_variables{
    &CprRow::var_per_01, &CprRow::var_per_02, &CprRow::var_per_03, &CprRow::var_per_04, &CprRow::var_per_05,
    &CprRow::var_per_06, &CprRow::var_per_07, &CprRow::var_per_08, &CprRow::var_per_09, &CprRow::var_per_10};
constexpr std::array period_conditioners{
    &CprRow::con_per_01, &CprRow::con_per_02, &CprRow::con_per_03, &CprRow::con_per_04, &CprRow::con_per_05,
    &CprRow::con_per_06, &CprRow::con_per_07, &CprRow::con_per_08, &CprRow::con_per_09, &CprRow::con_per_10};
constexpr std::array worker_variables{
    &EmpRow::var_tra_01, &EmpRow::var_tra_02, &EmpRow::var_tra_03, &EmpRow::var_tra_04, &EmpRow::var_tra_05,
    &EmpRow::var_tra_06, &EmpRow::var_tra_07, &EmpRow::var_tra_08, &EmpRow::var_tra_09, &EmpRow::var_tra_10};

// Column n, from 1, of a row's numbered columns; 0 or blank when n is out of range.
template <class Row, class Value, std::size_t Count>
const Value& numbered(const Row& row, const std::array<Value Row::*, Count>& columns, int n) {
    static const Value none{};
    return n >= 1 && n <= static_cast<int>(Count) ? row.*columns[n - 1] : none;
}

// A value above some row of its class and below another falls in a hole between two rows, which no rule means: a table
// that starts above the lowest value, or ends below the highest, is the rule's reasoning.
template <class Rows>
void tell_hole(Context& ctx, const Rows& rows, const TimRow* below, double value) {
    if (below == nullptr) return;
    const TimRow* above = nullptr;  // the row that starts first above the value
    for (const TimRow* row : rows) {
        if (row->limite_inf > value && (above == nullptr || row->limite_inf < above->limite_inf)) above = row;
    }
    if (above == nullptr) return;
    ctx.trace.write_slip({"TIM class ", trimmed(below->clase_timp), " has no row from ", number_text(below->limite_sup),
                          " to ", number_text(above->limite_inf),
                          ", where a value of the run fell, so it took no "
                          "row; make the next row start where the one before ends"});
}

// The legal values found so far in the run. The rules ask for the same handful of them for every employee.
struct LegalValues {
    struct Found {
        int year;
        std::string code;  // as asked for
        double value;
    };

    const Found* find(int year, std::string_view code) const {
        const auto found =
            std::ranges::find_if(values, [&](const Found& value) { return value.year == year && value.code == code; });
        return found != values.end() ? &*found : nullptr;
    }

    static constexpr std::size_t most = 64;  // past which they are looked up afresh
    std::vector<Found> values;
};

std::optional<double> legal_value_on_file(Context& ctx, int year, std::string_view code) {
    for (const EssoRow* row : rows_with<&EssoRow::codigo>(ctx, code)) {
        if (to_number(row->ano) == year) return row->valor;
    }
    return std::nullopt;
}

}  // namespace

// A value that is not on file is not remembered: each time that it is asked for goes to the run's report, which tells
// it once for each concept.
double leeresso_p(Context& ctx, int year, std::string_view code) {
    LegalValues& known = ctx.per_run.get<LegalValues>(ctx);
    if (const LegalValues::Found* found = known.find(year, code)) return found->value;
    const std::optional<double> value = legal_value_on_file(ctx, year, code);
    if (!value) {
        ctx.report.note(Undone::missing_legal_value, joined(code, ' ', year));
        return 0;
    }
    if (known.values.size() < LegalValues::most) known.values.push_back({year, std::string{code}, *value});
    return *value;
}

double leeresso_p(Context& ctx, std::string_view year, std::string_view code) {
    return leeresso_p(ctx, whole(to_number(year)), code);
}

int leervrbsys(Context& ctx, int n) { return whole(numbered(ctx.vsy, system_variables, n)); }

int leervrbprd(Context& ctx, int n) { return whole(numbered(ctx.cpr, period_variables, n)); }

double leervrbtrb(Context& ctx, int n) { return numbered(ctx.emp, worker_variables, n); }

std::string_view leercndprd(Context& ctx, int n) { return numbered(ctx.cpr, period_conditioners, n); }

bool o_conper(Context& ctx, int n) { return n == 0 || !leercndprd(ctx, n).empty(); }

std::string_view o_varemp(Context& ctx, std::string_view employee, std::string_view name) {
    for (const EmvRow& row : rows_of<EmvRow>(ctx, employee)) {
        if (row.variable_.is(name)) return row.dato;
    }
    return {};
}

std::string_view o_varemp(Context& ctx, std::string_view name) { return o_varemp(ctx, ctx.emp.empleado, name); }

std::string_view vertge(Context& ctx, std::string_view table, std::string_view code, std::string_view field) {
    for (const TgeRow* row : rows_with<&TgeRow::codigo>(ctx, code)) {
        if (row->tabla.is(table) && row->campo.is(field)) return row->valor;
    }
    return {};
}

bool o_listarst(Context& ctx, std::string_view list, std::string_view document) {
    for (const LstRow* row : rows_with<&LstRow::docto_ident>(ctx, document)) {
        if (row->lista.is(list)) return true;
    }
    return false;
}

bool verdtr(Context& ctx, std::string_view index) {
    return !is_blank(index) && row_with<&TrcRow::indice>(ctx, index) != nullptr;
}

StructureData o_traedst_dtx(Context& ctx, std::string_view code, std::string_view index) {
    for (const DtsRow* row : rows_with<&DtsRow::codigo>(ctx, code)) {
        if (row->indice.is(index)) return {true, row->descripcion, row->ind_ciudad};
    }
    for (const DtxRow* row : rows_with<&DtxRow::codigo>(ctx, code)) {
        if (row->indice.is(index)) return {false, row->descripcion, row->ind_ciudad};
    }
    return {};
}

const TimRow* o_tabimp(Context& ctx, std::string_view table_class, double value) {
    constexpr double tolerance = 1e-9;  // the value is often a quotient, a hair off the limit that it equals
    const auto rows = rows_with<&TimRow::clase_timp>(ctx, table_class);
    // A class that has rows but none for this value is the rule's reasoning; one without rows is a missing setting.
    if (is_blank(table_class) || rows.empty()) ctx.report.note_missing_table(table_class);
    const TimRow* below = nullptr;  // the row that ends last below the value
    for (const TimRow* row : rows) {
        if (value >= row->limite_inf - tolerance && value <= row->limite_sup + tolerance) return row;
        if (row->limite_sup < value && (below == nullptr || row->limite_sup > below->limite_sup)) below = row;
    }
    tell_hole(ctx, rows, below, value);
    return nullptr;
}

}  // namespace kavro::vosk

// Bases that depend on a variable of the employee (EMV) or of a unit that the employee belongs to (VGSD).

#include <utility>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/structure.hpp"

namespace kavro::formula {
namespace {

// BUSCAR_ESTR: the employee's unit of a kind; blank for an unknown kind.
std::string_view buscar_estr(const EmpRow& emp, const Text<20>& kind) {
    const std::pair<std::string_view, std::string_view> units[] = {
        {"Area", emp.area},
        {"Ccosto", emp.ccosto},
        {"ClaseEmpleado", emp.clase_emp},
        {"ContratoTrabajo", emp.tp_contr},
        {"Depto", emp.dpto},
        {"Division", emp.division},
        {"Grupo", emp.grupo},
        {"Nivel", emp.nivel},
        {"Oficio", emp.oficio},
        {"Producto", emp.producto},
        {"Proyecto", emp.proyecto},
        {"RelacionLaboral", emp.rel_laboral},
        {"RelacionSindical", emp.rel_sindical},
        {"Seccion", emp.seccion},
        {"Subdivision", emp.subdivision},
        {"Subgrupo", emp.subgrupo},
        {"Sucursal", emp.suc_cia},
        {"Ubicacion", emp.ubicacion},
    };
    const auto* unit = find_row(units, [&](const auto& entry) { return kind.is(entry.first); });
    return unit != nullptr ? unit->second : std::string_view{};
}

// The kind of unit finds the employee's in any case, but VGSD.USO has to be spelt as the key is.
double unit_variable(const Formula& f) {
    const auto kind = f.keys.text<20>("Indice");
    const auto name = f.keys.text<20>("VarDTR");
    const std::string_view unit = buscar_estr(f.emp, kind);
    if (unit.empty()) return 0;

    const VgsdRow* variable = find_row(all_rows<VgsdRow>(f.ctx), [&](const VgsdRow& row) {
        return row.identificador == unit && row.uso == kind && row.idvariable == name && row.complemento.blank();
    });
    return variable != nullptr ? variable->dato.number() : 0;
}

// The employee's variable that a key names; 0 without the key or the variable.
double own_variable(const Formula& f, Key key) {
    const EmvRow* variable = f.employee_variable(f.keys.raw(key));
    return variable != nullptr ? variable->dato.number() : 0;
}

double scaled(const Formula& f, double datum) {
    const double factor = positive_or(f.keys.number("FACTOR"), 1);
    f.trace(" Dato Variable ", datum, " Factor ", factor);
    return datum / factor;
}

// LEERVAR: the variable datum, from the source that TipVar chooses.
double leervar(const Formula& f) {
    return scaled(f, f.keys.text<4>("TipVar").is("DTR") ? unit_variable(f) : own_variable(f, "VarEMV"));
}

const TimRow* row_for_datum(const Formula& f, std::string_view table_class, double datum) {
    return datum > 0 ? f.range_row(table_class, datum, " Para Dato ") : nullptr;
}

}  // namespace

// VE: a share that is paid for TopeAno years from a date ("A"), or only after them ("D"). The years are of 365 days,
// and last until the first day of the month after they end.
Outcome BaseMethods::share_within_years() {
    const Day start{whole(own_variable(*this, "VarEMV"))};
    const double years = keys.number("TopeAno");
    const double percent = keys.number("Fact_Base") / 100;
    if (!start || years <= 0 || percent <= 0) return no_result;

    const Day end = (start + whole(years * 365)).last_of_month() + 1;
    trace(" Fecha Variable ", start, " Fecha Tope ", end);
    if (!keys.text<4>("TpCtrol").is(end >= glo.f_inicial ? "A" : "D")) return no_result;
    return Base{current(agrup_cpt_ac) * percent / 100};
}

// EMV
Outcome BaseMethods::reported_times_variable() {
    const double datum = leervar(*this);
    const double value = reported(agrup_cpt_ac);
    if (datum <= 0 || value <= 0) return no_result;
    return Base{value * datum};
}

// TIMP: NroVarTim chooses among the row's four values.
Outcome BaseMethods::table_value_by_variable() {
    const TimRow* row = row_for_datum(*this, tablaimp(), leervar(*this));
    if (row == nullptr) return no_result;

    const auto column = keys.text<4>("NroVarTim");
    if (column.is("", "1")) return Base{row->var_imp_01};
    if (column == "2") return Base{row->var_imp_02};
    if (column == "3") return Base{row->var_imp_03};
    if (column == "4") return Base{row->var_imp_04};
    return Base{};
}

// TIM2: the row of the first variable names the table in which the second is looked up.
Outcome BaseMethods::chained_table_value() {
    const double first = scaled(*this, own_variable(*this, "VarEMV"));
    const double second = scaled(*this, own_variable(*this, "VarEMV2"));
    if (second <= 0) return no_result;

    const TimRow* row = row_for_datum(*this, tablaimp(), first);
    if (row != nullptr) row = row_for_datum(*this, Text<10>{row->campo_imp_01}, second);
    if (row == nullptr) return no_result;
    return Base{row->var_imp_01};
}

}  // namespace kavro::formula

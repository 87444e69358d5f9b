// The summary that ResumenCpt asks for: comma-separated lines, written to the trace when there is a result.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::withholding {
namespace {

constexpr std::size_t line_width = 255;

std::string person(const EmpRow& emp) { return joined(emp.empleado, ',', emp.apellido, ' ', emp.nombre); }

}  // namespace

void Withholding::open_summary() {
    if (!summarising) return;
    summary = {std::string(18, ' ') + "Resumen de Retencion ", " EMP:EMPLEADO,Nombres,Descripcion,Valor,Agrupacion",
               person(emp)};
}

void Withholding::add_summary_line(std::initializer_list<Piece> columns) {
    if (!summarising) return;
    std::string& line = summary.emplace_back(person(emp));
    for (const Piece& column : columns) {
        line += ',';
        column.append_to(line);
    }
}

// `source` is the grouping or the worker variable that the value came from. A line without one ends in two commas.
void Withholding::summarise(std::string_view description, double value, Piece source) {
    add_summary_line({description, value, source});
}

void Withholding::summarise_rate_and_base() {
    summarise(" Porcentaje ", glo.mlqpro_base);
    summarise(" Base ", glo.mlqbase);
}

void Withholding::write_summary() const {
    if (!summarising) return;
    for (const std::string& line : summary) trace_always(left(line, line_width));
    trace_always(" ");
}

}  // namespace kavro::withholding

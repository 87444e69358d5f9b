// The totals, spans and salaries that bases are made of. Each total shows in the concept's trace.

#include "vosk/totals.hpp"
#include "policies/common/integral_salary.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/storing.hpp"

namespace kavro::formula {
namespace {

double traced(const Tracer& trace, std::string_view source, std::string_view grouping, Total mode, double total) {
    // A blank grouping leaves no line in the trace, but its total is still returned.
    if (!is_blank(grouping)) trace(source, grouping, mode == Total::hours ? " Horas " : " Valor ", total);
    return total;
}

}  // namespace

double Formula::current(std::string_view grouping, Total mode) const {
    return traced(trace, " Liquidado ", grouping, mode, vosk::o_baselq(ctx, grouping, mode));
}

double Formula::reported(std::string_view grouping, Total mode) const {
    return traced(trace, " Novedades ", grouping, mode, vosk::o_basenv(ctx, grouping, mode));
}

double Formula::paid(std::string_view grouping, Span span, Total mode) const {
    if (!is_blank(grouping)) trace(" Acumulados del ", span.from, " al ", span.to);
    return traced(trace, " Acumulado ", grouping, mode, vosk::o_salpro(ctx, grouping, span.from, span.to, mode));
}

double Formula::to_date(std::string_view grouping, Span span, Total mode) const {
    // Taken in a statement of its own because C++ does not fix the order in which the operands of
    // + are evaluated; this keeps the current total ahead of the accumulated one in the trace.
    const double so_far = current(grouping, mode);
    return so_far + paid(grouping, span, mode);
}

double Formula::month_to_date(std::string_view grouping, Total mode) const { return to_date(grouping, month(), mode); }

std::vector<StoredMovement> Formula::stored_movements() const {
    // Movements held by the run take precedence over the table. Only a null pointer leads to the
    // query: a list that is present but empty gives an empty result.
    if (const auto* stored = vosk::run_movements(ctx, emp.empleado)) {
        std::vector<StoredMovement> movements;
        movements.reserve(stored->size());
        for (const vosk::StoredMovement& row : *stored) {
            movements.push_back({row.concepto, row.horas, row.valor, row.base, row.por_base});
        }
        return movements;
    }
    // The same five fields read from MLQ, limited to this employee and to the year, month, period,
    // type and class of the current payroll, in CNSMLQ order.
    const auto rows = db.query<Code<4>, double, double, double, double>(
        "SELECT CONCEPTO, HORAS, VALOR, BASE, POR_BASE FROM MLQ "
        "WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? ORDER BY CNSMLQ",
        emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom);
    std::vector<StoredMovement> movements;
    movements.reserve(rows.size());
    for (const auto& [concepto, horas, valor, base, por_base] : rows) {
        movements.push_back({concepto, horas, valor, base, por_base});
    }
    return movements;
}

Span Formula::previous_month() const {
    // The day before the first of f_i's month, so lengths of months and changes of year need no
    // special case: from 15 March 2023 it is 28 February, and the span runs from 1 to 28 February.
    const Day last = glo.f_i.first_of_month() - 1;
    return {last.first_of_month(), last};
}

Text<4> Formula::tipcld() const {
    // The key, when set, overrides the payroll's calendar.
    const auto own = keys.text<4>("TipCld");
    return own.blank() ? Text<4>{nom.calendario} : own;
}

// The days that bring a period ending on February's last days up to 30: an end on the 28th gives
// 2, on the 29th gives 1. An earlier end, another month or a calendar other than C gives 0.
int Formula::manejofebrero() const {
    const bool ends_february = glo.f_final.month() == 2 && glo.f_final.day() >= 28;
    return ends_february && nom.calendario.is("C") ? 30 - glo.f_final.day() : 0;
}

double Formula::monthly_salary() const { return salary_of(tnm.hors_por_mes); }
double Formula::period_hours() const { return tnm.hrs_dia * tnm.dias_p; }

// Only an employee with an integral salary loses the percentage, given in whole points: 1000 with
// 30 leaves 700. For others the amount passes through unchanged.
double Formula::without_benefits(double amount, double percent) const {
    return has_integral_salary(ctx) ? denoised(amount * (1 - percent / 100)) : amount;
}

}  // namespace kavro::formula

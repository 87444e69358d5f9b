// From which day service counts, and the row of the seniority table that it has reached.

#include <algorithm>
#include <cmath>

#include "policies/vacation/lq007_seniority_bonus/seniority_bonus.hpp"
#include "policies/vacation/seniority_row.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/averages.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq007_seniority_bonus {
namespace {

Day off_the_31st(Day day) { return day.day() == 31 ? day + 1 : day; }

}  // namespace

// The length of the average, and the absence days that APlicaAu counts: "A" those of its window, and "T", "U" and "D"
// those from Fi_Au to Ff_Au.
void SeniorityBonus::verausencias() {
    const auto aplicaau = keys.text<1>("APlicaAu");
    average_days_ = keys.whole("DiaSlrPrm");
    if (average_days_ <= 0 && aplicaau.is("U")) {
        average_days_ = std::max(reference_day_ - emp.f_antiguedad, 0);
        trace(" Calculando  DiaSlrPrm ", average_days_);
    }

    // The default of a year is the average's alone: without DiaSlrPrm this window starts on the reference day.
    Day start = days_before(reference_day_, average_days_, calendar());
    trace(" Loc:FchIniAcm ", start);
    if (emp.f_antiguedad > start) {
        start = emp.f_antiguedad;
        trace(" Loc:FchIniAcm por Antiguedad ", start);
    }

    const Absences absences = review_absences(*this, {start, glo.f_final});
    if (aplicaau.is("A")) absence_days_ = absences.last_year;
    if (aplicaau.is("T", "U", "D")) absence_days_ = absences.total;
    trace(" Dias de Ausencia Total ", absences.total, " Dias de Ausencia Para Promedio ", absence_days_);
}

// The row that is due, or null.
const TagRow* SeniorityBonus::ctl_prim() {
    const auto start = deferred(service_start());
    if (!start) return nullptr;

    // PagoQSgte "M": the period that has the conditioner pays the anniversaries of its whole month.
    const Day search_from = keys.text<4>("PagoQSgte").is("M") && n_con_per > 0 ? glo.f_i : reference_day_;
    if (tracing()) {
        trace(" Buscar Antiguedad del ", search_from, " al ", glo.f_final, " Dias Ano ", days_per_year(),
              " Tabla Antiguedad ", table_, " Antiguedad Vigente ", emp.f_antiguedad, " F_emp$ ", *start, " F_cumpl$ ",
              *start);
    }

    const Day credited_start = days_before(*start, days_credited(), calendar());
    trace(calendar() == Calendar::commercial ? " Comercial F_ctl$ " : " Juiano F_ctl$ ", *start, " F_emp$ ",
          credited_start);

    const auto buscartag = keys.text<4>("BusCarTag");
    trace(" -BusCarTag ", buscartag);
    return buscartag.is("T") ? row_by_service_time() : por_o_tbtag(credited_start, search_from);
}

// The day from which the table counts service.
Day SeniorityBonus::table_start() const {
    return keys.text<4>("PorFIngreso").is("S") ? emp.f_ingreso : emp.f_antiguedad;
}

// The seniority date; with PorFIngreso "S" the hire, and with "C" the birthday. AusAfecCump "S" starts the count
// again after the last absence.
Day SeniorityBonus::service_start() const {
    const auto porfingreso = keys.text<4>("PorFIngreso");
    const Day start = porfingreso.is("C") ? emp.f_nace : table_start();
    trace(" Ctl_Prim F_emp$ ", emp.f_antiguedad);
    if (porfingreso.is("S", "C")) trace(porfingreso.is("S") ? " PorFIngreso " : " Por fecha nacimiento ", start);
    if (!keys.text<4>("AusAfecCump").is("S")) return start;

    const Day back = ausafeccum();
    trace(" wFinAus$ ", back);
    return back ? back : start;
}

// The day after the latest absence, of a type in the grouping Agrup_Cpt_AU if there is one. A part of a day is a day.
Day SeniorityBonus::ausafeccum() const {
    const auto grouping = keys.grouping("Agrup_Cpt_AU");
    trace(" FILTRADO APE ", emp.empleado);
    const ApeRow* latest = nullptr;
    for (const ApeRow& absence : rows_of<ApeRow>(ctx)) {
        const AptRow* type =
            find_row(all_rows<AptRow>(ctx), [&](const AptRow& apt) { return apt.ausencia == absence.ausencia; });
        if (type != nullptr && (grouping.blank() || vosk::in_grouping(ctx, grouping, type->concepto)))
            latest = &absence;
    }
    if (latest == nullptr || !latest->f_ini) return {};

    const double hours_a_day = tnm.hrs_dia * vosk::o_factor(ctx);
    const int days = std::max(whole(std::ceil(denoised(divide(latest->horas, hours_a_day)))), 1);
    trace(" APE:F_Ini ", latest->f_ini, " wFinAus$ ", latest->f_ini + days - 1, " APE:Horas ", latest->horas,
          " HrsDia$ ", hours_a_day);
    return latest->f_ini + days;
}

// PagoQSgte "S" and "Q" pay an anniversary one period later. Nothing when it is not to be paid.
std::optional<Day> SeniorityBonus::deferred(Day start) const {
    const auto rule = keys.text<4>("PagoQSgte");
    trace(" ANTES DE PagoQSgte ", rule, " F_emp$ ", start, " FbsqAntg$ ", reference_day_);
    if (rule.is("Q")) return deferred_a_fortnight(start);
    if (!rule.is("S")) return start;

    const Day next = start + whole(tnm.dias_p);
    return nom.calendario == "C" ? off_the_31st(next) : next;
}

// The anniversary is paid one period later, counting the 31st as the 30th. One that this would carry past February is
// paid on the 28th instead, so that it stays in February. The years count from the anniversary's own year.
std::optional<Day> SeniorityBonus::deferred_a_fortnight(Day start) const {
    const Day this_year = anniversary(start, reference_day_.year());
    if (this_year < emp.f_antiguedad) {
        trace_always(" NO PAGAR POR LocF_control$ ", this_year, " MENOR QUE EMP:F_ANTIGUEDAD ", emp.f_antiguedad);
        return std::nullopt;
    }
    const Day next = off_the_31st((start.day() == 31 ? start - 1 : start) + whole(tnm.dias_p));
    const bool leaves_february = start.month() <= 2 && next.month() > 2;
    const Day moved = leaves_february ? Day::of(start.year(), 2, 28) : next;
    trace(" Por Q  F_emp$ ", moved);
    return moved;
}

// The days by which service starts earlier: those of earlier employments and, oddly, the absences of APlicaAu "U".
// Those of "D" make it start later.
int SeniorityBonus::days_credited() const {
    double days = 0;
    if (keys.text<1>("VerEMR") == "S") {
        days = earlier_service(*this);
        trace(" Dias Trabajados por Multiples Retiros ", days);
    }
    const auto aplicaau = keys.text<1>("APlicaAu");
    if (aplicaau.is("U", "D")) {
        days += aplicaau.is("U") ? absence_days_ : -absence_days_;
        trace(aplicaau.is("U") ? " Dias A restar " : " Dias A sumar ", days);
    }
    return whole(days);
}

// The row of an anniversary that falls due now.
const TagRow* SeniorityBonus::por_o_tbtag(Day start, Day search_from) const {
    const auto limit = keys.text<4>("Tplimite");
    if (tracing()) {
        trace(" -- antes de O_TBTag Dias de Antiguedad del ", start, " al ", glo.f_final, " FbsqAntg$ ", search_from,
              " Tipo_ctl ", keys.text<4>("Tipo_ctl"), " Tplimite ", limit, " Tabla Antiguedad ", table_, " wPagVac ",
              paid_with_vacation_, " Dias Ano ", days_per_year());
    }
    if (limit.blank()) trace(" --  Cumplimiento ", start);
    const TagRow* row = vosk::o_tbtag(ctx, table_,
                                      {.period_end = glo.f_final,
                                       .count_from = start,
                                       .anniversary_base = start,
                                       .search_from = search_from,
                                       .vacation_end = glo.f_final,
                                       .paid_with_vacation = paid_with_vacation_});
    trace(" despues de O_TBTag w_TAnt# ", row != nullptr, " TAG:VAR_ANTG_01 ", row != nullptr ? row->var_antg_01 : 0);
    return row;
}

// BusCarTag "T": the row of the plain service time, in any period. In that of the anniversary it counts to that day.
const TagRow* SeniorityBonus::row_by_service_time() {
    controlant();
    const int table_year = whole(positive_or(keys.number("Dias_antg"), 365));
    trace(" -- antes de O_O_TBANTG de TBC:dias_antg ", table_year);

    const auto [first, last] = period_days(ctx);
    Span service{table_start(), last};
    const bool in_its_months = first.month() <= service.from.month() && service.from.month() <= last.month();
    if (in_its_months && first.day() <= service.from.day() && service.from.day() <= last.day()) {
        service.to = anniversary(service.from, last.year());
        trace(" NUEVA FECHA FFINPER$ ", service.to);
    }
    const TagRow* row = seniority_row(ctx, table_, service, table_year);
    trace(" despues de O_TBANTG w_TAnt# ", row != nullptr, " glo:Clase_Antg ", table_);
    return row;
}

// Those hired from FechaLim1 on have the table TablaAntg1, and those from FechaLim2 on have none.
void SeniorityBonus::controlant() {
    const Day second_table_from{keys.whole("FechaLim1")};
    const Day no_table_from{keys.whole("FechaLim2")};
    const auto second_table = keys.text<4>("TablaAntg1");
    trace(" -- CONTROLANT EMP:F_ANTIGUEDAD ", emp.f_antiguedad, " FechaLim1 ", second_table_from, " FechaLim2 ",
          no_table_from);
    if (!second_table_from || !no_table_from) return;

    if (emp.f_antiguedad >= no_table_from) {
        table_ = {};
        tbc.tabla = {};
    } else if (emp.f_antiguedad >= second_table_from && !second_table.blank()) {
        table_ = second_table;
    }
    trace(" TablaAntg ", table_);
}

}  // namespace kavro::vacation::lq007_seniority_bonus

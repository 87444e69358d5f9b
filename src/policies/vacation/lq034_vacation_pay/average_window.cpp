// The span over which a record's salary is averaged, and the monthly average over it.

#include <algorithm>

#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/averages.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::vacation::lq034_vacation_pay {

// The key Calendario: "C" or blank the 30-day calendar, "J" a year of 365 days.
Text<1> VacationPay::calendar_code() const {
    const auto code = keys.text<1>("Calendario");
    return code.blank() ? Text<1>{"C"} : code;
}

Window VacationPay::calcular_fecha_para_promedio(const Record& record) {
    Window window{.end = ultpercer(record, reference_day(record)),
                  .days = positive_or(keys.number("Vlr_1"), calendar_code() == "J" ? 365 : 360)};

    // A vacation in advance is averaged over the days worked, up to its eve.
    const int worked = days_between(emp.f_antiguedad, record.f_sal_r ? record.f_sal_r : glo.f_inicial, calendar());
    if (keys.text<4>("VacAnticipos") == "S" && worked < window.days) {
        if (!keys.text<3>("UltPerCer").is("S")) --window.end;
        window.days = worked;
    }
    trace(" CALCULAR_FECHA_PARA_PROMEDIO f_sal_r$ ", window.end, " Vlr_1 ", window.days, " DiasTrb$ ", worked);
    return window;
}

// The day from which the record looks back.
Day VacationPay::reference_day(const Record& record) {
    Day reference = settings_.respfsalini.is("S", "B") ? first_leave_ : record.f_sal_r;
    if (settings_.respfsalini.is("B")) salary_day_ = reference = calcule_fecha_inicial(record).value_or(reference);
    if (record.pagvac == PayCode::money) return glo.f_inicial - std::max(keys.whole("DiasMenos"), 0);
    return reference;
}

// The leave day of the last other vacation that shares the record's pay period. It must differ from the record in
// state, year and number alike.
std::optional<Day> VacationPay::calcule_fecha_inicial(const Record& record) const {
    const VacRow& own = *record.vac;
    int sharing = 0;
    Day leave;
    for (const VacRow& vac : vacations_by_year(ctx)) {
        if (vac.anop != own.anop || vac.mesp != own.mesp || vac.prdp != own.prdp) continue;
        ++sharing;
        if (vac.estado != own.estado && vac.ano != own.ano && vac.cns != own.cns) leave = vac.f_sal_r;
    }
    if (sharing <= 1 || joined_) return std::nullopt;
    if (leave) return leave;

    trace_always(" No se pudo calcular la fecha de vacaciones condicion ", "EMPLEADO = ", emp.empleado,
                 " ANOP = ", own.anop, " MESP = ", own.mesp, " PRDP = ", own.prdp, " ESTADO <> ", own.estado,
                 " ANO <> ", own.ano, " CNS <> ", own.cns);
    return std::nullopt;
}

// Moves the end of the window as the key UltPerCer says:
//
//     "S", "P"      to the last closed period before the reference day, or before the planned leave
//     "MA", "MAP"   to the month before the earliest reference day so far, or before the period
//     "PA"          to the end of the period
Day VacationPay::ultpercer(const Record& record, Day reference) {
    const auto rule = keys.text<3>("UltPerCer");
    if (rule.is("S")) return vosk::o_prdult(ctx, reference - 1);
    if (rule.is("P")) return vosk::o_prdult(ctx, record.vac->f_sal_p);
    if (rule.is("PA")) return glo.f_final;
    if (rule.is("MAP")) return accumulation_end_ = end_of_previous_month(glo.f_inicial, calendar());
    if (!rule.is("MA")) return reference;

    if (reference && (!earliest_reference_ || reference < earliest_reference_)) earliest_reference_ = reference;
    accumulation_end_ = earliest_reference_;
    return end_of_previous_month(earliest_reference_, calendar());
}

double VacationPay::opromsal(const Record& record, const Window& window) const {
    AverageKeys average = average_keys_in_basis_points(*this);
    average.f_fin = average.tipo_sal.is("H") ? record.vac->f_sal_p : window.end;
    average.diaslrprm = whole(window.days);
    average.tipcld = calendar_code();
    average.diasause = ausencias(window);
    average.fechasalario = salary_day_;
    if (!average.agrup_cpt_bsv.blank()) average.diasbsv = positive_or(average.diasbsv, average.diaslrprm);

    if (average.ext_div > 0) average.ext_div = std::min(average.ext_div, window.days);
    if (!average.extf_fin) average.extf_fin = window.end;
    if (keys.text<1>("RevExtPrd").is("S") && glo.f_inicial > accumulation_end_) average.ext_agrup = {};

    trace(" OPROMSAL Tipo_Sal ", average.tipo_sal, " F_Fin ", average.f_fin, " DiasBsV ", average.diasbsv,
          " Ext_Agrup ", average.ext_agrup, " ExtF_fin ", average.extf_fin, " Ext_Div ", average.ext_div);
    const double monthly = vosk::o_promsal(ctx, average);

    // The hours already carry the factors, so the average must not carry them again.
    const double base = settings_.aplicfactjor.is("S") ? divide(monthly, work_.factor * glo.hslfct) : monthly;
    trace(" Loc:PromMes ", monthly, " AplicFactJor ", settings_.aplicfactjor, " Con Factores ", base);
    return base;
}

// The absence days of the window, or of the keys Fi_Au to Ff_Au.
double VacationPay::ausencias(const Window& window) const {
    const auto kinds = keys.text<4>("TipAu").upper();
    if (kinds.is("", "N")) return 0;

    Span span{Day{keys.whole("Fi_Au")}, Day{keys.whole("Ff_Au")}};
    if (!span.from) {
        const Day eve = days_before(window.end, whole(window.days), commercial_if(calendar_code() == "C"));
        span.from = std::max(eve + 1, emp.f_antiguedad);
    }
    if (!span.to) span.to = window.end;

    const double days = vosk::o_revape(ctx, kinds, span.from, span.to, keys.grouping("Agrup_Cpt_AU"));
    trace(" AUSENCIAS del ", span.from, " al ", span.to, " Dias de Ausencia ", days);
    return days;
}

}  // namespace kavro::vacation::lq034_vacation_pay

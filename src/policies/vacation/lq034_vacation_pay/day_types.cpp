// Corrections to the calendar days of a span: the 31st, the end of February and the types of its days.

#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"

namespace kavro::vacation::lq034_vacation_pay {
namespace {

constexpr int saturday = 6;

bool holds_a_saturday(Span span) { return span.days() > saturday - span.from.weekday(); }

Text<3> day_31_code(const Routine& policy) {
    const auto own = policy.keys.text<3>("VAC:DIA31");
    return own.blank() ? Text<3>{policy.glo.vac31} : own;
}

}  // namespace

Day31 day_31_rule(const Routine& policy) {
    const Text<3> rule = day_31_code(policy);
    if (rule.is("1", "3")) return Day31::unpaid;
    return rule.is("2") ? Day31::paid_apart : Day31::paid;
}

// The days that February lacks. MnjFeb "S" adds them to a leave in February, and "C" to one in January too.
int VacationPay::febrero(const Record& record) const {
    if (calendar() != Calendar::commercial) return 0;
    const auto mnjfeb = keys.text<4>("MnjFeb");
    const int month = record.f_sal_r.month();
    const bool from_january = mnjfeb.is("C") && month == 1 && record.f_reg_r.month() > 1;
    if (!from_january && !(mnjfeb.is("S", "C") && month == 2)) return 0;

    const int days = february_days(record.away(), record.f_sal_r.year());
    trace(" FEBRERO MnjFeb ", mnjfeb, " sumdia# ", days);
    return days;
}

// Takes the unpaid 31sts off the hours. A return on a 31st takes none off.
void VacationPay::verificadia31(const Record& record) {
    if (day_31_rule(*this) != Day31::unpaid || record.f_reg_r.day() == 31) return;
    if (tracing()) trace(" VERIFICADIA31 VAC:DIA31 ", day_31_code(*this), " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
    int days = 0;
    for (const Day day : record.away()) {
        if (day.day() != 31 || day == last_day_31_) continue;
        last_day_31_ = day;
        ++days;
    }
    glo.w_hrs_liq -= hours_of(days) * work_.history_factor;
    trace(" VERIFICADIA31 ndias31$ ", days, " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
}

// The day operation OperacionDia, on the day types TipoDia:
//
//     "U"          pays only the days of those types, the day of the return among them
//     "SR", "AM"   the same without the day of the return
//     "R"          takes off the days that "U" would pay
//     "UN"         takes off the days after the last working day
//     "SA"         pays only the non-working days
//
// Counted days never get the factor of the salary template.
void VacationPay::vertipodia(const Record& record, int february) {
    const auto types = keys.text<10>("TipoDia");
    const auto operation = keys.text<4>("OperacionDia");
    if (types.blank() || operation.blank()) return;

    if (operation.is("UN")) {
        calculadiasalfinal(record);
    } else if (operation.is("SA")) {
        glo.w_hrs_liq = hours_of(count_non_working_days(record.away()));
        if (record.f_reg_r != record.vac->f_reg_r) work_.hours_set_apart = glo.w_hrs_liq;
    } else {
        const Span span = operation.is("SR", "AM") ? record.away() : Span{record.f_sal_r, record.f_reg_r};
        const int days = count_days_of_types(record, span, types) + february;
        trace(" DiasSum$ ", days, " sumdia# ", february, " del ", span.from, " al ", span.to);
        work_.hours_set_apart = hours_of(days);
        if (operation.is("R")) glo.w_hrs_liq -= work_.hours_set_apart;
        if (operation.is("U", "SR", "AM")) glo.w_hrs_liq = work_.hours_set_apart;
    }
    trace(" VERTIPODIA OperacionDia ", operation, " TipoDia ", types, " wHrsDia$ ", work_.hours_set_apart,
          " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
}

int VacationPay::count_days_of_types(const Record& record, Span span, std::string_view types) {
    // The first Saturday of a special leave is no ordinary day ("N"): it goes to whatever other type is listed first.
    bool saturday_due = record.especial && holds_a_saturday(span);

    int days = 0;
    for (; !types.empty(); types = after(types, 1)) {
        const Text<1> type = types;
        if (type.blank()) continue;
        for (const Day day : span) {
            if (vosk::o_tomtip(ctx, day) != type || verificadia31pdia(day) || cptodia31(day, type)) continue;
            ++days;
            trace(" CUENTADIAS FchInid$ ", day, " Tipo ", type, " DiasSum$ ", days);
        }
        if (saturday_due) days += type == "N" ? -1 : 1;
        saturday_due = false;
    }
    return days;
}

int VacationPay::count_non_working_days(Span span) {
    int days = 0;
    for (const Day day : span) {
        if (is_working_day(day) || verificadia31pdia(day)) continue;
        ++days;
        trace(" CUENTADIASDNH FchInid$ ", day, " DiasSum$ ", days);
    }
    return days;
}

// Sets apart the days after the last working day. A span without any working day loses nothing.
void VacationPay::calculadiasalfinal(const Record& record) {
    const Span away = record.away();
    Day last_working_day = away.to;
    while (away.holds(last_working_day) && !is_working_day(last_working_day)) --last_working_day;
    if (!away.holds(last_working_day)) return;

    work_.last_day_away = away.to;
    work_.hours_set_apart = hours_of(away.to - last_working_day) * work_.history_factor;
    glo.w_hrs_liq -= work_.hours_set_apart;
    trace(" CALCULADIASALFINAL del ", last_working_day + 1, " al ", away.to, " Dias ", away.to - last_working_day);
}

bool VacationPay::is_working_day(Day day) const {
    return vosk::non_working_day(ctx, vsy.mnj_vacac == "E" ? emp.clase_vac : emp.clase_nom, day) == nullptr;
}

// Whether a day is a 31st that is not paid. With Ver31Vac "S" it is paid when the vacation begins on it.
bool VacationPay::verificadia31pdia(Day day) {
    if (day.day() != 31 || day_31_rule(*this) != Day31::unpaid) return false;
    if (day == glo.f_sal_r && keys.text<5>("Ver31Vac").is("S")) return false;
    last_day_31_ = day;
    trace(" VERIFICADIA31PDIA LOC:FDIA31 ", day);
    return true;
}

// Whether a day is a 31st that is paid under its own concept.
bool VacationPay::cptodia31(Day day, const Text<1>& type) {
    const bool paid_apart = day.day() == 31 && day_31_rule(*this) == Day31::paid_apart
                         && !keys.text<4>("CptDia31").blank() && keys.text<4>("TpDia31") == type;
    if (paid_apart) work_.owes_day_31 = true;
    return paid_apart;
}

}  // namespace kavro::vacation::lq034_vacation_pay

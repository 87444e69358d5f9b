// The dates of the bonus period, and the part of it that counts for the employee.

#include <algorithm>

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/calendar.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {
namespace {

constexpr int computed_date = 99;  // in a date key: "the usual day of this semester"

int end_of_semester(int month) { return month >= 1 && month <= 6 ? 6 : 12; }

}  // namespace

// False for a retired employee who did not reach the cut-off day.
bool ServiceBonus::set_period() {
    read_dates();
    days_worked_ = positive_or(keys.number("PagDias_Acu"), period_days_);
    average_days_ = positive_or(keys.whole("Dias_Acu"), period_days_);

    EarlierEmployments earlier;
    if (keys.text<5>("VerEMR") == "S")
        earlier = earlier_employments(*this, period_.from, Day{keys.whole("FechaTopRet")});
    earlier_employment_days_ = earlier.days;
    if (keys.text<5>("VerificaRet").is("S") && emp.estado == "R" && !earlier.held_cut_off) {
        trace(" No liquidado por estar Retirado y no cumplir fecha tope ");
        return false;
    }

    // This one moves the start without a recount of the days.
    if (const Day earliest{keys.whole("F_INICTROL")}) period_.from = std::max(period_.from, earliest);
    respect_seniority();
    controlacontrato();
    if (recounted_) recount();
    trace(" f_ini$ ", period_.from, " F_FIN$ ", period_.to, " F_FINACU$ ", average_end_, " DiasDiv$ ", days_worked_,
          " Dias_Acu ", average_days_);
    return true;
}

// With MnjFechasInf the date keys hold days of the month, so that one setting serves every year.
bool ServiceBonus::dates_are_days_of_month() const { return keys.text<20>("MnjFechasInf").is("Semestre", "Anual"); }

Day ServiceBonus::period_end() const {
    const int setting = keys.whole("F_FinSem");
    if (!dates_are_days_of_month()) return Day{setting};

    const int year = whole(glo.ano.number());
    const int month = keys.text<20>("MnjFechasInf").is("Anual") ? 12 : end_of_semester(whole(glo.mes.number()));
    if (setting != computed_date) return Day::of(year, month, setting);
    return calendar() == Calendar::commercial ? Day::of(year, month, 30) : Day::of(year, month, 1).last_of_month();
}

void ServiceBonus::read_dates() {
    const Day end = period_end();
    // On the real calendar the period starts one day early, and so holds a day more than it counts.
    period_ = {calendar() == Calendar::commercial ? vosk::o_fchcomercial(end, period_days_, '-') : end - period_days_,
               end};

    const bool days_of_month = dates_are_days_of_month();
    const auto months_back = [&](int months, int day) {
        return Day::of(whole(glo.ano.number()), end.month() - months, day);
    };
    const auto date = [&](Key key, Day usual) {
        const int setting = keys.whole(key);
        return days_of_month && setting == computed_date ? usual : Day{setting};
    };
    extra_average_end_ = date("ExtF_fin", end);
    absence_window_ = {date("Fi_Au", months_back(5, 1)), date("Ff_Au", end)};
    earlier_payments_ = {date("Fi_RlqP", months_back(0, 1)), date("Ff_RlqP", end)};

    const int f_finacu = keys.whole("F_FinAcu");
    if (f_finacu < 1 || f_finacu == computed_date) {
        average_end_ = end;
    } else {
        average_end_ = days_of_month ? months_back(keys.whole("CalcMesFinACU"), f_finacu) : Day{f_finacu};
    }
}

// A recent hire's period starts on his seniority date. The key RespetaAntg changes that:
//
//     "N"   it does not
//     "S"   everyone's does, however long ago
//     "D"   after his trial days, with CtrolDiasPr "S"
//     "R"   it also ends on the 30th that closes the semester
void ServiceBonus::respect_seniority() {
    const auto rule = keys.text<4>("RespetaAntg");
    if (rule.is("N")) return;

    Day start = emp.f_antiguedad;
    if (rule.is("D") && keys.text<4>("CtrolDiasPr").is("S")) start = vosk::o_fchcomercial(start, emp.dias_prueba, '+');
    if (start <= period_.from && !rule.is("S")) return;

    period_.from = start;
    recounted_ = true;
    if (rule.is("R")) period_.to = Day::of(period_.to.year(), end_of_semester(period_.to.month()), 30);
}

// VcmtoCtr "S": a contract that expires by the control day ends the period, and the average with it.
void ServiceBonus::controlacontrato() {
    const Day expiry = emp.f_vcmt_contr;
    if (!keys.text<4>("VcmtoCtr").is("S") || !expiry) return;
    if (expiry > Day{positive_or(keys.whole("FctlContr"), period_.to.number())}) return;

    period_.to = expiry;
    average_end_ = std::min(average_end_, expiry);
    recounted_ = true;
}

// The average then reaches back to the seniority date.
void ServiceBonus::recount() {
    const Day averaged_to = keys.text<5>("REVEXT_DIV").is("A") ? average_end_ : period_.to;
    days_worked_ = days_served(period_.from, period_.to, calendar(), MonthEnd::capped);
    average_days_ = days_served(emp.f_antiguedad, averaged_to, calendar(), MonthEnd::capped);
}

}  // namespace kavro::vacation::lq092_service_bonus

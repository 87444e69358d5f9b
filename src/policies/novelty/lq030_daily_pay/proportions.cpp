// What reshapes the result before it is stored: the subtraction of a grouping, then a proportion by hours worked.

#include <algorithm>

#include "policies/common/novelty_rows.hpp"
#include "policies/common/proportional_pay.hpp"
#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::daily {

// Runs before proporcional, so a proportion works on what is left here. It also runs when
// novelties took the place of the walk.
void DailyPay::restaralfinal() {
    const auto grouping = keys.grouping("Agrup_Rsta");
    if (grouping.blank()) return;
    // Whatever RestaQue makes it of, the amount is taken off as hours.
    const auto what = keys.text<4>("RestaQue");
    // "V" takes only the value from o_baselq, "A" adds that value to the hours, and anything else
    // takes the hours alone.
    const double amount =
        (what.is("V") ? 0 : hours_of(grouping)) + (what.is("V", "A") ? vosk::o_baselq(ctx, grouping) : 0);
    const auto mode = keys.text<4>("TipoResta");
    // In mode "C" a reported CptCond cancels the subtraction altogether; otherwise "C" acts like
    // "T" and wipes out the whole result.
    if (amount <= 0 || (mode.is("C") && vernovedadcptcond())) return;

    double unpaid = amount;
    if (mode.is("T", "C")) {
        // Read before revalue(0), since the whole result, not the grouping's amount, is what goes
        // unpaid.
        unpaid = glo.w_hrs_liq;
        revalue(0);
    } else if (mode.is("P")) {
        subtract_and_revalue(amount);
    } else {
        subtract_with_value(amount, grouping);
    }
    store_unpaid(unpaid);
}

// Whether the concept CptCond was reported.
bool DailyPay::vernovedadcptcond() const {
    const auto code = keys.text<4>("CptCond");
    if (code.blank()) return false;
    const NoveltyRows rows = novelty_rows(ctx, code);
    // Only the first row decides: if its hours and value are both zero, the concept counts as not
    // reported, whatever later rows hold.
    return !rows.empty() && (rows.front().horas != 0 || rows.front().valor != 0);
}

void DailyPay::proporcional() {
    const auto type = keys.text<4>("Proporcional");
    if (type.blank()) return;
    const auto grouping = keys.grouping("AgrupProp");
    const double worked = hours_of(grouping);
    const double period_hours = tnm.hrs_dia * tnm.dias_p;

    if (type.is("S")) {
        keep_share(base_hours_, period_hours);
    } else if (type.is("A", "AH") && !grouping.blank()) {
        keep_share(worked, keys.text<4>("TipHrs").is("M") ? tnm.hors_por_mes : period_hours);
    } else if (type.is("BL") && worked > 0) {
        // The walk's own hours leave the base: with 120 period hours and 16 walked, the work is
        // measured against 104.
        keep_share(worked, period_hours - glo.w_hrs_liq);
    } else if (type.is("BL")) {
        glo.w_hrs_liq = 0;  // the value stays
    } else if (type.is("BD")) {
        // Only the value is rebuilt, and the hours stay those of the walk. A negative total of
        // worked hours counts as zero.
        glo.w_vlr_liq = (glo.w_hrs_liq + std::max(0.0, worked)) * rate_;
    } else if (type.is("HS")) {
        by_weekly_hours(worked);
    } else if (type.is("HL")) {
        by_ordinary_hours(worked);
    } else if (type.is("DP")) {
        // qdias_ holds lost days too, and a day once per listing of its type. With 15 days, 2
        // entries and 8 hours a day, 104 hours are due.
        keep_share(worked, std::max(0.0, dias_totales() - static_cast<double>(qdias_.size())) * tnm.hrs_dia);
    } else if (type.is("DPA") && !grouping.blank()) {
        const double due = hours_of(keys.grouping("AgrupLab"));
        trace(" Tipo Horas a Liquidar Proporcional DPA ", worked, " LOC:ORDPRD ", due);
        if (due > 0) keep_share(worked, due);
    } else if (type.is("L")) {
        propor_bristen(ctx, trace);
    }
    trace(" Proporcional ", type, " W_BASEH$ ", worked, " Horas ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq);
}

// Each HrsHabSem hours of work earn HrsDomSem of rest, for an employee who lost no day.
void DailyPay::by_weekly_hours(double worked) {
    const double rest_hours = keys.number("HrsDomSem");
    const double working_hours = keys.number("HrsHabSem");
    trace("Tipo HS Proporcional a las Horas de la semana ", rest_hours, " de ", working_hours, " LOC:DOMPER ", domper_);
    // With 8 hours of rest per 48 worked, 96 hours earn 16. A single mark in domper_ leaves the
    // walk's result as it was.
    if (rest_hours > 0 && working_hours > 0 && domper_ == 0) revalue(worked * rest_hours / working_hours);
}

// Never more than the walk gave. Its fraction of an hour is paid, but not shown.
void DailyPay::by_ordinary_hours(double worked) {
    // Each end falls back on the period separately, so one missing shift date does not discard the
    // other.
    const Span span{ordinary_span_.from ? ordinary_span_.from : glo.f_inicial,
                    ordinary_span_.to ? ordinary_span_.to : glo.f_final};
    const double due = normales(*this, span) * tnm.hrs_dia;
    // Kept aside because revalue replaces the result, and both the cap and the truncation below
    // need the walk's hours.
    const double walked = glo.w_hrs_liq;
    trace(" Porporcion por HL W_BASEH$ ", worked, " LOC:ORDPRD ", due);
    // With 16.5 hours walked and 120 due, 100 worked give 13.75, while 130 would give 17.875 and
    // are held to 16.5; only the latter then shows as 16.
    revalue(std::min(walked, divide(walked * worked, due)));
    glo.w_hrs_liq = std::min(glo.w_hrs_liq, truncated(walked));
}

double DailyPay::dias_totales() const {
    auto types = keys.text<12>("DiasLabP");
    if (types.blank()) types = "NDV";
    // Counts over the period, not over walk_, whose ends may have been moved.
    const double days = vosk::o_diaslbnet(ctx, glo.f_inicial, glo.f_final, types);
    trace(" Fecha inicial para encontrar Dias totales ", glo.f_inicial, " al ", glo.f_final, " Dias Laborados ", days);
    return days;
}

}  // namespace kavro::novelty::daily

// LQ29N: the holidays and Sundays of the period in one movement, at the hourly salary or at an average. The result may
// then lose the hours of a grouping, and be prorated by the hours worked.

#include <algorithm>

#include "policies/novelty/keys.hpp"
#include "policies/novelty/rest_days.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

// Builds one rest-pay result in glo.w_hrs_liq and glo.w_vlr_liq and passes it from step to step.
// The run first takes the reported novelties, then liquida sets the hourly rate and turns the
// counted days into hours and value; restar and proporcional rework those two totals in place, and
// store_as_rest saves them. The order matters: the rate must exist before any hours are valued,
// and the proportion works on what the subtraction has left. Day counts, rate and reported amounts
// are members shared by the steps.
KAVRO_KEYS_READ_HERE(lq29n);

namespace kavro::novelty {
namespace {

// Holidays and Sundays are counted alike, but for these.
struct RestKind {
    Key day_type;  // the key that gives its type
    bool sunday;   // absences take whole days, and one may forfeit a day more

    // Trace labels.
    std::string_view counted, subtractions, absence_hours, incapacities, left, recounted, total;
};

constexpr RestKind holidays{"Dia_F",
                            false,
                            "Dias Festivos  ",
                            " FESTIVO Tbc:Rstbas ",
                            "restar Horas de Ausencias festivos ",
                            " Restar incapcidades FESTIVO Tbc:PagIncap ",
                            "Dias festivos Al Final ",
                            "Dias_F$ ",
                            "Dias Totales Despues de Festivos  "};
constexpr RestKind sundays{"Dia_D",
                           true,
                           "Dias Dominicales  ",
                           " DOMINGO Tbc:Rstbas ",
                           "Horas de Ausencias ",
                           " DOMINGO Tbc:PagIncap ",
                           "Dias Dominicales Al Final ",
                           "Dias_D$ ",
                           "Dias Totales Despues de Dominicales  "};

class ProportionalRestPay final : public DayTypePolicy {
public:
    using DayTypePolicy::DayTypePolicy;

    void run() {
        const Restore period_end{glo.f_final, f_fint_};
        glo.w_vlr_liq = 0;
        if (!any_segment([this] { return !covers_period() && !regresoantes(); })) return;

        take_novelties();
        const auto mnjnovrep = keys.text<1>("MnjNovRep");
        trace("S$ ", reported_value_, " H$ ", reported_hours_, " w_Rep# ", reported_, " Tbc:MnjNovRep ", mnjnovrep,
              " Tbc:RepSinProp ", keys.raw("RepSinProp"));
        // With MnjNovRep "S" a novelty replaces the whole calculation: its value is stored as it
        // stands, without subtraction or proportion, and its hours are not added to glo.horas_dfs
        // as store_as_rest would do.
        if (reported_ && mnjnovrep.is("S")) {
            if (glo.w_vlr_liq > 0) mvtliq();
            return;
        }
        // Npag "S" skips only the calculation. The steps below still run on whatever the novelties
        // left in the totals.
        if (keys.text<4>("Npag") != "S") liquida();
        restar();
        trace("Va a proporcional ", glo.w_hrs_liq);
        proporcional();
        store_as_rest();
    }

private:
    // With the parameter Liq:VerificaVac, a vacation that begins and ends inside the period rules the concept out too.
    bool regresoantes() const {
        // The departure must fall strictly after the first day. In a period from the 1st to the
        // 15th, leaving on the 5th and returning on the 12th gives true; leaving on the 1st gives
        // false and is left to covers_period.
        return glo.w_vac == VacationState::leaves && glo.verificavac.is("S") && glo.f_inicial < glo.f_sal_r
            && glo.f_sal_r <= f_fint_ && glo.f_reg_r <= f_fint_;
    }

    void liquida() {
        // Must come first: verreportado and domic both multiply by the rate set here.
        salario();
        trace("valores ", reported_value_, " Horas ", reported_hours_, " Tbc:FctHora ", factor("FctHora"));
        const Text<1> code = handling("ManejoRep");
        trace("Inicio liquidacion del concepto ", tbc.concepto, " w_Rep# ", reported_, " S$ ", reported_value_, " H$ ",
              reported_hours_, " TBC:manejoRep ", keys.raw("ManejoRep"), " loc:manejoRep ", code);
        // Under "N", "R" or "C" reported hours are not valued at the rate. With another code,
        // hours reported without a value are valued here, and computes_days then keeps domic from
        // adding the counted days on top.
        if (!code.is("N", "R", "C")) verreportado();
        if (computes_days(code)) domic();
    }

    // The key holds thousandths, so 1500 gives 1.5. A key that is not positive gives 1, which
    // leaves amounts unchanged and keeps the division by FctHora in domic away from zero.
    double factor(Key thousandths) const { return positive_or(keys.number(thousandths) / 1000, 1); }

    void salario() {
        working_day_factor_ = vosk::o_factor(ctx);
        hrsdia_ = tnm.hrs_dia * (keys.text<4>("AplicaFctE").is("N") ? 1 : working_day_factor_);
        // start_rate has already set the hourly salary as the rate, so returning here keeps it.
        // That happens when the base hours are positive but below HrsMin, or when no average is
        // asked for.
        if (!start_rate() || keys.text<1>("Promedio") != "P") return;
        take_average_if_any(keys.text<1>("Ajusta_BAS") == "S" ? Floor::hourly_salary : Floor::none);
    }

    // Counting the days

    void domic() {
        double days = 0;
        for (const RestKind* kind : {&holidays, &sundays}) {
            // A kind that comes out at zero or less is skipped, so a surplus of absences on
            // Sundays cannot eat into the holidays.
            const double of_kind = days_to_pay(*kind);
            if (of_kind <= 0) continue;
            days += of_kind;
            trace(kind->total, days);
        }
        // Retirement is taken off the sum of both kinds, because rev_retiro counts both in one
        // pass.
        days -= rev_retiro(days);
        if (days <= 0) return;
        trace(" Dias totales  ", days, " HrsDia ", hrsdia_, " Tbc:FctHora ", factor("FctHora"), " Tbc:FctCpt ",
              factor("FctCpt"));
        // FctCpt scales only the value and FctHora only the hours. With 2 days of 8 hours, FctCpt
        // 1500 and FctHora 2000, the value grows by 16 * 1.5 = 24 times the rate, and the hours by
        // 16 / 2 = 8.
        glo.w_vlr_liq += days * hrsdia_ * rate_ * factor("FctCpt");
        glo.w_hrs_liq += days * hrsdia_ / factor("FctHora");
    }

    double days_to_pay(const RestKind& kind) {
        const auto day_type = keys.text<1>(kind.day_type);
        if (day_type.blank()) return 0;
        const int in_period = vosk::o_dia_fd(ctx, day_type);
        // Added before any absence or early return, since the proportion "ON" needs the rest days
        // of the calendar and not those finally paid.
        rest_days_in_period_ += in_period;
        trace(kind.counted, in_period, " loc:pTipDia ", day_type);

        double days = in_period + sumarnopag(day_type);
        if (days <= 0) return 0;
        days -= days_off(kind, day_type);
        trace(kind.left, days);
        return pordiastrab(kind, days);
    }

    // TipRestar chooses what is taken off: "A" absences, "I" incapacities, "V" vacations, "T" all
    // three, and any other value absences and incapacities. Rstbas "S" takes off nothing.
    double days_off(const RestKind& kind, const Text<1>& day_type) const {
        const auto rstbas = keys.text<4>("Rstbas");
        const auto what = keys.text<4>("TipRestar");
        trace(kind.subtractions, rstbas, " TipRestar ", what);
        if (rstbas == "S") return 0;

        double days = 0;
        if (!what.is("V", "I")) days += absence_days(kind, day_type);
        if (!what.is("V", "A")) days += incapacity_days(kind, day_type);
        if (what.is("V", "T")) {
            const int vacation = vacation_days_in(ctx, period(), day_type);
            trace("Dias de Vacaciones ", vacation);
            days += vacation;
        }
        return days;
    }

    double absence_days(const RestKind& kind, const Text<1>& day_type) const {
        const double hours = vosk::o_rstaus(ctx, glo.f_inicial, f_fint_, day_type);
        // Absences come in hours: 12 hours with a day of 8 make 1.5 days. Holidays keep the
        // fraction; Sundays keep it only when MnjFra is "S".
        double days = divide(hours, hrsdia_);
        if (kind.sunday && keys.text<4>("MnjFra") != "S") days = whole(days);
        trace(kind.absence_hours, hours);
        trace("Dias de Ausencias ", days);
        return days;
    }

    // The forfeited Sunday goes with the incapacities: whatever keeps them keeps it too.
    int incapacity_days(const RestKind& kind, const Text<1>& day_type) const {
        const auto pagincap = keys.text<1>("PagIncap");
        trace(kind.incapacities, pagincap);
        if (pagincap.is("S")) return 0;
        const int days = vosk::o_rstinc(ctx, glo.f_inicial, f_fint_, day_type);
        trace("Dias de Incapacidad ", days);
        // The extra day is added even when there are no incapacity days, so the result can be 1
        // with none found.
        return kind.sunday && loses_a_sunday() ? days + 1 : days;
    }

    // DiasCtlHrs hours of work earn all the days; any other number earns its share of them, in whole days.
    double pordiastrab(const RestKind& kind, double days) const {
        if (!keys.text<1>("CtlDias").is("T")) return days;
        const auto grouping = keys.grouping("AgrupCtlDias");
        trace(" AgrupCtlDias ", grouping);
        if (grouping.blank()) return days;
        const double due = keys.number("DiasCtlHrs");
        trace("DiasCtlHrs ", due);
        // Without a positive number of hours due there is no share to work out, and the division
        // below needs one.
        if (due <= 0) return days;

        const auto as_worked = keys.text<1>("DiaFesCtl");
        const int days_as_worked = vosk::o_dia_fd(ctx, as_worked);
        // Days of the type in DiaFesCtl count as worked, at a full day's hours each.
        const double worked = hours_of(grouping) + days_as_worked * hrsdia_;
        // With 48 hours due, 36 worked and 4 days to pay, 36 * 4 / 48 earns 3. Negative results
        // become 0.
        const int earned = std::max(0, whole(worked * days / due));
        trace("diasdom$ ", earned, " WBASECtlDias$ ", worked, " LOC:DIASTP ", days, " Tbc:DiasCtlHrs ", due,
              " DIASumfest$ ", days_as_worked, " DiaFesCtl ", as_worked);
        trace(kind.recounted, earned);
        return earned;
    }

    // The rest days after a retirement.
    int rev_retiro(double total) const {
        if (!keys.text<1>("Rev_Retiro").is("S") || !emp.estado.is("R") || !emp.f_retiro) return 0;
        // The retirement day itself is still paid: with a retirement on the 20th and a period
        // ending on the 30th, the days from the 21st to the 30th are examined.
        const Span retired{emp.f_retiro + 1, glo.f_final};
        int days = 0;
        for (const RestKind* kind : {&holidays, &sundays}) {
            const auto day_type = keys.text<1>(kind->day_type);
            for (const Day day : retired) days += is_set_to(day_type, vosk::o_tomtip(ctx, day).upper()) ? 1 : 0;
        }
        trace("Dias Restar por Retiro ", days, " Dias totales ", total - days, " del ", retired.from, " al ",
              retired.to);
        return days;
    }

    // Subtracting a grouping

    void restar() {
        const auto mode = keys.text<4>("TipoResta");
        const auto grouping = keys.grouping("Agrup_Rsta");
        // Mode "VSY" reads its hours from the system record's grouping and ignores Agrup_Rsta.
        const double hours = mode.is("VSY") ? vosk::o_restba(ctx, vsy.agr_cp_b) : hours_of(grouping);
        trace("Tbc:TipoResta ", mode);
        trace("W_H_rst$ ", hours);
        if (hours <= 0) return;

        double unpaid = hours;
        if (mode.is("T")) {
            // The hours must be copied before revalue sets them to zero, or nothing would reach
            // store_unpaid.
            unpaid = glo.w_hrs_liq;
            revalue(0);
        } else if (mode.is("P")) {
            subtract_and_revalue(hours);
        } else if (mode.is("VSY")) {
            unpaid = cap_at_hours_left(hours);
        } else {
            subtract_with_value(hours, grouping);
        }
        store_unpaid(unpaid);
    }

    // The rest cannot exceed what the hours not worked and the earlier rest pay leave. Gives the hours cut off.
    double cap_at_hours_left(double not_worked) {
        // With 15 days of 8 hours, 96 not worked and 8 of earlier rest pay, 120 - 96 - 8 leaves
        // 16. A result of 24 hours is cut to 16 and 8 are returned. A result that already fits
        // gives zero or less, which store_unpaid ignores.
        const double left = std::max(0.0, tnm.hrs_dia * tnm.dias_p - not_worked - glo.horas_dfs);
        const double excess = glo.w_hrs_liq - left;
        trace("HorasNetas$  ", left);
        if (excess > 0) revalue(left);
        return excess;
    }

    // Prorating by the hours worked

    void proporcional() {
        const auto repsinprop = keys.text<4>("RepSinProp");
        trace("Tbc:RepSinProp ", repsinprop);
        const auto mode = keys.text<4>("Proporcional");
        if ((reported_ && repsinprop.is("S")) || mode.blank()) return;

        const auto grouping = keys.grouping("AgrupProp");
        if (mode.is("S")) {
            // Mode "S" needs no grouping of its own: it reuses the base hours that start_rate read
            // for the average.
            keep_share(base_hours_, period_hours());
        } else if (mode.is("A", "AH", "BL", "ON", "HL") && !grouping.blank()) {
            const double worked = hours_of(grouping);
            keep_share(mode.is("BL") ? std::max(0.0, worked) : worked, hours_due(mode));
        }
        trace("Horas Liquidadas Proporcional  ", glo.w_hrs_liq, " por Valor ", glo.w_vlr_liq, " Salario por Hora ",
              rate_);
    }

    // The hours of work that earn the whole rest.
    double hours_due(const Text<4>& mode) const {
        // Each mode has its own measure. "HL" takes ordinary days; "BL" takes the period without
        // the rest hours still being paid, so it depends on restar having run; "ON" takes the
        // period without its rest days, as 120 hours less 3 days of 8 give 96. "AH" with TipHrs
        // "M" uses the month's hours, and what remains uses the whole period.
        if (mode.is("HL")) return (normales(*this, {glo.f_inicial, glo.f_final}) + day31()) * tnm.hrs_dia;
        if (mode.is("BL")) return period_hours() - glo.w_hrs_liq;
        if (mode.is("ON")) return period_hours() - rest_days_in_period_ * tnm.hrs_dia;
        return mode.is("AH") && keys.text<4>("TipHrs") == "M" ? tnm.hors_por_mes : period_hours();
    }

    double period_hours() const {
        const double factor = keys.text<4>("AplicaFctProp") == "S" ? working_day_factor_ : 1;
        const double hours = tnm.hrs_dia * tnm.dias_p * factor;
        if (day31() == 0) return hours;
        trace("LOC:DIA31  ", 31, " Nuevas Horas del Periodo ", hours + tnm.hrs_dia);
        // The 31st adds one plain day, without the working day factor: 120 hours become 128 with a
        // day of 8.
        return hours + tnm.hrs_dia;
    }

    // 1 when the key Tomar31 counts the 31st of the month that the period ends.
    int day31() const {
        // A period ending on the 30th of a 31-day month counts too; one ending on the 15th does
        // not.
        return keys.text<4>("Tomar31") == "S" && vosk::o_lastday(glo.f_final) == 31 && glo.f_final.day() >= 30 ? 1 : 0;
    }

    double working_day_factor_ = 0;
    int rest_days_in_period_ = 0;  // as first counted
};

}  // namespace

// Each call needs a new object, because rest_days_in_period_ only accumulates and is not reset by
// run.
void lq29n(Context& ctx) { ProportionalRestPay{ctx}.run(); }

}  // namespace kavro::novelty

// The hours not worked: either what was reported under a grouping, or the absences and incapacities found day by day.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

// These totals are kept in hundredths of an hour.
double hundredths(double hours) { return round_to(hours, 0.01); }

// Whole days are counted apart from the hours of partial ones, so that no day costs more than a day.
struct Absences {
    int days = 0;
    double hours = 0;
};

// The absences of one day type, on each side of a salary change. Without one they are all "after".
struct AbsencesAroundChange {
    Absences before;
    Absences after;
};

class ByDayType : Step {
public:
    explicit ByDayType(const Step& caller) : Step{caller} {}

    void subtract() {
        rest_ausinc(vsy.clase_dia);
        rest_feb();
        if (!sheet.pm1ps3.blank()) rest_ausinc(sheet.pm1ps3);

        // Holidays and Sundays that this concept does not pay are subtracted whole, so their absences are not.
        const auto holiday_type = keys.text<1>("Pm1Ps4");
        const auto sunday_type = keys.text<1>("Pm2Ps4");
        if (sheet.pm1ps1 != "F" && !holiday_type.blank()) rest_ausinc(holiday_type);
        if (sheet.pm2ps1 != "D" && !sunday_type.blank()) rest_ausinc(sunday_type);
        if (sheet.pm2ps1.blank() && sunday_type.blank()) rest_ausinc("D");
        if (sheet.pm1ps1.blank() && holiday_type.blank()) rest_ausinc("F");
    }

private:
    // Subtracts the absences and incapacities that fall on one type of day.
    void rest_ausinc(std::string_view type) {
        AbsencesAroundChange found;
        bscaus(type, found);
        buscarnvn_(type, found);

        if (!glo.w_f_cambio) {
            sheet.w_hrs_bas += hours_of(found.after) + incapacity_hours(controla_incpacidad(), type);
            return;
        }
        const auto add = [&](double& total, const Absences& absences, Span side) {
            total = hundredths(hundredths(total + hours_of(absences)) + hundredths(incapacity_hours(side, type)));
        };
        add(sheet.hrsbasant, found.before, {glo.f_inicial, glo.w_f_cambio - 1});
        add(sheet.hrsbasact, found.after, {glo.w_f_cambio, glo.f_final});
        sheet.w_hrs_bas = sheet.hrsbasant + sheet.hrsbasact;
    }

    // The absences on record, from the hire date when that is later than the period's start.
    void bscaus(std::string_view type, AbsencesAroundChange& found) const {
        const bool from_hire =
            hired_inside_period() || (emp.f_antiguedad == glo.f_final && keys.text<5>("APEF_antg").is("S"));
        const Span searched{from_hire ? std::max(emp.f_antiguedad, glo.f_inicial) : glo.f_inicial, glo.f_final};
        if (vosk::lqrstaus(ctx, searched.from, searched.to, type, hrs_dia_aus) == 0) return;
        for (const Day day : searched) count(day, hundredths(vosk::lqrstaus(ctx, day, day, type, hrs_dia_aus)), found);
    }

    // The absences that were reported as novelties of the grouping Agr_Cpt_Aus. Its signs and percentages do not count.
    void buscarnvn_(std::string_view type, AbsencesAroundChange& found) const {
        if (is_blank(type)) return;
        for (const CadRow& member : vosk::grouping_members(ctx, keys.grouping("Agr_Cpt_Aus"))) {
            for (const NoveltyRow& row : glo.tab_n) {
                if (!is_set_to(member.concepto, row.concepto) || !row.operacion.blank() || row.horas <= 0) continue;
                if (period().holds(row.f_p_liq) && vosk::o_tomtip(ctx, row.f_p_liq) == type) {
                    count(row.f_p_liq, row.horas, found);
                }
            }
        }
    }

    void count(Day day, double hours, AbsencesAroundChange& found) const {
        Absences& side = day < glo.w_f_cambio ? found.before : found.after;
        if (hours < hrs_dia_aus) {
            side.hours = hundredths(side.hours + hours);
        } else {
            ++side.days;
        }
    }

    double hours_of(const Absences& absences) const { return absences.days * hrs_dia_aus + absences.hours; }

    // With UsaHor, a day of absence costs what the employee's schedule gives this concept on an ordinary day.
    double hours_of_absence_day() const {
        const Text<32> payroll = joined(emp.tipo_nom, emp.clase_nom);
        if (!keys.by("NM", payroll).text<2>("UsaHor").is("SI")) return sheet.hrsdia;

        const auto shift = db.first<NtuRow>("WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? ORDER BY CNS",
                                            emp.empleado, glo.ano, glo.mes, glo.prd);
        if (!shift) return sheet.hrsdia;
        const HcpRow* schedule = find_row(all_rows<HcpRow>(ctx), [&](const HcpRow& row) {
            return row.horario == shift->horario && row.clase_dia == vsy.clase_dia && row.concepto == tbc.concepto;
        });
        return schedule != nullptr ? schedule->horas * sheet.fact : sheet.hrsdia;
    }

    // The days in which an incapacity is subtracted: from the hire, or from the end of a vacation inside the period.
    Span controla_incpacidad() const {
        if (hired_inside_period()) return {emp.f_antiguedad, glo.f_final};
        if (glo.w_vac == VacationState::returns && period().holds(glo.f_sal_r) && glo.f_reg_r <= glo.f_final) {
            return {glo.f_reg_r, glo.f_final};
        }
        return period();
    }

    double incapacity_hours(Span days, std::string_view type) const {
        return vosk::o_rstinc(ctx, days.from, days.to, type) * sheet.hrsdia;
    }

    bool hired_inside_period() const { return glo.f_inicial < emp.f_antiguedad && emp.f_antiguedad < glo.f_final; }

    // An absence that runs to the end of February also takes the days that February lacks.
    void rest_feb() {
        if (keys.text<5>("BusAusFeb") != "S" || vsy.clase_dia != "N" || !nom.calendario.is("C")) return;
        if (glo.f_inicial.month() != 2 || !glo.f_final.is_end_of_february()) return;
        const auto reaches_the_end = [&](const ApeRow& row) { return takes_last_day(row) && is_unpaid(row); };
        if (std::ranges::none_of(rows_of<ApeRow>(ctx), reaches_the_end)) return;

        const double missing = days_february_lacks(glo.f_final) * sheet.hrsdia;
        sheet.w_hrs_bas += missing;
        if (glo.w_f_cambio) sheet.hrsbasact = hundredths(sheet.hrsbasact + missing);
    }

    // An absence is laid out by the working day that the employee had when it began. A part of a day is enough.
    bool takes_last_day(const ApeRow& absence) const {
        if (absence.f_ini >= glo.f_final) return absence.f_ini == glo.f_final;
        const double hours_a_day = tnm.hrs_dia * vosk::o_factor_hsl(ctx, emp.jornada, absence.f_ini);
        return denoised(divide(absence.horas, hours_a_day)) > glo.f_final - absence.f_ini;
    }

    bool is_unpaid(const ApeRow& absence) const {
        const AptRow* type =
            find_row(all_rows<AptRow>(ctx), [&](const AptRow& row) { return row.ausencia == absence.ausencia; });
        return type != nullptr && !type->resta_basico.is("", "N");
    }

    const double hrs_dia_aus = hours_of_absence_day();  // hours of a whole day of absence
};

}  // namespace

void restar_(const Step& step) { ByDayType{step}.subtract(); }

void resta_bas(const Step& step) {
    if (step.glo.tab_n.empty()) return;
    step.sheet.w_hrs_bas = vosk::o_restba(step.ctx, step.vsy.agr_cp_b);
    if (step.keys.text<4>("Ine:SoloDiasFeb").is("S")) {
        // Each day of incapacity counts as one hour.
        step.sheet.w_hrs_bas += vosk::o_rstinc(step.ctx, step.glo.f_inicial, step.glo.f_final, step.vsy.clase_dia);
    }
}

void agrup_rst(const Step& step) { step.sheet.w_hrs_bas += vosk::o_restba(step.ctx, step.keys.grouping("Agrup_Rst")); }

double restarotrord(const Step& step, Span days) {
    double hours = 0;
    for (const Text<1>& type : {step.sheet.pm1ps1, step.sheet.pm2ps1}) {
        if (type.blank()) continue;
        for (const Day day : days) {
            if (!vosk::o_tomtip(step.ctx, day).is(type)) continue;
            hours += step.sheet.hrsdia;
            step.trace("Horas a Restar ", hours, " Fecha ", day);
        }
    }
    return hours;
}

}  // namespace kavro::ordinary::basic_pay

// By law a vacation contributes on the base reported for the month before it began, whatever it is paid at.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/social_security.hpp"
#include "vosk/calendar.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {
namespace {

// A vacation to value: the current one, or all those of the month as one.
struct Valuation {
    VacationVector::Count count{};
    Day first_departure{};  // of the first vacation marked
    Day real_departure{};   // of the vacation that this one continues
    bool paid_apart = false;
};

struct ReportedBase : Step {
    void value_days_from_hours() const {
        tomahrsmlq(*this);
        if (keys.text<4>("PagVacMes").is("S")) {
            const Span found = value_vacation_rows(*this);
            if (!glo.f_sal_r) glo.f_sal_r = found.from;
            if (!glo.f_reg_r) glo.f_reg_r = found.to;
        }
        if (const EseRow* record = record_to_value()) calculaibc(*record, {});
    }

    void value_days_from_vector() const {
        VacationVector vector{*this};
        const VacationVector::Count count = vector.contar_vfec(vector.in_hand);
        vacation.w_diasva = 0;  // only days that get valued join the days of the base
        const EseRow* record = record_to_value();
        if (record == nullptr) return;

        if (is_any_of(sheet.bscvac_vect, VacationSearch::month_by_month, VacationSearch::paid_now)) {
            value_each(*record, vector);
            add_days_worked_before(vector.pay_period_starts);
        } else {
            calculaibc(*record, {count, vector.f_salini, vector.fsalrealo});
        }
    }

    // Null when there are no days to value, or no affiliation under which a base could have been reported.
    const EseRow* record_to_value() const { return w_dias > 0 ? affiliation_record(*this) : nullptr; }

    // Marks and counts each vacation again by itself, and values it at its own month's base.
    void value_each(const EseRow& record, VacationVector& vector) const {
        const Restore<VacationVariables> current{glo};
        const Restore all_days{w_dias};
        vacation.w_diassig = 0;

        double vvacacu = 0;
        Leave previous;
        for (const Leave& leave : vacation.locqvac) {
            const bool continues = glo.w_vac != VacationState::several && leave.paid_in == previous.paid_in
                                && leave.f_sal_r == previous.f_reg_r;
            glo.f_sal_r = leave.f_sal_r;
            glo.f_reg_r = leave.f_reg_r;
            w_dias = 0;
            vector.crearvectorfechas(leave);
            calculaibc(record, {vector.contar_vfec(leave), vector.f_salini, continues ? vector.fsalrealo : leave.fsalr,
                                leave.paid_apart});
            vvacacu += vvac;
            previous = leave;
        }
        vvac = vvacacu;
    }

    // REVSALANT: a vacation paid in an earlier month came with the pay for this month's days before the departure.
    void add_days_worked_before(const std::vector<Leave>& pay_period_starts) const {
        ValuedDays worked;
        for (const Leave& leave : pay_period_starts) {
            const bool paid_now = leave.paid_in.blank() || leave.paid_in.month() == PayPeriod::of(glo).month();
            if (paid_now || leave.f_sal_r <= glo.f_i || worked.value > 0) continue;
            worked.days = leave.f_sal_r - glo.f_i;
            worked.value = cargar_cpr(leave.paid_in) * to_hours(worked.days);
            trace(" W_DIASA$ ", worked.days, " W_BasSalAnt$ ", worked.value);
        }
        vvac += worked.value;
        vacation.w_dlabant += whole(worked.days);
    }

    // The average hour of ordinary pay in a period before this month.
    double cargar_cpr(const PayPeriod& paid_in) const {
        const CprRow* paying = vosk::find_period(ctx, paid_in.ano, paid_in.mes, paid_in.prd);
        if (paying == nullptr || paying->f_ini >= glo.f_i) return 0;
        const Text<4> grouping = keys.grouping("Agrup_Cpt_ORD");
        return divide(vosk::o_salpro(ctx, grouping, paying->f_ini, paying->f_fin),
                      vosk::o_salpro(ctx, grouping, paying->f_ini, paying->f_fin, Total::hours));
    }

    // Values the days counted, and files the value under its months.
    void calculaibc(const EseRow& record, const Valuation& valuation) const {
        default_vlr_1(statute::integral_prestational_factor(glo.f_final));
        find_daily_base(record, (reference_day(valuation).first_of_month() - 1).first_of_month());
        recomponerdias(*this, record);

        if (valuation.paid_apart) {
            vacation.in_month += {vvac, w_dias};
            vvac = w_dias = 0;
            trace_always(" VVac$ ", vvac, " LOCQVAC:SUMA ", 0, " LOC:VLR_VACM ", vacation.in_month.value,
                         " LOC:DIA_VACM ", vacation.in_month.days, " w_diasvac$ ", vacation.w_diasvac);
        } else {
            vacation.in_month += share_of(valuation.count.diasmesact);
        }
        crea_qvac1(valuation.count.diasmessal);
    }

    // The day before whose month the base is sought. A departure that is not known leaves it at the leave day.
    Day reference_day(const Valuation& valuation) const {
        const auto cambiafechaibc = keys.text<4>("CambiaFechaIbc");
        if (cambiafechaibc.is("S") && glo.f_f < glo.f_sal_r) return glo.f_i;
        if (cambiafechaibc.is("P") && valuation.first_departure) {
            return std::min(valuation.first_departure, glo.f_sal_r);
        }
        if (cambiafechaibc.is("R") && valuation.real_departure) return valuation.real_departure;
        return glo.f_sal_r;
    }

    // Leaves the base of one day of that month as the vacation value.
    void find_daily_base(const EseRow& record, Day base_month) const {
        const AffiliationRow& affiliation = sheet.affiliation;
        vvac = vosk::o_ibcama(ctx, emp.docto_ident, affiliation.emp_ss, record.sucursal, affiliation.servicio,
                              base_month, vosk::BasePer::day);
        if (vvac > 0) {
            trace(" IBC de ", base_month, " VVac$ ", vvac);
            vacation.qibc.try_emplace(base_month, vvac);
            return;
        }

        const std::string periodo = joined(base_month.year(), padded_text(base_month.month(), 2));
        trace_always(" *********************");
        trace_always(" NO SE ENCONTRO EL IBC PARA  empleado ", emp.empleado, " Periodo ", periodo, " al ", periodo,
                     " servicio ", affiliation.servicio);
        if (sheet.indvac != VacationMethod::reported_or_basic) return;
        vvac = basic_pay(1);
        trace_always("       PARA empleado ", emp.empleado, " se Valorizan al Basico ", vvac, " ANTES IR CREA_IBC");
        crea_ibc(*this, base_month);
    }

    ValuedDays share_of(double days) const { return {divide(vvac * days, w_dias), days}; }

    // What does not fall in the month of the departure goes to that of the return, even if that is on the 1st.
    void crea_qvac1(int days_in_first_month) const {
        const Day first_month = glo.f_sal_r.first_of_month();
        if (first_month == (glo.f_reg_r - 1).first_of_month()) {
            vacation.qvac1[first_month] += {vvac, w_dias};
            return;
        }
        const ValuedDays first = share_of(days_in_first_month);
        vacation.qvac1[first_month] += first;
        vacation.qvac1[glo.f_reg_r.first_of_month()] += {vvac - first.value, w_dias - first.days};
    }
};

}  // namespace

void buscaribcama_anterior(const Step& step) {
    if (step.sheet.bscvac_vect == VacationSearch::hours) {
        ReportedBase{step}.value_days_from_hours();
    } else {
        ReportedBase{step}.value_days_from_vector();
    }
}

void recomponerdias(const Step& step, const EseRow& affiliation) {
    // An integral salary was reported net of the prestational factor, which is about to be taken off the whole base.
    if (affiliation.sal_int.is("S") && !step.keys.text<4>("RecomponeDiasVac").is("N")) {
        step.vvac = grossed_up(step.vvac, step.sheet.vlr_1);
    }

    // Up to the end of the month, without the day of the departure. The key is five wide so that "AMA_M" fits.
    const Globals& glo = step.glo;
    const bool to_month_end = glo.f_reg_r > glo.f_f && glo.f_reg_r.day() != 31
                           && step.keys.text<5>("MnjDiasVac").is("AMA", "AMAM", "AMA_M", "HV");
    step.vacation.w_diasvac = to_month_end ? glo.f_f - glo.f_sal_r : step.w_dias;
    step.vvac *= step.vacation.w_diasvac;
    step.trace(" RECOMPONERDIAS w_diasvac$ ", step.vacation.w_diasvac, " VVac$ ", step.vvac);
}

}  // namespace kavro::social_security

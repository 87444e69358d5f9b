// An aid is paid by the day: a day worked in full, the first DiasTope days of a vacation, an incapacity or an absence
// at the percentage PorcPag, and their later days not at all.

#include <algorithm>
#include <cmath>
#include <utility>

#include "policies/common/proportional_pay.hpp"
#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/vacation.hpp"
#include "vosk/salary.hpp"

namespace kavro::novelty::reported {
namespace {

// The kinds of leave that a key names by their letters; "T" is all of them.
struct LeaveKinds {
    explicit LeaveKinds(const Text<20>& key) : letters{key.upper()} {}

    bool vacations() const { return names("V"); }
    bool incapacities() const { return names("I"); }
    bool absences() const { return names("A"); }
    bool names(std::string_view letter) const { return contains(letters, letter) || contains(letters, "T"); }

    Text<20> letters;
};

class AidDays : Routine {
public:
    explicit AidDays(const Routine& policy) : Routine{policy} {}

    double value_of(double full_value) {
        const bool monthly = keys.text<4>("TipoProp").is("M");
        const double daily_value = divide(full_value, monthly ? 30 : whole(tnm.dias_p));
        const int days = busnovesp(monthly ? glo.f_i : glo.f_inicial) + manejofebrero(ctx, trace);

        const bool keeps_days_worked = keys.text<5>("LiqReg") == "S";
        if (!keeps_days_worked && ver_vac()) unpaid_days_ = std::exchange(reduced_days_, 0);
        int full_days = days - reduced_days_ - unpaid_days_;
        if (glo.w_vac == VacationState::away || glo.w_vac == VacationState::returns) {
            (keeps_days_worked ? reduced_days_ : full_days) = 0;
        }

        const double percentage = keys.number("PorcPag") / 100;  // the key is in hundredths of a percent
        const double in_full = full_days * daily_value;
        const double reduced = reduced_days_ * daily_value * percentage / 100;
        trace(" W_VLR$ ", reduced + in_full, " DIASLAB * LOC:VLRDIA = ", in_full,
              " Dias$ * LOC:VLRDIA * TBC:PorcPag / 100 = ", reduced);
        return reduced + in_full;
    }

private:
    // Whether a vacation that was already paid covers the reduced days.
    bool ver_vac() const {
        const auto covers = [this](VacationState state) {
            return state == VacationState::away || (state == VacationState::returns && keys.text<4>("AUXILIO").is("S"));
        };
        if (glo.w_vac != VacationState::several) return covers(glo.w_vac);
        return std::ranges::any_of(ctx.gloqvac, covers, &VacationSegment::w_vac);
    }

    // Counts the days of leave, and gives the number of days that the aid covers.
    int busnovesp(Day first) {
        load_leaves();
        Day last = glo.f_final.day() > 30 ? glo.f_final - 1 : glo.f_final;
        if (!keys.text<5>("RevisaVac").is("N") && glo.f_reg_r > last) last = glo.f_reg_r - 1;

        // The days before hire are not reviewed, but they are paid.
        Span reviewed{first, last};
        if (emp.ind_p_liq.number() == 0 && emp.f_antiguedad > first) {
            reviewed.from = emp.f_antiguedad;
            trace(" DIAS A RESTAR POR INGRESOS ", emp.f_antiguedad - first);
        }

        const bool without_31st = keys.text<5>("Sin31") == "S";
        bool skipped_31st = false;
        for (const Day day : reviewed) {
            if (without_31st && day.day() == 31) {
                skipped_31st = true;
            } else {
                restadias(day);
            }
        }
        return last - first + (skipped_31st ? 0 : 1);
    }

    // A kind of leave counts only when both keys name it.
    void load_leaves() {
        const LeaveKinds loaded{keys.text<20>("DiasVerificar")};
        const LeaveKinds tested{keys.text<20>("DiasPagar")};
        trace(" VERIFICAR VACACIONES ", tested.vacations(), " VERIFICAR INCAPACIDADES ", tested.incapacities(),
              " VERIFICAR AUSENCIAS ", tested.absences());
        if (loaded.vacations() && tested.vacations()) cargavac();
        if (loaded.incapacities() && tested.incapacities()) cargaine();
        if (loaded.absences() && tested.absences()) cargaape();
    }

    void cargavac() {
        for (const VacRow& vac : rows_of<VacRow>(ctx)) {
            if (!vac.estado.blank() && vac.f_reg_r >= glo.f_inicial) qvac_.push_back({vac.f_sal_r, vac.f_reg_r - 1});
        }
    }

    void cargaine() {
        for (const IneRow& ine : rows_of<IneRow>(ctx)) {
            if (ine.f_fin >= glo.f_inicial && ine.f_ini <= glo.f_final) qine_.push_back({ine.f_ini, ine.f_fin});
        }
    }

    // An absence takes every day that it touches.
    void cargaape() {
        const double hours_a_day = tnm.hrs_dia * vosk::o_factor(ctx);
        for (const ApeRow& ape : rows_of<ApeRow>(ctx)) {
            const int days = std::max(1, whole(std::ceil(denoised(divide(ape.horas, hours_a_day)))));
            const Day last = ape.f_ini + (days - 1);
            if (last >= glo.f_inicial && ape.f_ini <= glo.f_final) qape_.push_back({ape.f_ini, last});
        }
    }

    // A day paid at the percentage is settled; an unpaid one may still be claimed by the next kind of leave.
    void restadias(Day day) {
        if (ve_dia_vac(day) || count_in(qine_, day)) return;
        if (!absences_unpaid_) {
            count_in(qape_, day);
            return;
        }
        for (const Span& absence : qape_) unpaid_days_ += absence.holds(day) ? 1 : 0;
    }

    bool ve_dia_vac(Day day) {
        if (qvac_.empty() || glo.w_vac != VacationState::several) return count_in(qvac_, day);
        bool counted = false;
        for (const VacationSegment& segment : SegmentWalk{ctx}) {
            const bool returns = segment.w_vac == VacationState::returns;
            if (day >= glo.f_reg_r || (day < glo.f_sal_r && !returns)) continue;
            counted = sumadia(day, glo.f_sal_r) || counted;
            if (returns) break;
        }
        return counted;
    }

    bool count_in(const std::vector<Span>& leaves, Day day) {
        bool counted = false;
        for (const Span& leave : leaves) {
            if (leave.holds(day)) counted = sumadia(day, leave.from) || counted;
        }
        return counted;
    }

    // Counts a day of a leave by its rank in it. True when it is paid at the percentage.
    bool sumadia(Day day, Day leave_start) {
        if (diastope_ <= 0) return false;
        const int rank = day - leave_start + 1;
        if (rank > diastope_) {
            ++unpaid_days_;
            return false;
        }
        ++reduced_days_;
        trace(" --Dia A SUMAR ", day, " DIASCTL$ ", rank, " Dias$ ", reduced_days_);
        return true;
    }

    double diastope_ = keys.number("DiasTope");  // days of a leave that are paid at the percentage
    bool absences_unpaid_ = keys.text<4>("NoPagAus").is("S");
    std::vector<Span> qvac_;  // vacations
    std::vector<Span> qine_;  // incapacities
    std::vector<Span> qape_;  // absences
    int reduced_days_ = 0;
    int unpaid_days_ = 0;
};

}  // namespace

bool is_aid(const Routine& policy) { return policy.keys.text<4>("AUXILIO").is("S", "R"); }

double auxilio(const Routine& policy, double full_value) { return AidDays{policy}.value_of(full_value); }

}  // namespace kavro::novelty::reported

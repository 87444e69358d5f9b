// The base of the month so far, and the contributions that the month has already paid on it.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {
namespace {

struct MonthBase : Step {
    bool build() {
        read_keys();
        take_earlier_periods();
        buscarvacmes(*this);

        w_base_t = sheet.basesal = current.w_base_v + w_vlr + vvac;
        const double suma1 = keys.text<4>("Suma1") == "S" ? 1 : 0;
        w_base_t += suma1;
        const double baseesteprd =
            current.w_base_v + (vacation.w_diasant > 0 ? 0 : vvac) + current.w_base_stope + suma1;
        trace(" w_Vlr$ ", w_vlr, " VVac$ ", vvac, " w_Base_T$ ", w_base_t, " BaseEstePrd$ ", baseesteprd);
        if (baseesteprd <= 0 && !goes_on_without_base()) return false;

        reduce_integral_salary();
        w_bas_liq = vacation_partly_paid() ? base_without_days_paid_earlier() : w_base_t;
        return true;
    }

    void read_keys() const {
        sheet.nobaseant = !keys.text<2>("NoBaseAnt").blank();
        sheet.indfondo = keys.text<4>("IndFondo").is("S");
        sheet.mnjfndcuenta = keys.text<4>("MnjFndCuenta");
        sheet.vlr_2 = keys.number("Vlr_2");
        sheet.vlr_1 = keys.number("Vlr_1");
        default_vlr_1(0);
    }

    // The result goes negative here: the month's contribution is added to it later.
    void take_earlier_periods() {
        const Text<4> agrup_cpt_ac = keys.grouping("Agrup_Cpt_AC");
        double pagantacu = 0;
        if (adds_earlier_periods() || buscames()) {
            w_vlr = earlier_base();
            sheet.valorsubsant = verpagosantsubs();
            pagantacu = earlier_part(agrup_cpt_ac) + sheet.valorsubsant;
        }
        const double pagactmlq = current_part(agrup_cpt_ac);
        trace(" PagAntAcu$ ", pagantacu, " PagActMLQ$ ", pagactmlq);
        glo.w_vlr_liq -= pagantacu + pagactmlq;
    }

    double earlier_base() const {
        const double paid = earlier_part(keys.grouping("Agrup_Cpt_BA"));
        if (adds_earlier_periods()) return std::max(paid, current.salfijoper.value_or(paid));
        return current.may_search_month ? paid : 0;
    }

    // The subsistence share of a fund that the earlier periods posted.
    double verpagosantsubs() const {
        if (!sheet.indfondo || keys.text<4>("CptSubst").blank()) return 0;
        return vosk::o_salpro(ctx, keys.grouping("AgrupSubs"), glo.f_i, glo.f_f);
    }

    // VerDevol lets an ordinary period without a base go on, to refund what the month paid in excess.
    bool goes_on_without_base() const {
        const auto verdevol = keys.text<1>("VerDevol");
        if (!glo.tipoperiodo.blank() || vacation_partly_paid() || verdevol.is("R")) return true;
        if (!verdevol.is("S")) {
            trace(" No liquidado Porque no hay bases del Periodo");
            return false;
        }
        if (w_vlr <= 0) trace(" No liquidado Porque no hay bases del Periodo nI Base Anterior w_Vlr$ ", w_vlr);
        return w_vlr > 0;
    }

    // With FactPresD25M "S" the reduction waits until after the cap, and with "A" it spares the vacation.
    void reduce_integral_salary() const {
        const auto factpresd25m = keys.text<4>("FactPresD25M");
        if (!has_integral_salary(ctx) || factpresd25m.is("S")) return;
        if (factpresd25m.is("A")) {
            w_base_t = reduced(current.w_base_v + w_vlr) + vvac;
            return;
        }
        w_base_t = reduced(w_base_t);
        vvac = reduced(vvac);
        if (keys.text<5>("BaseNS").is("S")) sheet.basesal = w_base_t;
    }

    bool vacation_partly_paid() const { return vacation.w_diasant > 0 && vacation.w_diasant <= vacation.w_diasvac; }

    // Vacation days that an earlier month paid have contributed already. They still count for the rate and the cap.
    double base_without_days_paid_earlier() const {
        const double unpaid = vvac * (vacation.w_diasvac - vacation.w_diasant) / vacation.w_diasvac;
        return reduced(current.w_base_v) + unpaid + reduced(std::max(w_vlr, 0.0));
    }

    const PeriodBase& current;
    double w_vlr = 0;  // base of the earlier periods
};

}  // namespace

bool build_month_base(const Step& step, const PeriodBase& period) { return MonthBase{step, period}.build(); }

}  // namespace kavro::social_security

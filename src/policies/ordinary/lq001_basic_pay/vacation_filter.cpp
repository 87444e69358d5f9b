// Turns the concept away when a vacation leaves nothing to pay, or when its days were paid with the vacation.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

class BasicPayFilter : Step {
public:
    explicit BasicPayFilter(const Step& caller) : Step{caller} {}

    // The test of one segment.
    bool passes() const {
        switch (glo.w_vac) {
            case VacationState::away: return passes_while_away();
            case VacationState::leaves: return glo.f_sal_r <= glo.f_inicial ? passes_having_left() : passes_leaving();
            case VacationState::returns: return passes_returning();
            default: return true;
        }
    }

private:
    bool passes_while_away() const {
        return (basic_stays_pending() && is_owed_february()) || (is_reported() && keys.text<1>("RespNovRepR") == "S")
            || glo.cpagpervac.is("S");
    }

    bool passes_having_left() const {
        if (glo.f_reg_r <= glo.f_final) return true;
        // A movement of nothing, which records that the period was liquidated.
        if (glo.verificavac.is("S")) o_grabmvto(*this);
        return (is_reported() && keys.text<1>("RespNovRep").is("S")) || is_owed_february();
    }

    bool passes_leaving() const {
        if (is_vacation_period() && glo.f_sal_r > glo.f_final && keys.text<1>("AntPerVac") != "S") return false;
        return !checks_the_month() || validar_bas_vac({glo.f_i, glo.f_f});
    }

    bool passes_returning() const {
        const bool still_away = glo.f_reg_r > glo.f_final;
        if (checks_the_month()) return !still_away || validar_bas_vac({glo.f_i, glo.f_f});
        if (still_away) return false;

        const bool tail_may_be_paid = !basic_stays_pending() && glo.f_reg_r < glo.f_final && glo.verificavac.is("S")
                                   && sheet.paga_completo.is("S");
        return !tail_may_be_paid || validar_bas_vac(period());
    }

    bool is_owed_february() const { return sheet.vac_par == "S" && revfebrero_porvac(*this) > 0; }
    bool checks_the_month() const { return keys.text<20>("ValidaAgrVac").is("S"); }

    // Whether nothing of the grouping AgrVac has been paid in the window. If something has, the employee's restricted
    // concepts were paid with it, and the mark tells the restrictions to drop them.
    bool validar_bas_vac(Span window) const {
        if (vosk::o_salpro(ctx, keys.text<20>("AgrVac"), window.from, window.to) <= 0) return true;
        glo.w_hrs = 0;
        ctx.n_rcall = 1;
        return false;
    }
};

}  // namespace

bool passes_vacation_filter(const Step& step) {
    return step.any_segment([&] { return BasicPayFilter{step}.passes(); });
}

}  // namespace kavro::ordinary::basic_pay

// Chooses how the month's vacation enters the base.

#include <utility>

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/rows.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {
namespace {

using enum VacationMethod;

// Maps two codes to enumerators and runs the chosen vacation method. buscarvacmes calls
// Method::apply, which passes the work to the routines for rows, hours or reported bases; they
// leave their result in w_dias and vvac, and verificavacmessgt may then narrow the day count. AMA
// and AMAM share one method, while AMA_M alone falls back to basic pay when no reported base is
// found.
constexpr std::pair<std::string_view, VacationMethod> methods[]{
    {"M", vacation_pay_month},
    {"NEG", vacation_pay_always},
    {"VV", vacation_pay_running},
    {"N", none},
    {"V", salary},
    {"HB", pay_period_average},
    {"VA", pay_period_uncounted},
    {"VA1", pay_period_counted},
    {"H", hours},
    {"HC", hours_of_month},
    {"HP", hours_added},
    {"HM", hours_added_once},
    {"HV", hours_valued},
    {"HA", base_hours},
    {"AMA", reported_base},
    {"AMAM", reported_base},
    {"AMA_M", reported_or_basic},
};

// A code that is not listed becomes segments_now, which no entry here gives.
constexpr std::pair<std::string_view, VacationSearch> searches[]{
    {"", VacationSearch::segments}, {"N", VacationSearch::hours},          {"H", VacationSearch::history},
    {"T", VacationSearch::month},   {"C", VacationSearch::month_by_month}, {"A", VacationSearch::paid_now},
};

template <class Table, class Code, class Meaning>
Meaning meaning_of(const Code& code, const Table& table, Meaning otherwise) {
    const auto* entry = find_row(table, [&](const auto& row) { return code.is(row.first); });
    return entry != nullptr ? entry->second : otherwise;
}

struct Method : Step {
    void apply() const {
        // Several methods share a routine that tests indvac again, so a case moved to another
        // group must also suit the tests inside that routine. With none, w_dias and vvac stay as
        // they were.
        switch (sheet.indvac) {
            case none: break;
            case hours:
            case hours_of_month:
            case hours_added:
            case hours_added_once:
            case hours_valued: tomahrsmlq(*this); break;
            // Sets only the days; vvac keeps its earlier value.
            case base_hours: w_dias = tomahrsbasemlq(); break;
            case reported_base:
            case reported_or_basic: buscaribcama_anterior(*this); break;
            case pay_period_uncounted:
            case pay_period_counted: value_at_pay_period(*this); break;
            case pay_period_average:
            case salary: value_vacation_rows(*this); break;
            case vacation_pay:
            case vacation_pay_month:
            case vacation_pay_always:
            case vacation_pay_running: value_at_vacation_pay(); break;
        }
    }

    void value_at_vacation_pay() const {
        const Text<4> agrup_cpt_vc = keys.grouping("Agrup_Cpt_VC");
        if (agrup_cpt_vc.blank()) return;
        // For a leave that began on or before f_i, the totals give days and pay directly. Negative
        // hours count as zero days, but the pay keeps its sign.
        if (sheet.indvac == vacation_pay_running && glo.f_sal_r <= glo.f_i) {
            w_dias = to_days(std::max(vosk::o_baselq(ctx, agrup_cpt_vc, Total::hours), 0.0));
            vvac = vosk::o_baselq(ctx, agrup_cpt_vc);
        } else {
            value_vacation_rows(*this);
        }
    }

    // Where next month's days are set apart, they alone count as vacation days from here on.
    void verificavacmessgt() const {
        // Saved before the count is narrowed, so that as_found keeps the full days beside their
        // value.
        vacation.as_found = {vvac, w_dias};
        if (!sheet.mnjvacmsgte.is("S", "F")) return;
        // With 12 days found and 5 in w_diassig, w_dias becomes 5. With none in w_diassig, a
        // return by f_f makes it 0, while a later return leaves the 12. vvac is not cut in either
        // case.
        if (vacation.w_diassig > 0 || glo.f_reg_r <= glo.f_f) w_dias = vacation.w_diassig;
    }
};

}  // namespace

PayPeriod PayPeriod::of(const VacRow& row) { return {row.anop, row.mesp, row.prdp}; }

Leave::Leave(const VacRow& row)
    : f_sal_r{row.f_sal_r},
      f_reg_r{row.f_reg_r},
      fsalr{row.fsalr},
      paid_in{PayPeriod::of(row)},
      bound_to_pay_period{!row.indper.blank()},
      in_money{row.tipo_pag.is("S")} {}

VacationMethod vacation_method(const Text<6>& indvac) { return meaning_of(indvac, methods, vacation_pay); }

VacationSearch vacation_search(const Text<4>& bscvac_vect) {
    return meaning_of(bscvac_vect, searches, VacationSearch::segments_now);
}

void buscarvacmes(const Step& step) {
    // Must come before apply, because recording the rows may replace this day with a later one.
    step.vacation.f_sal_r = step.glo.f_sal_r;
    const Method method{step};
    method.apply();
    method.verificavacmessgt();
    step.trace(" BUSCARVACMES VVac$ ", step.vvac, " w_Dias$ ", step.w_dias, " W_DIASSIG$ ", step.vacation.w_diassig);
}

}  // namespace kavro::social_security

// One restriction call, and the rules that its procedures are made of. Private to the restrictions.
//
// A procedure runs once for each vacation segment and leaves a row with its verdict. Each run restricts its segment as
// if it were the employee's only one, from the value as it stood before the call, and the concept is paid that value
// plus what each run changed.
#pragma once

#include <optional>
#include <vector>

#include "restriction/keys.hpp"
#include "restriction/restriction.hpp"
#include "shared/routine.hpp"
#include "shared/tables/declarations.hpp"
#include "vosk/vosk.hpp"

KAVRO_KEYS_READ_HERE(rcall);

namespace kavro::restriction {

// VERNOV. The numbers show in the trace.
enum class Verdict { unpaid = 0, paid = 1, paid_on_return = 2 };

constexpr Verdict paid_if(bool condition) { return condition ? Verdict::paid : Verdict::unpaid; }

class Call : public Routine {
public:
    explicit Call(Context& context);

    void rcall();
    void llamadoglobal(std::string_view code);  // runs the procedure of a code

    // RT:DEBUG: 0 off, 1 on, 2 with the days of the vector.
    void set_trace_level(int level);
    bool traces_days() const { return trace_level_ == 2; }
    int trace_level() const { return trace_level_; }

    // The vacation being restricted. Of several, each is restricted as if it were the only one.
    bool in_segments() const { return regqvac_ > 0; }
    int regqvac() const { return regqvac_; }  // its number, from 1
    VacationState loc_w_vac() const { return in_segments() ? VacationState::several : VacationState::none; }
    const VacRow& vacation() const;
    bool returns_in_period() const { return glo.f_reg_r <= glo.f_final; }

    // The hours of a period, and how many periods some days make (restriction_call.cpp).
    double period_hours() const;
    double periods_in(int days) const;

    // What the run leaves for its row.
    void add_to_value(double amount) { glo.w_vlr_liq += amount; }
    void replace_value(double value) { glo.w_vlr_liq = value; }

    // Values glo.w_hrs into glo.w_vlr_pro, when the concept's value is for so many hours.
    void value_hours(double hours_of_the_value);
    void vlr_neto() { value_hours(period_hours()); }  // the same, when it is for a period
    void proporc();  // adds the value of the whole vacation, or puts it in the concept's place
    void total();    // adds that of the vacation days after the period

    // Ends a run. A verdict of unpaid empties glo.string.
    void finish(Verdict verdict);
    void add_row(Verdict verdict);

private:
    // A row of QRCALL.
    struct Row {
        double w_vlr_liq;  // what the run contributes
        Verdict vernov;
        Text<1> string;  // blank after a veto

        bool counts() const { return !string.blank() && vernov != Verdict::unpaid; }
    };

    bool respects_reported_value();
    bool is_prorated_by_grouping() const;
    double value_by_grouping() const;
    double value_over_segments();
    void copy_day_vector();
    double sum_of_rows() const;
    void trace_closing(std::string_view label, double result) const;

    Text<4> agrup_cpt_bh_ = keys.grouping("Rt:Agrup_Cpt_BH");  // its hours prorate the value, whatever the code
    int trace_level_ = 0;
    int regqvac_ = 0;
    std::vector<Row> qrcall_;
};

// A rule says what one vacation state does to the concept.
using Rule = Verdict (*)(Call&);

// A procedure of three rules. `away` also serves an employee who leaves on a vacation already paid; any other state
// keeps the full value.
void apply_rules(Call& call, Rule leaving, Rule away, Rule returning);

template <Rule Leaving, Rule Away, Rule Returning>
void by_state(Call& call) {
    apply_rules(call, Leaving, Away, Returning);
}

// In any state.
Verdict in_full(Call& call);
Verdict unpaid(Call& call);

// On leaving.
Verdict prorated(Call& call);           // by PROPORC
Verdict multiplied(Call& call);         // VECES: several times the value, for a return well after the period
Verdict periods_advanced(Call& call);   // REG_SEC: plus the whole periods up to the return
Verdict interest_advanced(Call& call);  // CALCULARINT: plus the loan's interest up to the return

// While away.
Verdict unpaid_on_vacation(Call& call);    // but with VSY.S_SYS_12 "E", the period of departure is paid
Verdict unpaid_or_left_early(Call& call);  // nor is that one, when the departure is in its first half

// On returning.
Verdict in_full_on_return(Call& call);
Verdict days_from_return(Call& call);      // the value of the days from the return to the period's end
Verdict paid_if_back_early(Call& call);    // in full, for a return in the period's first half
Verdict whole_period_or_none(Call& call);  // the same, leaving the period's hours in glo.w_hrs

// The procedures that are more than three rules.
void rtpnn(Call& call);
void rtpsn(Call& call);
void rttnp(Call& call);
void rtgen(Call& call);

}  // namespace kavro::restriction

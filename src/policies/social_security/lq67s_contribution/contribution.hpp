// LQ67S, the full contribution policy. Private to this folder.
//
// It builds the month's contribution base (IBC) and prices it, in this order:
//
//     eligibility, rate_table       who contributes, and by which range table
//     period_base, absences         what this period adds to the base
//     month_base                    the earlier periods, the vacation (vacation_method) and the integral salary
//     month_days, projection        the days that the base covers, and its projection to a month
//     other_base, non_salary        further components
//     month_split, amount           cap, rate, floor and fund shares
//     next_month, fund_refund       what is posted after the contribution itself
//
// Two bases travel through it. The total base finds the rate and meets the cap, and may be projected to a full month;
// the liquidation base is what the rate is applied to.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "policies/common/statute.hpp"
#include "policies/social_security/contribution_rules.hpp"
#include "policies/social_security/keys.hpp"
#include "shared/tables/declarations.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq67s);

namespace kavro::social_security {

using vosk::Total;

// The key IndVac: how the month's vacation enters the base and its days.
enum class VacationMethod {
    vacation_pay,          // "P" and any unknown code: the days in VAC, at the average of the vacation pay
    vacation_pay_month,    // "M": the same, and the base then stands for a full month
    vacation_pay_always,   // "NEG": the same, and the concept goes on without a base, which may stay negative
    vacation_pay_running,  // "VV": the same, but a vacation running on the 1st counts as this period pays it
    none,                  // "N"
    salary,                // "V": the days in VAC at the current salary, for the rate and the cap only
    pay_period_average,    // "HB": the days in VAC, at the average of the period that pays them
    pay_period_uncounted,  // "VA": no days are counted, but a 31st may be added to the month
    pay_period_counted,    // "VA1": like "HB", without its fall-back on the salary
    hours,                 // "H": the period's vacation hours are the days of the base
    hours_of_month,        // "HC": the month's vacation hours are
    hours_added,           // "HP": the month's vacation hours are added to the month's days
    hours_added_once,      // "HM": the period's are, unless an earlier period paid some
    hours_valued,          // "HV": the period's vacation hours, with their pay
    base_hours,            // "HA": the hours of the base are its days
    reported_base,         // "AMA", "AMAM": at the base reported for the month before the departure
    reported_or_basic      // "AMA_M": the same, or at the basic salary when none was reported
};

// The key BscVac_vect: which vacations are counted for a valuation at the reported base.
enum class VacationSearch {
    segments,        // blank: the period's own segments
    segments_now,    // any unknown code: the same, but a return counts only a vacation of this month
    hours,           // "N": none; the days come from the vacation hours
    history,         // "H": those of the month, with the days paid in an earlier month told apart
    month,           // "T": those of the month, whenever they were paid
    month_by_month,  // "C": the same, each at its own base; a base of over 30 days is priced month by month
    paid_now         // "A": those that this month pays, each at its own base
};

// Whether a value is one of several.
template <class Value, class... Choices>
bool is_any_of(Value value, Choices... choices) {
    return ((value == choices) || ...);
}

// The period in which a vacation is paid. Its parts are compared as one text.
struct PayPeriod {
    Text<4> ano;  // year
    Text<2> mes;  // month
    Text<2> prd;  // period

    static PayPeriod of(const VacRow& row);
    static PayPeriod of(const PeriodKey& period) { return {period.ano, period.mes, period.prd}; }

    bool blank() const { return ano.blank() && mes.blank() && prd.blank(); }
    std::string month() const { return std::string{ano.view()}.append(mes.view()); }
    bool operator==(const PayPeriod&) const = default;
};

// The policy's own copy of what it reads of a VAC row.
struct Leave {
    Leave() = default;
    explicit Leave(const VacRow& row);

    Day f_sal_r;  // leave day
    Day f_reg_r;  // first day back
    Day fsalr;    // real departure, of which this may be a continuation
    PayPeriod paid_in;
    bool bound_to_pay_period = false;
    bool in_money = false;
    bool paid_apart = false;  // another month pays it, so it serves only to rebuild that month's base
};

// So many days, and what they are worth.
struct ValuedDays {
    double value = 0;
    double days = 0;

    ValuedDays& operator+=(const ValuedDays& more) {
        value += more.value;
        days += more.days;
        return *this;
    }
};

// What the vacation methods find out, besides the value and days that enter the base.
struct VacationFindings {
    double w_diasvac = 0;  // days that were valued
    int w_diasant = 0;     // days paid in an earlier month, by the search "H"
    int w_diassig = 0;     // days after the month
    int w_diasva = 0;      // days paid in an earlier month, by the search "C"
    int w_dlabant = 0;     // days worked before the departure, and paid with the vacation in an earlier month
    bool dia31 = false;    // a 31st was added
    Day f_sal_r;           // leave day of the vacation in the base
    ValuedDays as_found;   // its value and days, before any later step changes them
    ValuedDays in_month;   // the part that falls in this month

    std::vector<Leave> locqvac;       // the vacations found
    std::map<Day, ValuedDays> qvac1;  // their value and days by the first day of each month
    std::map<Day, double> qibc;       // the daily base found for a month, likewise
};

// What the steps share for one concept of one employee.
struct Worksheet {
    AffiliationRow affiliation;  // the one matched for the concept; empty when there is none

    // Keys that count only once the liquidation has come as far as reading them. Those that the storing step uses are
    // kept here for another reason too: by then a refund may have changed the concept's code.
    VacationMethod indvac = VacationMethod::vacation_pay;
    VacationSearch bscvac_vect = VacationSearch::segments;  // read only where absences are valued
    Text<4> mnjvacmsgte;                                    // "S", "F": next month's vacation days are set apart
    Text<4> mnjfndcuenta;                                   // "S": a fund is priced account by account
    bool indfondo = false;                                  // the concept is a fund
    bool nobaseant = false;                                 // the earlier periods are left out
    double vlr_1 = 0;                                       // percentage of an integral salary that is not salary
    double vlr_2 = 0;                                       // divisor of a stored rate

    double fact = 0;       // working-day factor
    double w_base_t = 0;   // total base
    double w_bas_liq = 0;  // liquidation base
    double wdiames = 0;    // days that the bases cover
    double vvac = 0;       // value of the vacation in the base
    double w_dias = 0;     // vacation days; the days of the base's hours once a step has asked for those
    VacationFindings vacation;
    ValuedDays absences;  // the month's, at the reported base

    double basesal = 0;       // the salary against which non-salary pay is measured
    double otrabase = 0;      // the other base
    double vlrcmpltovac = 0;  // pay added to complete the month's hours
    double valorsubsant = 0;  // subsistence share posted by the earlier periods

    double salariomes = 0;           // the month's salary as the cap sees it
    std::optional<double> topemaxa;  // the cap, when it cut the total base
};

// A step of the policy: a few references, made from the step that calls it.
class Step : public Routine {
public:
    Step(const Policy& owner, Worksheet& worksheet) : Routine{owner}, policy{owner}, sheet{worksheet} {}

    const Policy& policy;
    Worksheet& sheet;
    VacationFindings& vacation = sheet.vacation;
    double& fact = sheet.fact;
    double& w_base_t = sheet.w_base_t;
    double& w_bas_liq = sheet.w_bas_liq;
    double& wdiames = sheet.wdiames;
    double& vvac = sheet.vvac;
    double& w_dias = sheet.w_dias;

    Span month() const { return {glo.f_i, glo.f_f}; }
    Span period() const { return {glo.f_inicial, glo.f_final}; }
    bool on_vacation() const { return glo.w_vac != VacationState::none; }
    bool commercial_calendar() const;  // short_months.cpp

    // Hours and days of the employee's own working day (period_base.cpp, with the month's salary).
    double to_days(double hours) const;
    double to_hours(double days) const;
    double basic_pay(double days) const { return to_hours(days) * glo.w_salh_act; }
    double month_salary() const;

    // Without the part of an integral salary that is not salary.
    double reduced(double amount) const { return salary_share(ctx, amount, sheet.vlr_1); }

    // Gives a blank Vlr_1 the employee's or the system's percentage, or else this one.
    void default_vlr_1(double last_resort) const {
        sheet.vlr_1 = positive_or(sheet.vlr_1, positive_or(prestational_factor(ctx), last_resort));
    }

    void add_to_bases(double amount) const {
        w_base_t += amount;
        w_bas_liq += amount;
    }

    // Posts under another concept, of the same type and with no restriction.
    void post(std::string_view code, double value) const { policy.post(code, tbc.tipo, value, glo.w_hrs_liq); }

    // Totals of a grouping with the employee's aliases: in this period, and as paid in the month or in another span.
    double current_part(const Text<4>& grouping, Total mode = Total::values) const;
    double earlier_part(const Text<4>& grouping, Total mode = Total::values) const;
    double paid_between(const Text<4>& grouping, Span span, Total mode) const;

    // The value of both parts, with the earlier one up to a day.
    double month_total(const Text<4>& grouping, Day until) const;
    double month_total(const Text<4>& grouping) const { return month_total(grouping, glo.f_f); }

    // Both parts without the aliases; the earlier one only if asked for.
    double own_total(const Text<4>& grouping, Total mode, bool with_earlier) const;

    // The same, with the earlier part whenever the base has it.
    double buscar_base(const Text<4>& grouping, Total mode) const;

    // The days that the month's hours of Agrup_Cpt_BH stand for.
    double tomahrsbasemlq() const;

    // Whether the earlier periods of the month are part of the base.
    bool adds_earlier_periods() const { return has_earlier_periods(glo) && !sheet.nobaseant; }

    // Whether the key BuscaMes has the month's payments looked up even where they otherwise would not be.
    bool buscames() const { return keys.text<4>("BuscaMes").is("S"); }

private:
    bool counts_aliases() const;
};

// The days of a contribution month.
inline constexpr int month_days = 30;

// eligibility.cpp

// Whether the concept applies to the employee. It matches the affiliation.
bool is_eligible(const Step& step);

// The ESE row of the matched affiliation, the first by branch; null when there is none.
const EseRow* affiliation_record(const Step& step);

// rate_table.cpp

// Puts the class of the range table that applies to the employee in the concept row.
void choose_rate_table(const Step& step);

// The rates for the total base or, given one, for a salary. None when there is no rate.
std::optional<Rates> find_rates(const Step& step, std::optional<double> salary);

// An amount of the cap's currency in that of the payment, when the concept's keys ask for it.
double in_payment_currency(const Step& step, double amount);

// period_base.cpp, absences.cpp

struct PeriodBase {
    double w_base_v = 0;               // what this period adds to the base
    double w_base_stope = 0;           // the period's "base without cap", looked up only for lack of any other
    std::optional<double> salfijoper;  // the reported salary of one period, where it is a floor
    bool may_search_month = true;      // BuscaMes may add the earlier base
};

// None when the period has nothing to contribute on.
std::optional<PeriodBase> build_period_base(const Step& step);

// The value of the month's absences at the reported base, if the concept asks for it.
double baseausentismo_ibc(const Step& step);

// month_base.cpp, month_days.cpp, projection.cpp, other_base.cpp, non_salary.cpp

// Sets both bases and subtracts what the month has paid. False when the concept is not liquidated.
bool build_month_base(const Step& step, const PeriodBase& period);

void count_month_days(const Step& step);  // sets the days that the bases cover
void project_base(const Step& step);      // to a full month
void ctlingreso(const Step& step);        // leaves out the part of a first payment that belongs to last month
void basesintope(const Step& step);       // adds the "base without cap"
void otrabase(const Step& step);          // adds the other base
void basenosalar(const Step& step);       // adds the non-salary pay above its legal share

// vacation_method.cpp, vacation_value.cpp, previous_month_base.cpp

VacationMethod vacation_method(const Text<6>& indvac);
VacationSearch vacation_search(const Text<4>& bscvac_vect);

// Sets the value and the days of the month's vacation, by the concept's method.
void buscarvacmes(const Step& step);

// Counts and values the month's days in VAC, and gives their leave day and first day back.
Span value_vacation_rows(const Step& step);

// Values the month's days at the average of the period that pays them.
void value_at_pay_period(const Step& step);

// Takes the days from the vacation hours that were paid.
void tomahrsmlq(const Step& step);

// Values the days at the base reported for the month before the departure.
void buscaribcama_anterior(const Step& step);

// Turns the value of one day into that of the vacation days.
void recomponerdias(const Step& step, const EseRow& affiliation);

// vacation_vector.cpp

// Counts vacation days on the day vector, in which a day is marked once and leaves it when it is counted.
class VacationVector : private Step {
public:
    // Finds the vacations that concern the month, by the concept's search, and marks them.
    explicit VacationVector(const Step& step);

    // Where the days of a count fall.
    struct Count {
        int diasmesact = 0;  // in the month being liquidated
        int diasmessal = 0;  // in the month of the departure
    };

    // Marks the days of a vacation.
    void crearvectorfechas(const Leave& leave, bool paid_earlier = false);

    // Adds the marked days that the month answers for to the vacation days. `leave` is the vacation in hand.
    Count contar_vfec(const Leave& leave);

    Leave in_hand;                         // the vacation that speaks for all in a count of the whole vector
    Day f_salini;                          // leave day of the first vacation marked
    Day fsalrealo;                         // real departure of the first vacation selected
    std::vector<Leave> pay_period_starts;  // by the search "C", the first vacation of each pay period

private:
    void copy_segments();
    void mover_vac_vect();
    bool selects_from_history(const Leave& leave, bool approved) const;
    bool selects_as_paid_now(Leave& leave);
    bool selects_from_month(Leave& leave);
    bool touches_month(const Leave& leave) const;
    bool paid_in_earlier_month(const Leave& leave) const;
    bool bound_to_other_month(const Leave& leave) const;

    std::optional<Span> window(const Leave& leave) const;
    Span window_of_month() const;
    std::optional<Span> window_of_whole_vacation(const Leave& leave) const;
    bool admits(const DaySlot& slot) const;

    const VacationSearch search_ = sheet.bscvac_vect;
    const std::string pay_month_ = PayPeriod::of(glo).month();
    const bool counts_31st_ = vacations_count_31st();
    const Tracer trace_slots_{ctx.trace, keys.whole("Debug") == 2};

    bool vacations_count_31st() const;
    int verificadia31(Day last) const;
};

// short_months.cpp: the days that February lacks on the 30-day calendar, each under its own condition, else 0.

int manejofebrero(const Step& step);               // the period ends with February
int febrero(const Step& step);                     // the vacation runs past February
int cuentefebreroporvacaciones(const Step& step);  // both the period and the vacation reach the end of February
int febrerovac(const Step& step, Day last);        // the period and that day do

// month_split.cpp

// The daily base of a month as it was found before, else as this month's pay rebuilds it. It is also left as the
// vacation value. None, and no change, when the concept lacks the groupings for it.
std::optional<double> crea_ibc(const Step& step, Day month);

// Prices a base of more than 30 days month by month. False when that does not apply.
bool distribuye_qmes(const Step& step);

// amount.cpp, cap.cpp, floor.cpp, subsistence.cpp, early_vacation_rate.cpp

// REVISA_TOPE of the contribution: adds the contribution on the bases, capped and floored, to the result.
void revisa_tope_aporte(const Step& step);

// The amounts of a fund's two accounts.
struct FundAccounts {
    double solidarity = 0;
    double subsistence = 0;

    double total() const { return solidarity + subsistence; }
};

// Prices each account of a fund by itself. Both are 0 unless both have a rate.
FundAccounts fndcuenta(const Step& step, const Rates& rates, double base);

// Applies the cap. In its salary form it gives the salary by which the rate is then found.
std::optional<double> vertopemax(const Step& step);

// Raises the liquidation base to the floor, and gives the part of the rise that may be posted apart.
double controlminimo(const Step& step);

// Posts the contribution on the real base and that on the rise as two movements, if the concept asks for it.
// `carried` is the result without this contribution.
void reparteminimo(const Step& step, const Rates& rates, double rise, double carried);

// Posts the part of a fund's contribution above the solidarity rate under the subsistence concept.
void versiaplicasubsitencia(const Step& step, const Rates& rates);

// Lowers the contribution on a vacation that began before the rates changed.
void rutina_talora(const Step& step);

// next_month.cpp, fund_refund.cpp

// After the contribution is stored: posts that of next month's vacation days, or reverses it on the return.
void verificatopeporvac(const Step& step);

// Refunds what last month deducted for a fund beyond what was declared.
void verifiqueama(const Step& step);

}  // namespace kavro::social_security

// LQ001, the basic pay: (hours of the period - hours not worked) x hourly salary.
//
// flow.cpp tells the whole story; each of the other files is one of its steps, and they are declared here in the order
// in which it comes to them. The steps build the hours of the period in glo.w_hrs and the result in glo.w_hrs_liq and
// glo.w_vlr_liq.
//
// The steps also move glo.f_inicial and glo.f_final, and each works on the period as the one before has left it. Above
// all, the 30-day calendar makes the period as long as the days that it pays: it then ends on the 30th of a long month,
// and in March when it is February's. Worksheet::period keeps the dates that the policy found, and they are put back.
#pragma once

#include <string_view>
#include <vector>

#include "policies/ordinary/keys.hpp"
#include "policies/policy.hpp"

KAVRO_KEYS_READ_HERE(lq001);

namespace kavro::ordinary::basic_pay {

// What the steps of one call share: the keys that several of them obey, and the figures that one leaves for another.
struct Worksheet {
    explicit Worksheet(const Routine& policy);

    const Span period;          // the period on entry
    const VacationState w_vac;  // the employee's own state, whichever segment is being walked
    const Text<1> calendario;   // "C": months of 30 days; anything else: real days
    const double fact;          // factor of the employee's working day
    const double hrsdia;        // his hours a day for this concept

    const Text<1> pm1ps1;         // "F": holidays are not paid here
    const Text<1> pm2ps1;         // "D": Sundays are not paid here
    const Text<1> pm1ps2;         // "I": subtract by day type; on reported hours also "R", by grouping, and "C", LQ002
    const Text<1> pm1ps3;         // the day type of Saturdays, when they have their own
    const Text<4> paga_completo;  // "S": the period that pays a vacation also pays the days after the return
    const Text<4> liq_vac_par;    // "S": vacations are taken in parts
    const Text<4> vac_par;        // "S": February is completed even for an employee on vacation
    const int n_var_per;          // the period variable that gives the days to pay; 0 for none
    Text<20> estruc_cnv;          // the employee field that names his collective agreement
    bool rev_cnv;                 // the agreement's dates alone bound the period

    int w_rep = 0;               // how many novelties were reported for the concept
    double w_hrs_bas = 0;        // hours to subtract
    double hrsbasant = 0;        // those measured before a salary change
    double hrsbasact = 0;        // those measured from the change on
    std::vector<double> qdiasd;  // the hours of each forfeited rest day
};

// The base of every step: the policy's view of the shared state, and its worksheet. A step copies its caller's.
class Step : public Policy {
public:
    Step(const Policy& policy, Worksheet& worksheet) : Policy{policy}, sheet{worksheet} {}

    Worksheet& sheet;

    // The period as it now stands.
    Span period() const { return {glo.f_inicial, glo.f_final}; }

    // Days are counted by 30 only under a capital "C", but the corrections of February and the 31st take either case.
    bool counts_by_30() const { return sheet.calendario == "C"; }
    bool corrects_month_end() const { return sheet.calendario.is("C"); }

    bool is_reported() const { return sheet.w_rep > 0; }
    bool is_ordinary_period() const { return glo.tipoperiodo.blank(); }
    bool is_vacation_period() const { return glo.tipoperiodo == "V"; }

    // Whether the days before a departure wait for their own period, and are not paid ahead with the vacation.
    bool basic_stays_pending() const { return glo.bas_pen_v == "S"; }

    // period_hours.cpp: whether the employee has never been paid. Whatever is not a number says so too.
    bool is_first_liquidation() const;

    // period_hours.cpp: where a first liquidation counts from. Without a date it must not reach back to the start of
    // the calendar.
    Day hire_date() const;

    // Makes the employee's vacation, or each of several segments in turn, the current one.
    template <class Rule>
    void for_each_segment(Rule rule) const {
        if (glo.w_vac != VacationState::several) return rule();
        for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) rule();
    }
};

// What a step that can hand the concept over to LQ002 tells the flow.
enum class Outcome { to_be_stored, finished };

// ---- Whether the concept is paid at all ----

// vacation_filter.cpp: whether the vacation, or any one of its segments, leaves some basic pay for this period.
bool passes_vacation_filter(const Step& step);

// agreement.cpp: narrows the period to the employee's time under the agreement. False when he has none.
bool enter_agreement_window(const Step& step);

// agreement.cpp: whether the employee's field named by EstrucCNV holds the agreement being liquidated.
bool revestuc_(const Step& step);

// inhibition.cpp: whether a worker grouping takes the concept away from the employee.
bool inhibirpago(const Step& step);

// inhibition.cpp: whether a worker grouping gives him the full period, whatever the period variable says.
bool is_owed_full_period(const Step& step);

// ---- The hours and their value ----

// period_hours.cpp: computes the result of a concept that was not reported.
void calc_bas(const Step& step);

// reported_hours.cpp: computes the result of one that was.
Outcome valoresreportados(const Step& step);

// reported_hours.cpp: has LQ002 value and store the concept's reported hours, as plain hours with no surcharge.
void value_by_lq002(const Step& step);

// subtractions.cpp: the hours not worked, into the worksheet.
void resta_bas(const Step& step);  // by the system's grouping; it replaces what was there
void restar_(const Step& step);    // by day type, from absences and incapacities
void agrup_rst(const Step& step);  // the novelties of the concept's own grouping

// subtractions.cpp: the hours of the holidays and Sundays of a span that this concept does not pay.
double restarotrord(const Step& step, Span days);

// salary_change.cpp: values the hours on each side of a salary change.
void verifica_cambi_sal(const Step& step);

// lost_days.cpp: adds the rest days that absences forfeit to the hours not worked.
void pierdedias(const Step& step);

// february.cpp: the hours that February lacks, when the current vacation holds its last day.
double revfebrero_porvac(const Step& step);

// period_days.cpp: the dates of a span that the 30-day calendar pays: all but the 31sts. February is not completed.
int days_but_31sts(Span days);

// period_days.cpp: how many days the period pays, and so where it ends.
class PeriodDays : public Step {
public:
    explicit PeriodDays(const Step& caller) : Step{caller} {}

    // Fits the days, and glo.f_final, to the period variable, a contract's expiry and a retirement.
    void var_sys();

    double hours() const { return dias_t_p * sheet.hrsdia; }

    // Which first liquidations get the days that February lacks.
    enum class FebruaryHire { in_the_month, on_its_last_day, period_holds_its_end };

    // february.cpp: those days, for an employee hired in or before February.
    int revfeb(FebruaryHire rule) const;

    // february.cpp: sets diasfeb to those days, for a period that ends with February.
    void manejofeb();

    double dias_t_p = 0;          // days to pay
    int diasfeb = 0;              // February's missing days, from the rule that finds them to the one that pays them
    bool later_segment = false;   // past the first vacation segment; only the first completes February
    bool ends_at_expiry = false;  // a contract's expiry has ended the period, and the employment with it

private:
    void vervarsys();        // the days of the payroll type or of the period variable
    void controlcontrato();  // the days up to a contract's expiry
    void recount();          // the days of the period as it has been cut

    Day fctl_contr{keys.whole("FctlContr")};  // an expiry after this day is ignored
};

// day_vector.cpp: counts days across several vacation segments. A day that is counted is gone, so none is paid twice.
class DayCounter : Step {
public:
    explicit DayCounter(const Step& caller) : Step{caller} {}

    // Starts the working day vector afresh from the segment queue.
    void prepare();

    // Adds the hours of the window's working days to glo.w_hrs.
    void contar_vfec(Span window);

    // The hours of the window's vacation days.
    double contar_vfecdisfrutados(Span window);

    bool has_working_day(Span window) const;

private:
    bool is_left_out(const VacationSegment& segment, const DaySlot& slot) const;
    bool is_unpaid_rest_day_ahead(Day day) const;
    bool tracing_each_day() const { return tracing() && keys.whole("Debug") >= 2; }

    Day first_day_back_;  // a return pays no day before this one
};

// The hours of the period around a vacation: the days before the departure and the "tail" from the return on. One
// vacation is worked out from its dates, and several are counted on the day vector.
class VacationHours : Step {
public:
    explicit VacationHours(PeriodDays& period_days) : Step{period_days}, days{period_days} {}

    // Sets glo.w_hrs, for an employee with or without a vacation.
    void ve_vac();

private:
    // vacation_states.cpp
    void pay_around_vacations();  // walks the segments
    void veglo_w_vac();           // the rule of the current segment's state
    void envacaciones();          // away the whole period
    void sale4();                 // leaves on a vacation that is already paid
    void pagarcolasalida();       // returns from one that was paid ahead
    void vacaatrasadas();         // is paid now for one that he has already taken

    // vacation_states.cpp: what the rules of every state are made of
    bool by_vector() const { return sheet.w_vac == VacationState::several; }
    void pay_days(double count) { glo.w_hrs += count * sheet.hrsdia; }
    int days_between(Day from, Day to) const;
    void pay_whole_period();
    void pay_until_departure(Day vector_from);
    void pay_tail();
    bool has_pending_days() const;
    Day last_return_or_start() const { return f_reg_c ? f_reg_c : glo.f_inicial; }

    // vacation_departure.cpp
    void depart();
    void saliodespuesperiodo();            // the departure is after the period
    void salidasincambio();                // takes off the rest days from the period's end to that departure
    void salioenperiodo();                 // the departure is in the period
    int verenviovac() const;               // the hours that the vacation module has sent
    bool pays_before_departure() const;    // whether this period pays the days up to the departure
    bool salioenprd_regresoantes() const;  // whether it also pays the tail
    void calculafinalperiodo();            // pays that tail
    void salioantesperiodo();              // the departure was before the period

    // vacation_return.cpp
    void regreso();                   // returns from a vacation that is already paid
    void liquidar_regreso();          // pays the tail of a single vacation
    bool tail_was_paid() const;       // whether the vacation's own liquidation paid it
    bool vac_sus() const;             // whether a vacation of the period is suspended
    int revisa_nov(Span tail) const;  // the days of the tail that were not worked
    void vedia31();                   // a return on the 31st
    bool reaches_the_31st() const;    // whether the employment does

    // february.cpp
    void siemprefeb();              // sets diasfeb for a departure in a period that ends with February
    double manejofebrero_porvac();  // the hours that February lacks, as the key PagaDiasFeb grants them

    PeriodDays& days;
    DayCounter counter{*this};
    const Day f_reg_r_o = glo.f_reg_r;  // the return day before the walk over the segments
    Day f_reg_c;                        // that of the segment before the current one
};

// ---- Storing ----

// storing.cpp: has LQ002 value the excess hours, and stores the rest of the basic pay.
Outcome revisa_excedente(const Step& step);

// storing.cpp: adds what was informed, and stores the result.
void fincptbas(const Step& step);

// storing.cpp: stores the registers under a concept, after the adjustments that the basic concept's keys ask for.
void o_mvtliq_(const Step& step, std::string_view concept_code);

// storing.cpp: stores the registers as they stand, dated at the period's own end.
void o_grabmvto(const Step& step);

// lost_days.cpp: stores a movement of hours, without a value, for each forfeited rest day.
void generadiasperdidos(const Step& step);

}  // namespace kavro::ordinary::basic_pay

// LQ26A: the transport allowance with every choice open: how a period's value is formed, who is entitled, which of four
// paths turns it into the amount to pay, and whether the month is settled again at its end.
#pragma once

#include <optional>

#include "policies/common/statute.hpp"
#include "policies/prorated/family_rules.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/salary.hpp"

KAVRO_KEYS_READ_HERE(lq26a);

namespace kavro::prorated {

// What the period says about the concept's conditioner. The numbers show in traces.
enum class Conditioner { none = 0, met = 1, not_met = 2 };

// Thrown once an earlier payment has been refunded: nothing more is computed or stored for the concept.
struct ConceptEnded {};

// What the average step found about the employee's earnings.
struct Earnings {
    double basic = 0;       // the monthly basic salary
    double average = 0;     // what is compared with the cap; the basic salary unless a window is configured
    double external = 0;    // the external base (Agrup_Extr), in the window and in this liquidation
    double month_base = 0;  // all earnings of the month, to the cent; 0 when unknown
    double hours = 0;       // hours worked in the window and in this liquidation
    int days = 0;           // the same in whole days
    bool rehired = false;   // the window has hours of an earlier contract
    int february_days = 0;  // days that the window's February lacks, for an employee hired in it
};

struct ValueAndHours {
    double value = 0;
    double hours = 0;
};

class ExtendedAllowance final : Policy {
public:
    explicit ExtendedAllowance(Context& context) : Policy{context} {}

    void run();

private:
    friend class DayCount;

    // flow.cpp
    void valoriza() const;
    double legal_allowance() const;
    void liquidar();
    bool value_the_period();
    void read_storing_keys();
    bool find_earnings();
    bool run_grouping_paths();
    Text<5> payment_mode() const;
    void mes_completo();

    // eligibility.cpp
    bool is_entitled_in_period();
    void buscapriliq();
    bool vacation_saves_concept() const;
    bool vacation_rule_allows(const Text<2>& rule) const;
    bool is_paid_around_vacation() const;
    bool passes_worker_grouping() const;

    // time_control.cpp
    void tiempo();
    void ctl_tiempo();
    void pay_base_hours();
    void pay_hours_of_earlier_window();
    void pay_working_days();
    Span earlier_window() const;
    std::optional<double> base_hours() const;
    double corrected(double hours);
    double redondeobase(double hours) const;
    double controtbctiempo(double& hours) const;

    // day_count.cpp
    void dias();
    int february_complement(Day in_february, Day window_end) const;

    // cap.cpp
    void minimo();
    double find_cap();
    double cap_in_wages(double cap_so_far);
    std::optional<double> projected(double cap) const;
    void ctlingma(double cap);
    bool compare_basic_salary(double salary, double cap);
    bool topeprom(double cap);
    void topemayor(double cap);
    void refund_earlier_payments();

    // average.cpp
    void promedio();
    Span average_window(const Text<12>& kind) const;
    double earnings_now(const Text<12>& kind, std::string_view grouping) const;
    void count_hours(Span window, double vacation_hours, double& paid);
    ValueAndHours vacaciones() const;
    ValueAndHours buscar_lqe(const Text<4>& grouping, Span window) const;

    // month_settlement.cpp
    void reliquida();
    double hours_now() const;
    double hours_paid_in_month() const;
    double hours_due(double now, double earlier) const;
    bool verbase_tope(double paid);
    double controlavalorpagado(double paid) const;

    // storing.cpp
    void store();
    void switch_to_other_concept();
    void devolucion(double value);

    bool is_later_in_month() const { return glo.f_i < glo.f_inicial; }

    // The employee and the period.
    double hours_a_month_ = positive_or(tnm.hors_por_mes, statute::hours_of_a_month(glo.f_final));
    double fact_ = vosk::o_factor(ctx);  // the working-day factor
    Conditioner conditioner_ = Conditioner::none;
    bool first_liquidation_ = false;      // he is paid from his entry, whatever the conditioner says
    std::optional<Span> pending_window_;  // the days of his entry month, when they are still owed
    Earnings earnings_;

    // The allowance.
    double subsidio_transp_ = 0;  // of a month
    double vlr_sub_ = 0;          // of a whole period
    ValueAndHours due_;           // what the payment path has found
    Text<5> paga_;                // the payment mode; blank when a worker grouping chose the path

    // Left by the paths for the settlement of the month and the storing step.
    double control_time_ = 0;   // TiempoTope: the hours of a full period
    double absence_hours_ = 0;  // hours taken out of the period
    int days_subtracted_ = 0;   // days taken out by the day count
    double cap_ = 0;            // the salary cap, to the cent and not projected
    bool pays_other_ = false;   // above the cap, the allowance goes to CptOtro

    // Keys that the storing step needs. It may run under another concept, and after a computation that stopped early:
    // then a key that was not reached is blank, and its feature off.
    bool grb_horas_ = keys.text<4>("GrbHoras").is("S");  // the movement keeps its hours
    Text<1> tipcld_;                                     // "C": the 30-day calendar
    Text<4> busca_pri_liq_;                              // what counts as a first liquidation
    Text<1> reliquida_;                                  // "V", "F": settle the month; "S": refund above the cap
    Text<4> agrup_rel_;                                  // grouping of the allowance already paid
    Text<4> cpto_dev_;                                   // refund concept
    double otro_subsidio_ = 0;                           // a second allowance
    Text<4> cpt_otro_subsidio_;                          // its concept
    Text<4> cpt_otro_;                                   // concept of an allowance above the cap
    bool propor_fact_ = false;                           // a part-time employee's full period is his own hours
    Text<4> base_mes_;                                   // which hours or days are the base
    int n_var_per_ = 0;                                  // period variable that holds the period's days
    Text<4> agrup_cpt_bh_;                               // grouping of the hours that earn the allowance
    bool ctrol_dia31_ = false;                           // a worked 31st is not paid
    Text<5> ver_sal_bas_;                                // how salary and cap are compared
};

}  // namespace kavro::prorated

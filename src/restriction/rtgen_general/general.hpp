// RTGEN: the concept's keys name a method for each vacation state. One object serves one segment.
#pragma once

#include "restriction/call.hpp"
#include "restriction/loan_movements.hpp"
#include "shared/tables/declarations.hpp"
#include "vosk/parameters.hpp"

namespace kavro::restriction {

class General : Routine {
public:
    explicit General(Call& call) : Routine{call}, call_{call} {}

    void run();

private:
    // frame.cpp
    void trace_entry() const;
    void restrict_retired();
    bool is_settled_by_association();
    Verdict method_of_state();
    Verdict leaving();
    Verdict away();
    Verdict returning();
    Verdict leaving_paid();
    Verdict returning_paid_ahead();
    void pendiente();   // stores what is withheld as pending
    void valor_neto();  // values glo.w_hrs
    void add_value_of_hours(double hours);
    Text<4> system_then_concept(SystemAndConceptKey key) const;
    Text<4> liqpend() const;     // "S": what is withheld stays pending
    Text<4> quitadia31() const;  // the rule for a 31st
    bool association_has_dates() const;
    bool conditioner_holds() const { return vosk::o_conper(ctx, condicionador_); }

    // paid_vacation.cpp
    enum class Lookup { go_on, veto, unknown_state, settled };
    Lookup busprdvac();  // lets a vacation that names its pay period decide
    const VacRow* paid_vacation() const;
    void settle_days_before_departure();

    // leaving_days.cpp
    enum class Enprd { period_and_days = 0, days_only = 1, period_only = 2 };  // what method "D" pays
    struct Advance {
        Enprd enprd;
        Day fchini;  // its first day
        Day fchfin;  // its last day, under the rules that set one
    };
    Verdict diashabilessgtes();  // "DHS": the days up to the departure
    Verdict diasmessgtes();      // "DMS": the rest of the month of the return
    Verdict t_total();           // "T": every period started
    Verdict n_veces();           // "V": several times the value
    Verdict dias_propor();       // "D": the vacation days after the period
    std::optional<Enprd> advance_mode() const;
    Advance advance_dates(Enprd enprd) const;
    Day last_day_of_conditioned_advance() const;
    bool stops_at_month_end(const Advance& advance) const;
    int take_off_day_31(Advance& advance) const;
    int febrero(Day first) const;  // the days that complete February
    int advanced_days(const Advance& advance) const;
    void prestamo_();  // makes a monthly loan a conditioned concept

    // return_days.cpp
    Verdict days_worked_on_return();
    Verdict days_worked_around_vacation();
    Verdict days_worked_before_departure();
    Verdict t_totalcj();     // takes off the vacation days
    Verdict restarpagant();  // takes off what was paid ahead
    Verdict return_by_default() const;
    double hours_before_departure() const;
    double hours_from_return() const;
    int manejofebreror(bool commercial) const;  // the days that complete February
    int days_to_complete_february(Day day) const;
    bool leaves_in_period() const;

    // period_fractions.cpp
    struct Periods {
        double whole = 0;
        double days = 0;  // of the part period
    };
    struct PartRule {
        Text<20> word;     // how a part period is handled
        double threshold;  // in periods, days or hours, by method
    };
    struct ConditionedPeriods {
        int count = 0;      // that end before the return, this one included
        int days_left = 0;  // of the return's period, from the return on
        Day last_day{};     // of the last of them, or of the return's
    };
    Verdict periodos();                     // leaving "P"
    ConditionedPeriods buscarprds() const;  // the periods that pay a conditioned concept
    void advance_conditioned_periods(const PartRule& rule);
    void advance_periods(const PartRule& rule, Periods periods, const ConditionedPeriods& conditioned);
    Verdict periodos_c();  // leaving "PC"
    Verdict return_inside_vacation_period(const PartRule& rule);
    Verdict periodos_cpr();      // leaving "PCPR"
    Verdict periodosr() const;   // return "PC"
    Verdict fraccionr() const;   // return "F"
    Verdict fraccioncj() const;  // paid departure "F"
    Periods split(int days) const;
    PartRule part_rule() const;
    int days_to_return() const;
    bool is_commercial() const;

    // range_table.cpp
    Verdict tabla_avac();                             // on leaving
    Verdict tabla_rvac();                             // on returning
    Verdict tabla(std::string_view table, int days);  // adds what the row of those days gives
    Verdict traced_tabla(std::string_view table, int days);
    std::optional<int> days_by_date_rule(const Text<4>& tpfecha, Day period_end) const;
    int quitardia31(Span span) const;               // the 31sts that do not count
    bool revisaperiodovac() const;                  // whether this period was advanced before
    bool leerprdant(const VacRow& vacation) const;  // the same, by the paying period's table

    // loan_advance.cpp
    void calcular_int(const Text<4>& calcint, double instalments);  // advances a loan's instalments
    double interest_factor(const Loan& loan, double instalments) const;
    double calcularint(const Loan& loan, double instalments) const;  // their interest
    double calcularcap(const Loan& loan, double instalments) const;  // their capital

    Call& call_;
    const int n_con_per_ = keys.whole("N_Con_Per");  // the concept's period conditioner
    int condicionador_ = n_con_per_;                 // the one that counts: an association or a loan may have its own
};

}  // namespace kavro::restriction

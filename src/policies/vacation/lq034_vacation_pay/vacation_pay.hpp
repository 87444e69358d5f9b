// LQ034: one movement for each vacation that is due, in time or in money.
//
// The employee's VAC rows are chosen and joined into records (records.cpp). Each record becomes hours (hours.cpp,
// day_types.cpp), which are valued at a salary base (salary_base.cpp, average_window.cpp) and stored (policy.cpp).
#pragma once

#include <optional>
#include <vector>

#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/tables/declarations.hpp"

KAVRO_KEYS_READ_HERE(lq034);

namespace kavro::vacation::lq034_vacation_pay {

// What a record pays. The numbers show in traces and order the join.
enum class PayCode { none = 0, time = 1, money = 2, extra_time = 3, extra_money = 4 };

// A vacation to pay (QVAC): one VAC row, or several that continue each other.
struct Record {
    const VacRow* vac;                 // the row as stored; of joined ones, the first
    PayCode pagvac = PayCode::none;    // what is paid
    PayCode wpprimav = PayCode::none;  // the payment that earns the vacation bonus; none when none does
    Day f_sal_r{};                     // first day paid as time
    Day f_reg_r{};                     // the day after the last
    Day fsalr_i{};                     // leave day, before it was cut to the period
    bool in_money = false;             // it has days in money...
    double dias_din = 0;               // ...this many
    double dias_vac = 0;               // vacation days of all its rows
    double dias_p = 0;                 // days to which the year entitles
    double dias_t = 0;                 // days already taken
    bool especial = false;             // it begins on a Thursday or a Friday, and the key PolEsp cares

    Span away() const { return days_away(f_sal_r, f_reg_r); }
};

// The key VAC:DIA31, or the run's parameter of that name.
enum class Day31 {
    paid,        // like any other day
    unpaid,      // "1" and "3"
    paid_apart,  // "2": under the concept CptDia31
};
Day31 day_31_rule(const Routine& policy);

// bonus_counters.cpp: whether a vacation is paid period by period, rather than whole when it begins.
bool is_paid_by_period(const Keys& keys, const VacRow& vac);

// The key TopeDiasPrim: the vacation days that earn the bonus.
inline double days_that_earn_the_bonus(const Keys& keys) { return positive_or(keys.number("TopeDiasPrim"), 7); }

// records.cpp

struct DueRecords {
    std::vector<Record> records;
    bool joined = false;  // some record stands for several rows
};
DueRecords verextras(const Routine& policy);

// bonus_counters.cpp: what LQ035 reads later in the employee's concepts.

// Bonus rule "S": counts a vacation that is begun now, and says whether it keeps its bonus.
bool vac_par(const Routine& policy, const VacRow& vac);

// Notes an extra vacation whose anniversary falls in the period.
void rev_ant(const Routine& policy, const VacRow& vac, bool is_due);

// The span of an average: so many days, up to a day.
struct Window {
    Day end{};
    double days = 0;
};

class VacationPay final : public Policy {
public:
    using Policy::Policy;

    void run();

private:
    // policy.cpp
    std::vector<Record> activar();
    double pay(Record record);
    void apply_bonus_threshold(Record& record) const;
    void graba_mvtliq();
    void novedades();
    void ahorrovaca();

    // other_concept.cpp
    void pagotrocptcons(const Record& record);
    void grabar_nvp(const Text<4>& other_concept, double value, double hours);
    void liqdia31();
    void store_under(const Text<4>& other_concept, double value, double hours);

    // hours.cpp
    void liquidar(const Record& record);
    void count_hours(const Record& record);
    void valausprimv(const Record& record);
    double hours_of(double days) const;

    // day_types.cpp
    int febrero(const Record& record) const;
    void verificadia31(const Record& record);
    void vertipodia(const Record& record, int february);
    int count_days_of_types(const Record& record, Span span, std::string_view types);
    int count_non_working_days(Span span);
    void calculadiasalfinal(const Record& record);
    bool is_working_day(Day day) const;
    bool verificadia31pdia(Day day);
    bool cptodia31(Day day, const Text<1>& type);

    // salary_base.cpp
    void salario(const Record& record);
    void dinero(const Record& record, const Window& window);
    void liquide_cal_prom(const Record& record, const Window& window);
    double calcula_prom_vacaciones(const Record& record, const Window& window, bool outside_grouping) const;
    void buscaribcama_anterior(const Window& window);
    void liquide_promsal(const Record& record);
    void pay_hours_at(double rate, double salary_stored);

    // average_window.cpp
    Window calcular_fecha_para_promedio(const Record& record);
    Day reference_day(const Record& record);
    Day ultpercer(const Record& record, Day reference);
    std::optional<Day> calcule_fecha_inicial(const Record& record) const;
    double opromsal(const Record& record, const Window& window) const;
    double ausencias(const Window& window) const;
    Text<1> calendar_code() const;
    Calendar calendar() const { return commercial_if(calendar_code().is("C")); }

    // Keys that shape the valuation of records. Reported hours are valued without them.
    struct RecordKeys {
        Text<4> aplicfactjor{};  // "S": money days get the working-day factor, and the average loses it
        Text<4> pagadiast{};    // "S": pay DIAS_VAC in place of the span; "S" and "E": prorate the average by DiasPagar
        double diaspagar = 0;   // days to pay for a full entitlement
        Text<4> salrd{};        // "R": the average is that of a day of 8 hours
        Text<1> respfsalini{};  // "S", "B": every average ends at the first record's leave day
    } settings_;

    // What valuing one record leaves for the steps after it. It starts afresh for each record.
    struct Work {
        double factor = 1;           // of the working day
        double history_factor = 1;   // of the salary template, with Aplic_Fact "S"
        double value = 0;            // the record's own value
        double average = 0;          // monthly average, with Promedio "S"
        double hours_to_pay = 0;     // stored with GrbHrs "P"
        double hours_set_apart = 0;  // by the day operation, for the other concept
        Day last_day_away{};         // when those hours fall due
        bool owes_day_31 = false;    // a 31st was left out, to be paid under its own concept
    } work_;

    // What lasts from one record to the next.
    bool joined_ = false;       // some record stands for several rows
    Day last_day_31_{};         // the last 31st taken off; it is not taken off twice
    Day first_leave_{};         // leave day of the first record valued
    Day earliest_reference_{};  // of the records so far, for UltPerCer "MA"
    Day accumulation_end_{};    // set by UltPerCer "MA" and "MAP", for RevExtPrd
    Day salary_day_{};          // the average takes the basic salary of this day
};

}  // namespace kavro::vacation::lq034_vacation_pay

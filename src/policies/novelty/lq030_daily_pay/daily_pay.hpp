// LQ030: pays the period day by day, for the days whose type the concept lists.
//
// The key ControlSemLab chooses the walk. The normal one pays each day that was not lost, and a Sunday only after a
// full week. The piece-work and holiday walks pay from the movements already stored, by day and cost centre.
#pragma once

#include <optional>
#include <vector>

#include "policies/novelty/keys.hpp"
#include "policies/novelty/rest_days.hpp"
#include "vosk/calendar.hpp"

KAVRO_KEYS_READ_HERE(lq030);

namespace kavro::novelty::daily {

// A day of the walk (QDIAS).
struct WalkDay {
    Day fecha;
    double hrs = 0;             // its hours; 0 once it is lost
    bool plain_sunday = false;  // a Sunday that is not a holiday too: the only day that a short week loses
    double valor = 0;           // its piece work
};

// A stored movement of the employee in this payroll, whatever its period.
struct DatedMovement {
    Day f_liq;
    Text<4> concepto;
    Text<20> ccosto;
    double horas = 0;
    double valor = 0;
};

// What some movements come to in one cost centre (QLAB).
struct CostCentreTotal {
    Text<20> ccosto;
    double horas = 0;
    double valor = 0;
};
using CostCentreTotals = std::vector<CostCentreTotal>;  // in order of cost centre

void add_to(CostCentreTotals& totals, const DatedMovement& movement);

class DailyPay final : public DayTypePolicy {
public:
    using DayTypePolicy::DayTypePolicy;

    void run();

private:
    // Whether the registers still hold a result to store, or the concept has been dealt with.
    enum class Next { store_result, stop };

    // Whether the days before hire count as worked.
    enum class BeforeHire { lost, worked };

    // Whether the key SumVlrPen may add the informed amounts to a movement.
    enum class Informed { may_be_added, stored_as_rows };

    struct Week {
        Span working_days;
        Span all_days;
    };

    // The piece work of some days.
    struct Labour {
        CostCentreTotals by_cost_centre;
        double total = 0;
        int days = 0;      // on which there was any
        int holidays = 0;  // those of them that were holidays
    };

    // flow.cpp
    void buscar_fechatiempo();
    void proceso_liquida();
    bool verificavac();
    bool validar_bas() const;
    Next liquida();
    bool enter_agreement();
    bool buscamb_dtrv() const;
    void start_with_agreement();
    void set_walk_dates();
    void salario();
    Next tiposdedias();

    // vacations.cpp
    bool glover_vac();
    bool vac_sus() const;
    void rev_retiro();

    // day_walk.cpp
    void control_normal();
    Span search_span() const;
    void add_day(Day day, const Text<12>& listed_types, const vosk::EmployeeCalendar& calendar);
    bool already_paid(Day day);
    void mark_lost_days();
    void restarall(WalkDay& day, BeforeHire before_hire) const;
    double net_days(Span span, const Text<12>& types, BeforeHire before_hire) const;
    BeforeHire hire_rule() const { return keys.text<4>("CtlFAntg").is("N") ? BeforeHire::worked : BeforeHire::lost; }
    double sustituir(Span span) const;
    void sumariza_labor(WalkDay& day);
    void value_days();

    // weekly_control.cpp
    Week week_from(Day start) const { return {{start, start + (diashabsem_ - 1)}, {start, start + (diassem_ - 1)}}; }
    void ctrolsem();
    void controlsempds();
    void judge(const Week& week, int hours_due, int extra_days, BeforeHire before_hire);
    double buscarape(const Week& week) const;
    void buscarsd(const Week& week);
    void proporsem(const Week& week, double hours_worked);

    // piece_work.cpp
    void buscar_domingos();
    void control_labor();
    Labour cargar_labor(Span span);
    double pay_worked_sunday(Day sunday, const Labour& labour);
    void pay_sunday_rest(Day sunday, double sunday_labour, double sunday_pay);

    // holidays.cpp
    void buscar_festivos();
    void buscar_dom(Day day);
    bool domingo_valor(Day paid_on);

    // proportions.cpp
    void restaralfinal();
    bool vernovedadcptcond() const;
    void proporcional();
    void by_weekly_hours(double worked);
    void by_ordinary_hours(double worked);
    double dias_totales() const;

    // storing.cpp
    bool novedad();
    double tipo_cambio(Day day) const;
    void store(Informed informed);
    void grabarcpt() const;
    void o_grabmvto(Day day, const Text<20>& cost_centre, double value, double hours);
    const std::vector<DatedMovement>& stored_movements();

    Text<4> walk_kind_ = keys.text<4>("ControlSemLab");
    Text<12> diaslab_ = keys.text<12>("DiasLab");                // types of the working days
    Text<4> agruplabor_ = keys.grouping("AgrupLabor");           // the concepts of piece work
    int diashabsem_ = positive_or(keys.whole("DiashabSem"), 6);  // working days of a week
    int diassem_ = positive_or(keys.whole("DiasSem"), 7);        // days of a week
    double factordomtrab_ = keys.number("FactorDomTrab") / 100;  // factor of a worked Sunday or holiday
    bool by_shift_dates_ = keys.text<1>("FecTiempo") == "S";     // the period is that of the time novelties
    bool looks_back_ = keys.text<1>("ManejaSemAnt").is("A");     // the walk takes in the days before the period
    bool judges_by_absences_ = keys.text<4>("TumDomAPE").is("S");

    Span walk_;
    Span ordinary_span_;  // where the proportion "HL" counts ordinary days; a date that is none is the period's
    double working_day_factor_ = 0;
    bool last_segment_away_ = false;  // the last vacation segment covers the period
    bool joined_agreement_ = false;   // a change of structure brought him into the agreement in this period
    bool days_were_due_ = false;      // the novelties did not take the place of the walk
    std::vector<WalkDay> qdias_;
    int domper_ = 0;       // marks of lost days
    double hrsnoliq_ = 0;  // hours of the Sundays that short weeks lost
    std::optional<std::vector<DatedMovement>> stored_;
};

}  // namespace kavro::novelty::daily

// Withholding on labour income.
//
// The month's taxable pay, less the mandatory contributions, the deductions and the exempt income, is the base.
// Procedure 1 finds its rate in a table in UVT, the tax unit of the year; procedure 2 has a rate fixed for each
// employee. What the month has already withheld is then taken off.
//
// `Withholding` has the steps that LQ074 and LQ74A share. Each policy puts them in an order of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "policies/common/statute.hpp"
#include "policies/withholding/keys.hpp"
#include "policies/withholding/lq074_labour_income/codes.hpp"
#include "policies/withholding/tax_policy.hpp"
#include "shared/tables/declarations.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq074);

namespace kavro::withholding {

// Where a shared step differs between the two policies.
struct Options {
    bool extended_codes = false;             // knows every code of VarAlMes, ProyectarRet and HrsPagIgMes
    bool alias_switch = false;               // LiqBaseAlias can leave the aliases out of the bases
    bool rules_of_2023 = false;              // dependents are counted from that year on
    bool single_stage_caps = false;          // some codes project the health and dependents caps in one stage
    bool exempt_leaves_base = false;         // the exempt income comes off the base where it is computed
    bool open_month_proration = false;       // "ME" prorates the table's tax only until the month closes
    bool own_rounding = false;               // each movement is rounded by the code of the concept that it goes to
    bool procedure_1_concept = false;        // CptoProc1 receives the withholding of procedure 1
    std::string_view trace_indent{};         // opens the lines about a missing setting
    std::string_view missing_health_line{};  // opens the line about a missing health variable
};

// The groupings that make up the base. They stay blank when nothing is computed.
struct Groupings {
    Text<4> grv_bas{};       // basic pay, for its hours
    Text<4> grv_ord{};       // ordinary income
    Text<4> grv_sbr{};       // over-remuneration: taxable pay above the ordinary
    Text<4> grv_ext{};       // extralegal payments
    Text<4> grv_leg{};       // legal bonuses
    Text<4> ded_top{};       // voluntary pension and housing savings, which have a cap
    Text<4> ded_stp{};       // mandatory pension and solidarity fund, which have none
    Text<4> cpt_rft{};       // the withholding itself
    Text<4> agruptiket{};    // food tickets
    Text<4> agrbasetiket{};  // salary that decides whether they are taxed
};

// Where the period stands in its month.
struct Month {
    bool gathered = false;      // the month's earlier periods count too
    bool closes = false;        // the period ends the month; only known when the month has been positioned
    Day gathered_to{};          // last day of the earlier payments that count
    int hours = 0;              // hours of the month so far: the divisor of every projection
    int period_hours = 0;       // hours of one whole period
    double hours_paid = 0;      // hours paid in the month
    double hours_paid_now = 0;  // the part of them that this period pays
    double hours_worked = 0;    // hours that the tax follows when the base is the basic salary; else 0
    int vacation_hours = 0;     // vacation hours of the month
    double working_day = 0;     // factor of the employee's working day
};

// The month's pay, by kind.
struct Income {
    double ordinary = 0;    // projected, and less the untaxed food tickets
    double over = 0;        // over-remuneration, projected
    double extralegal = 0;  // never projected
    double bonuses = 0;     // legal bonuses
    double gross = 0;       // the first three, the over-remuneration as paid; the dependents deduction is a share of it
    double as_paid = 0;     // the first three before any projection, and the bonuses outside procedure 1
    double limit_base = 0;  // the usual base of the limits on voluntary savings
};

struct Tickets {
    double salary = 0;      // the month's salary
    double paid = 0;        // the month's tickets
    double salary_cap = 0;  // above it no ticket is free of tax
    double cap = 0;         // tickets free of tax
    double to_post = 0;     // amount for the concept Cpt_Tik
    double above_cap = 0;   // the taxable part
};

struct Health {
    double deduction = 0;  // mandatory contribution that comes off the base
    double declared = 0;   // the same before proration, when it comes from a variable or from Agrup_Cpt_Sal
};

// A deduction that the employee declares in a worker variable.
struct Declared {
    int variable = 0;    // its number; 0 or less when the company has none
    double amount = 0;   // before the cap
    double applied = 0;  // for the period
};

struct Exempt {
    double base = 0;  // on which the percentage is taken
    double uncapped = 0;
    double cap = 0;  // in pesos; for the period once the percentage has been applied
    double applied = 0;
};

// A cap in pesos. A yearly one comes with what the month has already posted against it.
struct Cap {
    double amount = 0;
    double posted_in_month = 0;
};

// An amount on its way through a cap.
struct Capped {
    double amount = 0;
    double cap = 0;
    double applied = 0;
};

class Withholding : public TaxPolicy {
protected:
    Withholding(Context& context, const Options& variant) : TaxPolicy{context}, options{variant} {}
    ~Withholding() = default;

    // procedures.cpp
    bool by_table() const;
    bool by_percentage() const;
    bool lacks_percentage() const;

    // month.cpp
    bool start_computation();
    void position_month();
    void prdmesact(bool whole_month);  // places the period in its month
    double period_total(std::string_view grouping, vosk::Total mode = vosk::Total::values) const;
    double earlier_total(std::string_view grouping, Span own_dates, vosk::Total mode = vosk::Total::values) const;
    double base_agr(std::string_view grouping) const;  // a grouping's total for the month so far
    double summarised_base(std::string_view grouping, std::string_view description);
    double posted_in_month(std::string_view grouping) const;
    Day start_of_year() const;

    // vacation_hours.cpp
    void buscarvacmes();        // counts the month's vacation hours
    bool buscarpagvac() const;  // whether last month paid the vacation

    // income.cpp
    void gather_income();
    double calculaordinario();                   // the ordinary income
    double verhoras(const Text<5>& basebasico);  // the basic salary in its place
    double calculaextralegales();                // the extralegal payments
    void count_hours_paid_as_month();
    double vervac_din() const;  // the vacation paid in money

    // projection.cpp
    double prorated(double monthly, double hours) const;
    double for_month_so_far(double monthly) const;
    double for_whole_month(double amount) const;
    double proyecta(double amount) const;     // to a month, by ProyMes
    double proyectaord(double amount) const;  // to a month, by ProyectarRet
    double projected(double amount) const { return proyectaord(proyecta(amount)); }
    double proyectabasegrv(double amount) const;  // the same for the limits on savings
    bool projects_short_period() const;

    // food_tickets.cpp
    bool gather_tickets();
    bool posts_excess_only() const { return keys.text<5>("OperTiket") == "+"; }
    std::optional<double> busca_pagtik(double counted) const;  // the tickets still to post
    bool repeats_ticket_posting() const { return keys.text<4>("Cpt_Tik") == "S"; }

    // contributions.cpp
    void ded_salud();                        // finds the health deduction
    void var_emv(const Text<20>& variable);  // takes it from an employee variable
    double prorated_health(double monthly) const;

    // cap_projection.cpp
    double hours_up_to_a_month() const;
    double proyecta_valor(double amount) const;                 // a declared amount, to the period
    double proyecta_tope(double cap, double hours_paid) const;  // a cap, first stage
    double proyecta_tope(double cap) const { return proyecta_tope(cap, month.hours_paid); }
    double proyecta_tope_dep(double cap) const;  // a cap, second stage
    double prorated_by_position(double monthly) const;
    double uvt_cap(Key key, double default_uvt) const;
    Cap left_of_year(double cap, Key applied_grouping) const;
    bool under_rules_of_2022() const;
    Day day_of_rules() const;  // the period's last day, within the years of the rules that it follows

    // exempt_income.cpp
    bool apply_exempt_income(double cap);
    void salarioexcento();  // the exempt percentage

    // voluntary_savings.cpp
    double share_limit(double percentage) const;
    double savings_limit() const;
    void apply_topoblpr();
    Cap savings_cap(double cap, bool yearly, Key applied_grouping) const;
    double topededucciones(double amount, bool yearly);  // the caps on savings

    // declared_deductions.cpp
    bool takes_declared() const { return !keys.text<5>("Sinvariables").is("S"); }
    Declared interest_deduction(int variable, Key cap_key) const;
    Declared prepaid_health_deduction();
    Declared dependents_deduction() const;
    Capped dependents_to_2022(double declared) const;
    Capped dependents_from_2023(double declared) const;
    double second_stage(double cap) const;
    double prorated_declared(double monthly) const;
    void summarise_declared();

    // tax_table.cpp
    const TimRow* range_of(std::string_view table_class, double pesos) const;
    std::optional<double> convertirauvt(double pesos);  // the table's rate
    std::optional<double> porcpto() const;              // another concept's rate

    // procedures.cpp
    bool hired_in_month() const;
    double table_base_by_hours_paid(double table_base) const;
    bool projects_open_month() const;
    bool tablaproce1(double table_base);  // adds the tax of procedure 1
    bool prorates_table_tax() const;
    void verprimas();  // adds the tax on legal bonuses
    double bonus_tax_of_period(double tax) const;
    void porprcd2();  // adds the tax of procedure 2

    // previous_payments.cpp
    void settle();
    double ubicarrftprd() const;          // the withholding paid apart
    void pagos_anter(double paid_apart);  // takes off the month's withholdings

    // storing.cpp
    void store_result();
    void store_withholding();
    void store_rounded() const;
    void post_auxiliary(std::string_view code, std::string_view type, double value) const;
    void post_difference(double difference, std::string_view type, std::string_view code,
                         std::string_view refund_code) const;

    // gross_up.cpp
    bool grossup();  // taxes the allowance that covers the tax
    std::optional<double> tax_on_enlarged_base();
    void rfteasumida() const;  // pays back an assumed withholding

    // summary.cpp
    void open_summary();
    void summarise(std::string_view description, double value, Piece source = ",");
    void add_summary_line(std::initializer_list<Piece> columns);
    void summarise_rate_and_base();
    void write_summary() const;

    // TICKET: takes the untaxed food tickets out of the ordinary income.
    virtual void ticket() = 0;

    // Whether the table of procedure 1 gives this employee's tax.
    virtual bool uses_ordinary_table() const { return by_table(); }

    const Options& options;

    // The keys that several steps obey. They are the withholding concept's even after a refund has replaced it.
    const Spread spread = spread_of(keys.text<4>("VarAlMes"), options.extended_codes);
    const Projection projection = projection_of(keys.text<4>("ProyectarRet"), options.extended_codes);
    const Text<4> concept_code = tbc.concepto;
    const Keys own_keys = keys.of(concept_code);
    const Text<1> tipoimp = keys.text<1>("TipoImp");            // "V", "K": the month's tax is prorated by its hours
    const Text<5> tipded = keys.text<5>("TipDed");              // which caps are yearly; each has its own codes
    const Text<4> mnjanticipos = keys.text<4>("MnjAnticipos");  // "M": taxes an advance; "S": counts the advances
    const int vlr_2 = positive_or(keys.whole("Vlr_2"), 1);      // divisor of the table's tax
    const bool adds_aliases = !options.alias_switch || !keys.text<5>("LiqBaseAlias").is("N");
    const bool summarising = keys.whole("ResumenCpt") != 0;
    Text<1> pm1ps3 = keys.text<1>("Pm1Ps3");  // projects to "T" a period, "C" a month, "O" a month for a new hire

    double uvt = 0;            // pesos in one UVT; 0 until the computation starts
    double taxed_share = 0;    // what the exempt percentage leaves of an income
    double base = 0;           // the taxable base as far as it has been reduced
    double marginal_rate = 0;  // of the last row found in the tax table, as a fraction
    Groupings groupings;
    Month month;
    Income income;
    Tickets tickets;
    Health health;
    Capped savings;
    Declared housing;
    Declared prepaid_health;
    Declared dependents;
    Exempt exempt;

    double month_tax = 0;          // before the earlier withholdings come off
    double withheld_in_month = 0;  // those withholdings
    double still_to_withhold = 0;  // the difference; negative for a refund

    // Set while the concept row is that of a refund.
    std::optional<ConceptRow> withholding_row;
    std::vector<std::string> summary;
};

// LQ074: adds the further deductions, the overall cap and the withholding record.
class RecordedWithholding final : Withholding {
public:
    explicit RecordedWithholding(Context& context);

    void run();

private:
    // lq074.cpp
    bool liquidar();  // computes and settles the tax

    // sequence.cpp
    void procesonormal();  // from the income to the tax
    void take_deductions();
    void deduct_mandatory_contributions();
    void gather_voluntary_savings();
    void apply_overall_cap_and_exempt_income();
    bool has_something_to_tax();
    void porprcd1();  // procedure 1
    double table_base() const;

    // food_tickets.cpp
    void ticket() override;
    void post_tickets(double counted) const;
    double post_ticket_part(double amount, Key code, Key refund_code, Key grouping) const;

    // exempt_income.cpp
    void mantopemaxexc();  // the exempt income under its cap

    // voluntary_savings.cpp
    void topededuccionesapv(double amount, bool yearly);  // the caps on APV

    // declared_deductions.cpp
    void varinvest();      // the research benefit
    void vartrabajador();  // the other declared deductions
    // Posts one of them, net of the month.
    void grabar_acu_var(const Declared& declared, Key code, Key refund_code, Key grouping) const;

    // overall_cap.cpp
    double tope_deducc(double total, double income_before);    // the overall cap
    void maximoaporte(double room, bool uvt_cap_binds) const;  // posts the room left under it

    // record.cpp
    void crear_meft();                      // writes the record
    double redondea_ret(double tax) const;  // rounds the tax for it
    void record_income(MeftRow& row) const;
    void record_deductions(MeftRow& row) const;

    double pension = 0;  // mandatory pension and solidarity fund
    Capped apv;          // voluntary contributions to the mandatory pension fund
    Declared student_loan;
    Declared research;
    Capped overall;  // deductions and exempt income together

    // Figures that only the record wants, as they stood when they were reached.
    struct {
        double hours_paid = 0;
        double research = 0;
        double net_base = 0;
        double base = 0;
        double rate = 0;
        double uvt = 0;
    } recorded;
};

}  // namespace kavro::withholding

// The system parameters that the run obeys, with their widths and defaults. docs/run.md explains their values.
#pragma once

#include <optional>

#include "shared/keys.hpp"

namespace kavro::run {

// A parameter that counts something, and so holds a whole number of at least 1. Any other value goes as the default,
// which 0 leaves to the database.
struct Count {
    SystemKey key;
    int fallback;
};

inline constexpr Count limite_web{"Liq:LimiteWeb", 30};  // seconds that the host's condition may take
inline constexpr Count bloque_emp{"Liq:BloqueEmp", 0};   // employees whose rows are read at once; 1: each alone
inline constexpr Count bloque_filas{"Liq:BloqueFilas", 100'000};  // rows of one table that a block may hold

// The value of such a parameter, when it holds one that it can.
std::optional<int> count_in(std::string_view value);

// What the run goes by when the parameter holds no value that it can.
int fallback_of(const Context& ctx, const Count& setting);

// Says in the run's report each counting parameter that holds what it cannot, and what the run goes by instead.
void report_unusable_counts(Context& ctx);

class Settings {
    Context* ctx_;

    std::string_view text(SystemKey key, std::string_view fallback = {}) const { return leervsv(*ctx_, key, fallback); }
    int number(SystemKey key, int fallback = 0) const { return whole(leervsv_number(*ctx_, key, fallback)); }
    std::string_view of_payroll(PayrollKeyPrefix prefix, std::string_view fallback) const;
    int count(const Count& setting) const { return count_in(text(setting.key)).value_or(fallback_of(*ctx_, setting)); }

public:
    explicit Settings(Context& ctx) : ctx_{&ctx} {}

    // Sets the shared variables through which the policies see some of the parameters.
    void publish(RunVariables& variables) const;

    bool debug = number("Liq:Debug") != 0;          // the run's trace switch
    bool debugtime = number("Liq:DebugTime") != 0;  // timing lines

    // The run and its caches.
    Text<4> promartimet = text("Liq:MnjPromarit");   // "S": a second cycle with the averages of the first
    Text<4> mnjanticipo = text("Liq:Anticipos");     // neither blank nor "N": an advance payroll
    int n_con_per = number("Liq:N_Con_Per");         // conditioner of the key Politica in a "V" run
    Text<5> fectiempo = text("Liq:FecTiempo", "N");  // "S": Sundays and day types go by the period's shift dates
    Text<1> cargadnh = text("liq:CargaDNH", "S");    // "S": load the day types
    Text<5> cargaraxe = text("LIQ:CARGARAXE", "N");  // exactly "S": load the allowances

    // Who is liquidated.
    Text<5> cicloxestado = text("Liq:CicloxEstado", "S");     // "S": the retired come in a pass of their own
    int limiteweb = count(limite_web);                        // seconds that the host's condition may take
    Text<5> prdvrsinnvn = text("LIQ:PrdVRSinNVN", "N");       // exactly "S": a "V" run also takes who has no novelty
    Text<4> saldorojo = text("Liq:SaldoRojo");                // neither blank nor "N": clear negative-balance loans
    Text<4> ctrolret = text("liq:CtrolRet", "N");             // which retired employees are paid, and up to when
    int limiteretiro = number("KEPU:limiteRetiro", 90);       // days after which a retired employee is left out
    Text<5> manjcambioreg = text("Pask:ManjCambioReg", "N");  // "S": a "D" run also takes employees in service
    Text<4> restinc = text("Liq:RestInc", "N");               // exactly "S": leave out who is on the list "RI"
    Text<1> mnjalias = text("liq:MnjAlias");                  // "N" or "C": liquidate a person's other records first
    Text<5> revdrtv = text("Liq:RevDTRV", "N");               // "S": split the period at a change of structure
    Text<20> estrucdtrv = text("Liq:EstrucDTRV");             // the structure index whose changes split it
    Text<4> empxcontr = text("EmpXCont", "N");                // exactly "S": agreements have no periods of their own
    int bloqueemp = count(bloque_emp);                        // employees whose rows are read at once; 1: each alone
    int bloquefilas = count(bloque_filas);                    // rows of one table that a block may hold

    // The employee's route.
    Text<5> mandescmin = text("Liq:ManDescMin");             // minimum deduction: "E" by key, "M" over the month
    Text<5> cajacff = of_payroll("Liq:CajaCFF", "N");        // "S": the family fund counts as an affiliation
    Text<20> agrupempmd = text("Prs:AgrupEMPMD");            // grouping of a salary by subjects of type "D"
    Text<20> agrupempmm = text("Prs:AgrupEMPMM");            // the same for type "M"
    Text<1> ctljorn = text("Liq:CtlJorn", "N");              // "S": a salary change may change the working day
    Text<5> origbaspen = text("Liq:OrigBasPen", "N");        // exactly "S": BAS_PEN_V is always the payroll class's
    Text<1> ctlvcmtctr = text("liq:CtlVcmtCtr", "N");        // what an expiry inside the period does
    Text<4> ctlvcmtctrant = text("liq:CtlVcmtCtrAnt", "N");  // "S": an expiry before the period stops the pay
    int diasvcmtctr = number("liq:DiasVcmtCtr");             // days of warning before an expiry
    Text<1> cargaacu = text("liq:CargaAcu", "S");            // "S": the trace counts the paid history
    Text<4> cargarape = text("Liq:CargarAPE", "N");          // exactly "S": read the absences up front
    Text<4> cargarine = text("Liq:CargarINE", "N");          // exactly "S": read the incapacities up front
    Text<4> distribuirhsl = text("Liq:distribuirhsl");       // neither blank nor "N": check pay by production

    // Novelties.
    Text<2> enviolqe = text("Lqe:EnvioDistr");                // a sending module whose novelties are left out
    Text<2> enviopro = text("DEST:EnvioProc");                // another
    Text<1> ctlfnvn = text("liq:CtlFNvn", "N");               // "S": only novelties dated in the period
    Text<5> f_liqnvn = text("Liq:F_LIQNVN", "N");             // exactly "S": a novelty is liquidated on its own date
    Text<20> rotadias = text("Wabro:RotaDias");               // "D": shift novelties pass whatever their date
    Text<1> ctlantg = text("Lqe:CtlAntg", "N");               // exactly "S": none before the seniority date
    Text<1> sololqd = text("lqd:SoloLqd", "S");               // "S": a settlement takes only its own novelties
    Text<20> remision = text("Quep:Remision", "ADC_TRESKO");  // the remittance (tips) that is exempt from that
    Text<5> ctrlenviolqe = text("Nvn:CtrlEnvioLQE");          // "S": the retired take only the settlement's novelties
    Text<5> afectanvn = text("Liq:AfectaNVN", "N");           // "S": subtracted hours are written back to NVN
    int topehedia = number("LIQ:TOPEHEDIA");                  // with the next, not 0: overtime is capped
    int topeheprd = number("LIQ:TOPEHEPRD");                  // likewise; the cap itself is the concept's

    // The concept loop.
    Text<1> lqe_normal = text("Lqe:Normal", "N");             // exactly "S": the retired keep the concepts' policies
    Text<1> liqnormal = text("LiqNormal", "S");               // exactly "S": keys may choose the policy of "V" and "D"
    Text<20> validacptss = text("Liq:ValidaCpTSS", "LQ67S");  // the policy whose concepts need an affiliation
    Text<5> cpagperadc = text("liq:CPagPerAdc", "N");         // "S": keys filter the concepts of "V" and "D" runs
    Text<5> cpagpernor = text("liq:CPagPerNorm", "N");        // "S": keys filter the concepts of a normal run
    Text<4> redondeo = text("Liq:Redondeo");                  // rounding code of a concept that has none

    // Whether an employee who retires inside the period can be paid up to that day.
    bool pays_up_to_retirement() const { return ctrolret.is("S", "H", "X"); }
};

// For a parameter that any value but "N" turns on.
inline bool is_turned_on(std::string_view setting) { return !is_blank(setting) && !equal_ignoring_case(setting, "N"); }

}  // namespace kavro::run

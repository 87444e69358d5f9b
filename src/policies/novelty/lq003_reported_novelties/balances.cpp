// A novelty of the loan, savings, aid or bonus module carries that module's number, and answers to its balance.
// A balance that is already overpaid gives a negative movement, which hands the excess back.

#include <algorithm>

#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "restriction/loan_movements.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::reported {
namespace {

class BalanceControl : Routine {
public:
    explicit BalanceControl(const Routine& policy) : Routine{policy} {}

    void run() {
        auto control = keys.text<4>("SaldoModulo");
        if (control.is("", "N") && tbc.mod_prest == "S") control = "PR";

        if (control.is("PR")) {
            buscar_base_msp();
            ctl_prestamo();
        } else if (control.is("AH")) {
            ctlahe();
        } else if (control.is("AX")) {
            ctl_auxilio();
        } else if (control.is("PB")) {
            ctl_bonifica(ctl_prestamo());
        }
    }

private:
    void cap_at(double balance) { glo.w_vlr_liq = std::min(glo.w_vlr_liq, balance); }

    // With a base grouping, an instalment of up to 100 is a percentage of it.
    void buscar_base_msp() {
        const auto grouping = keys.grouping("AgrupBase");
        if (!grouping.blank() && glo.w_vlr_liq <= 100) glo.w_vlr_liq *= vosk::o_baselq(ctx, grouping) / 100;
    }

    // Stops the instalment at what is still owed, and gives that; 0 without a loan.
    double ctl_prestamo() {
        const std::optional<MspRow> loan = restriction::current_loan(ctx);
        if (!loan) {
            if (!glo.tbw.n_prestamo.blank()) {
                ctx.trace.write_slip(
                    {"an instalment names a loan (N_PRESTAMO) that MSP lacks, so no balance caps "
                     "it; correct the loan number in NVN, or add the loan to MSP"});
            }
            return 0;
        }
        const double charges = keys.whole("CapMasInt") != 0 ? loan->acum_seg : 0;
        glo.mlqbase = loan->monto_t + charges - loan->acum_pag;
        const double balance = glo.mlqbase - restriction::restarotrded(ctx, tbc.concepto).sum;
        restarotrdedint(*loan);
        if (glo.w_ccosto.blank()) glo.w_ccosto = tbn.ccosto;
        cap_at(balance);
        return balance;
    }

    // An instalment that includes its interest gives up what the interest concept has just taken.
    void restarotrdedint(const MspRow& loan) {
        if (keys.text<4>("RestInt") != "S") return;
        const auto amortisation = keys.text<4>("RestAmort");
        if (!amortisation.blank() && amortisation != loan.tp_amortiza) return;
        const CmpRow* loan_class =
            find_row(all_rows<CmpRow>(ctx), [&](const CmpRow& row) { return row.clase_pre == loan.clase_pre; });
        if (loan_class == nullptr || loan_class->cpto_i.blank()) return;
        glo.w_vlr_liq = std::max(0.0, glo.w_vlr_liq - restriction::restarotrded(ctx, loan_class->cpto_i).last);
    }

    // Savings are not capped, but they need an account, and a refund needs one that is being refunded.
    void ctlahe() {
        const auto account = db.first<AheRow>("WHERE N_AHORRO = ? ORDER BY EMPLEADO, CLASE_AHE, F_DEPOSITO", number_);
        if (!account) {
            trace_always(" Tbw:N_Prestamo ", number_, " Modulo de AHorros no encontrado ", " GLO:w_vlr_liq ",
                         glo.w_vlr_liq, " NO LIQUIDADO");
            glo.w_vlr_liq = 0;
            return;
        }
        const CheRow* savings_class =
            find_row(all_rows<CheRow>(ctx), [&](const CheRow& row) { return row.clase_ahe == account->clase_ahe; });
        if (savings_class != nullptr && tbc.concepto.is(savings_class->cpto_dev) && account->estado != "D") {
            trace_always(" Tbw:N_Prestamo ", number_, " Modulo de AHorros CONCEPTO DE DEVOLUCION che:Cpto_dev ",
                         savings_class->cpto_dev, " GLO:w_vlr_liq ", glo.w_vlr_liq,
                         " NO LIQUIDADO - REVISE ESTADO DE DEVOLUCION");
            glo.w_vlr_liq = 0;
            return;
        }
        glo.mlqbase = account->acumulado;
    }

    void ctl_auxilio() {
        const auto aid = db.first<AxeRow>("WHERE N_AUXILIO = ?", number_);
        if (!aid) return;
        glo.mlqbase = aid->monto - aid->acumulado;
        cap_at(glo.mlqbase);
    }

    // A bonus stops at the net pay of two groupings or, with no earnings in them, at the loan's balance.
    void ctl_bonifica(double loan_balance) {
        const Text<20> earnings = leervsv(ctx, "PXW62:AgrupaDev");
        const Text<20> deductions = leervsv(ctx, "PXW62:AgrupaDed");
        if (earnings.blank() || deductions.blank()) return;

        double earned = 0;
        double deducted = 0;
        for (const PeriodMovement& movement : period_movements(ctx)) {
            if (movement.estado == "1") continue;
            if (vosk::in_grouping(ctx, earnings, movement.concepto)) earned += movement.valor;
            if (vosk::in_grouping(ctx, deductions, movement.concepto)) deducted += movement.valor;
        }
        cap_at(earned > 0 ? std::max(0.0, earned - deducted) : loan_balance);
    }

    const Text<12>& number_ = glo.tbw.n_prestamo;  // of the loan, account or aid
};

}  // namespace

void control_balance(const Routine& policy) { BalanceControl{policy}.run(); }

std::vector<PeriodMovement> period_movements(Context& ctx) {
    const Globals& glo = ctx.glo;
    std::vector<PeriodMovement> movements;
    if (const auto* stored = vosk::run_movements(ctx, ctx.emp.empleado)) {
        for (const vosk::StoredMovement& row : *stored)
            movements.push_back({row.concepto, row.cpto_asoc, row.estado, row.valor});
        return movements;
    }
    for (const auto& [code, associated, state, value] : ctx.db.query<Code<4>, Code<4>, Text<1>, double>(
             "SELECT CONCEPTO, CPTO_ASOC, ESTADO, VALOR FROM MLQ WHERE EMPLEADO = ? AND ANO = ? AND MES = ?"
             " AND PERIODO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? ORDER BY CNSMLQ",
             ctx.emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom)) {
        movements.push_back({code, associated, state, value});
    }
    return movements;
}

}  // namespace kavro::novelty::reported

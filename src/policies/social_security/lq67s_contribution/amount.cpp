// From the bases to the amount. It runs once, or once for each month of a base that is split, and its results add up.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/storing.hpp"

namespace kavro::social_security {
namespace {

// A fund's rates count only when both its accounts have one.
bool has_both_accounts(const Rates& rates) { return rates.solidarity > 0 && rates.subsistence > 0; }

double round_half_down(double amount, double step) { return round_to(amount - 0.000001, step); }

struct Amount : Step {
    void review() const {
        valida_tope();
        const std::optional<double> capped_salary = vertopemax(*this);
        if (keys.text<4>("FactPresD25M").is("S")) {
            w_base_t = reduced(w_base_t);
            w_bas_liq = reduced(w_bas_liq);
        }

        const std::optional<Rates> found = find_rates(*this, capped_salary);
        if (!found && keys.text<1>("VerDevol") != "S") {
            trace("No liquidado por Factor de Tabla de Impuestos ", tbc.tabla, " no encontrado ");
            return;
        }
        const Rates rates = found.value_or(Rates{});

        baseaplicar();
        const double rise = controlminimo(*this);
        const FundAccounts accounts = sheet.mnjfndcuenta.is("S") ? price_by_account(rates) : price(rates, rise);
        trace(" w_Base_T$ ", w_base_t, " w_Bas_Liq$ ", w_bas_liq, " Porcentaje ", rates.total, " Valor ",
              glo.w_vlr_liq);

        glo.mlqbase += w_bas_liq;
        glo.mlqpro_base = rates.total;
        versiaplicasubsitencia(*this, rates);
        hand_to_writer(rates, accounts);
        rutina_talora(*this);
    }

    // Takes the second copy of the other base off again.
    void valida_tope() const {
        if (sheet.otrabase > 0 && !keys.text<5>("AdicSal").is("RSV", "CF")) add_to_bases(-sheet.otrabase);
    }

    // BaseIgPorc has the rate applied to the total base: all of it, or less a fixed amount.
    void baseaplicar() const {
        const auto baseigporc = keys.text<2>("BaseIgPorc");
        if (baseigporc.is("S")) w_bas_liq = w_base_t;
        if (baseigporc.is("BO")) {
            w_bas_liq = std::max(w_base_t - positive_or(keys.number("BaseFijaRst") / 100, 13'000), 0.0);
        }
    }

    FundAccounts price_by_account(const Rates& rates) const {
        const FundAccounts accounts = fndcuenta(*this, rates, w_bas_liq);
        add_contribution(glo, accounts.total());
        return accounts;
    }

    // The month's contribution is rounded before what was paid is set against it, but only by these two codes.
    FundAccounts price(const Rates& rates, double rise) const {
        const double carried = glo.w_vlr_liq;
        const double amount = rates.on(w_bas_liq);
        add_contribution(glo, tbc.redondeo.is("C", "U") ? vosk::round_by_code(amount, tbc.redondeo) : amount);
        const FundAccounts accounts = split_result(rates);
        reparteminimo(*this, rates, rise, carried);
        return accounts;
    }

    FundAccounts split_result(const Rates& rates) const {
        if (!has_both_accounts(rates)) return {};
        const double solidarity =
            round_to(glo.w_vlr_liq * rates.solidarity / (rates.solidarity + rates.subsistence), 1);
        return {solidarity, glo.w_vlr_liq - solidarity};
    }

    // The movement writer takes these from the current novelty row.
    void hand_to_writer(const Rates& rates, const FundAccounts& accounts) const {
        tbn.porcentaje = rates.total;
        tbn.porc_f_solidaridad = has_both_accounts(rates) ? rates.solidarity : 0;
        tbn.porc_f_subsistencia = has_both_accounts(rates) ? rates.subsistence : 0;
        tbn.valor_f_solidaridad = accounts.solidarity;
        tbn.valor_f_subsistencia = accounts.subsistence;
    }
};

}  // namespace

void revisa_tope_aporte(const Step& step) { Amount{step}.review(); }

// As on the contribution return, the base goes to the nearest thousand, unless the concept rounds to units.
FundAccounts fndcuenta(const Step& step, const Rates& rates, double base) {
    if (!has_both_accounts(rates)) return {};
    const auto& rounding = step.tbc.redondeo;
    const double fund_base = round_half_down(base, rounding.is("U") ? 1 : 1'000);
    const double unit = step.sheet.mnjfndcuenta != "S" && rounding.is("C") ? 100 : 1;
    step.trace(" LOC:BASE ", fund_base, " Solidaridad ", rates.solidarity, " Subsistencia ", rates.subsistence);
    return {round_half_down(fund_base * rates.solidarity / 100, unit),
            round_half_down(fund_base * rates.subsistence / 100, unit)};
}

}  // namespace kavro::social_security

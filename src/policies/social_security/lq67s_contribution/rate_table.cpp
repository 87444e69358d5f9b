// Where the rate comes from: the affiliation itself, or a range table in legal minimum wages.

#include <cmath>

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"

namespace kavro::social_security {
namespace {

struct RateTable : Step {
    // The last word goes to the seniority table, then the special pension table, then the key TABLASS.
    void choose() const {
        if (const auto tablass = keys.text<10>("TABLASS"); !tablass.blank()) {
            const auto tablapenesp = keys.text<12>("TablaPenEsp");
            tbc.tabla = !tablapenesp.blank() && has_special_pension() ? tablapenesp.view() : tablass.view();
        }
        verantig();
    }

    // The worker variable VarEmp marks the special pension regime with this one value.
    bool has_special_pension() const {
        const auto varemp = keys.text<12>("VarEmp");
        return !varemp.blank() && number_text(vosk::leervrbtrb(ctx, whole(varemp.number()))) == "2.67";
    }

    // Those hired from a day on have a table of their own.
    void verantig() const {
        const auto tbl_adic = keys.text<2>("Tbl_Adic");
        if (tbl_adic.blank()) return;
        const Day flimite{keys.whole("Flimite")};
        if (!flimite || emp.f_antiguedad < flimite) return;
        tbc.tabla = tbl_adic;
        trace_always("Fecha de Antiguedad posterior a: ", date_text(flimite, '/'), " Tbl_Adic = ", tbl_adic,
                     " Tbc:Concepto = ", tbc.concepto);
    }

    // With BaseSalin an integral salary finds its rate by its full amount. An affiliation's rate needs no finding, and
    // there the total base stays grossed up.
    std::optional<Rates> find(std::optional<double> salary) const {
        const bool by_full_amount = keys.text<4>("BaseSalin").is("S") && has_integral_salary(ctx);
        const double base = by_full_amount ? grossed_up(w_base_t, sheet.vlr_1) : w_base_t;
        if (!sheet.affiliation.sertipo.is("R", "C")) return por_tablaimpuestos(salary.value_or(base));
        w_base_t = base;
        return por_eseaporte();
    }

    // Occupational risk and the family fund carry their own rate.
    std::optional<Rates> por_eseaporte() const {
        if (sheet.affiliation.aporte <= 0) return std::nullopt;
        return Rates{.total = rate_in_percent(sheet.affiliation.aporte, sheet.vlr_2)};
    }

    // The rates of the range that holds an amount.
    std::optional<Rates> por_tablaimpuestos(double amount) const {
        otratabla();
        const bool other_currency = nom.otramnd == 1;
        const double minimum_wage = other_currency ? in_payment_currency(*this, vsy.sal_min_lega) : vsy.sal_min_lega;
        double basetabla = in_minimum_wages(amount, minimum_wage);

        // Ranges are written in hundredths ("up to 16", "from 16.01"), so a base between two is lifted to the upper.
        constexpr double hundredth = 0.01;
        const double fraction = round_to(basetabla - std::trunc(basetabla), 1e-10);
        if (!other_currency && fraction > 0 && fraction < hundredth) basetabla += hundredth;

        trace(" Tabla ", tbc.tabla, " Salario Minimo ", minimum_wage, " basetabla$ ", basetabla);
        return table_rates(ctx, basetabla, sheet.vlr_2);
    }

    // Pensioners have a table of their own.
    void otratabla() const {
        const auto tablafndpen = keys.text<12>("TablaFndPen");
        if (tablafndpen.blank()) return;
        const TcotRow* type = find_row(all_rows<TcotRow>(ctx),
                                       [&](const TcotRow& row) { return row.tipo_cotizante == emp.tipo_cotizante; });
        if (type == nullptr) {
            trace(" No se encontro en TCOT el Tipo de Cotizante ", emp.tipo_cotizante);
        } else if (type->pensionado == "1") {
            tbc.tabla = tablafndpen;
        }
    }
};

}  // namespace

void choose_rate_table(const Step& step) { RateTable{step}.choose(); }

std::optional<Rates> find_rates(const Step& step, std::optional<double> salary) { return RateTable{step}.find(salary); }

double in_payment_currency(const Step& step, double amount) {
    if (step.keys.whole("TopeOtraMoneda") == 0) return amount;
    const auto from = step.keys.text<4>("TopeMND_PATRON");
    const auto to = step.keys.text<4>("TopeMND_PAGO");
    return from.blank() || to.blank() ? amount : vosk::o_multiplemnd(step.ctx, amount, from, to, step.tbc.redondeo);
}

}  // namespace kavro::social_security

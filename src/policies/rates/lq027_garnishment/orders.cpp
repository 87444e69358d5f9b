// The reported orders, and the earnings that each applies to.

#include <utility>

#include "policies/common/alias_totals.hpp"
#include "policies/rates/lq027_garnishment/garnishment.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "vosk/novelties.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::rates {

// Turns the reported rows into movements, one for each order, after finding the order and the
// earnings it applies to. With at most one reported row, single_order() leaves the amount to the
// last store() here. With more, one_of_several_orders() stores each order at once and sets the
// totals to 0, so that the last store() does nothing. Both paths get the order from tomarebe() and
// pass it to liquidarebe(), which works on glo.w_vlr_liq. What store() adds to ctx.garnished is
// what a later tomarebe() reads as already taken.
void Garnishment::run() {
    const int reported_rows = vosk::o_novrep(ctx);
    if (glo.w_vlr_p > 0) {
        glo.w_vlr_liq = glo.w_vlr_p;
        glo.w_hrs_liq = glo.w_hrs_p;
    }
    if (glo.w_vlr > 0) buscaragrcpt(reported_rows);
    trace(" Valor Liquidado al Final ", glo.w_vlr_liq);
    store();
}

void Garnishment::buscaragrcpt(int reported_rows) {
    if (!passes_conditioner()) return;
    trace(" w_Rep# ", reported_rows);
    const NoveltyRows rows = novelty_rows(ctx);
    if (reported_rows > 1) {
        trace(" --Mas de Un Embargo definido ", rows.front().n_prestamo);
        const auto same_order = [](const auto& one, const auto& other) { return one.n_prestamo == other.n_prestamo; };
        for_each_run(rows, same_order, [this](NoveltyRows order) { one_of_several_orders(order); });
    } else if (const NoveltyRow* row = find_row(rows, [](const NoveltyRow& each) { return each.is_reported(); })) {
        single_order(*row);
    }
}

// The movement of a single order does not carry its number.
void Garnishment::single_order(const NoveltyRow& row) {
    tbn = row;
    trace(" *--Un Solo Embargo definido TBN:Horas ", row.horas, " TBN:Valor ", row.valor);
    glo.w_vlr_liq = row.valor;
    glo.w_hrs_liq = row.horas;
    liquidarebe(tomarebe(row));
}

// The rows' values add up, while their hours replace each other: 10 hours with 100, then 20 hours
// with 50, leave 20 hours and 150. A row with an operacion is passed over.
void Garnishment::one_of_several_orders(NoveltyRows rows) {
    glo.tbw.n_prestamo = rows.front().n_prestamo;
    glo.w_vlr_liq = glo.w_hrs_liq = 0;
    Order order;
    for (const NoveltyRow& row : rows) {
        if (!row.operacion.blank()) continue;
        // Even an empty row is looked up, so that every wrong order number is reported.
        trace(" Buscar Embargo ", glo.tbw.n_prestamo);
        order = tomarebe(row);
        if (row.horas <= 0 && row.valor <= 0) continue;
        tbn = row;
        glo.w_hrs_liq = row.horas;
        glo.w_vlr_liq += row.valor;
    }
    // The reset below has left glo.w_vlr at 0 after the previous order, so each order sets it
    // again from its own sum.
    glo.w_vlr = glo.w_vlr_liq;
    if (glo.w_vlr_liq > 0 || glo.w_hrs_liq > 0) {
        trace(" Liquidar Embargo ", glo.tbw.n_prestamo);
        liquidarebe(order);
        trace(" Valor Liquidado ", glo.w_vlr_liq, " Embargo ", glo.tbw.n_prestamo);
        store();
    }
    // Without this the last store() in run() would store the final order's amount a second time.
    glo.w_vlr = glo.w_vlr_p = glo.w_hrs_p = glo.w_vlr_liq = glo.w_hrs_liq = 0;
}

// The order that a novelty row names. One that is missing or somebody else's has no base and no maximum.
Garnishment::Order Garnishment::tomarebe(const NoveltyRow& row) const {
    trace(" --TomarEBE EMP:Empleado ", emp.empleado, " TBN:N_Prestamo ", row.n_prestamo, " TBN:Concepto ",
          row.concepto);
    if (row.n_prestamo.blank()) return {};

    const auto found = order_named(row);
    // An order of another employee keeps its row, which the message prints and the caller
    // receives; only base, maximum and taken stay at 0.
    Order order{.ebe = found.value_or(EbeRow{})};
    const EbeRow& ebe = order.ebe;
    if (!found || !ebe.empleado.is(emp.empleado)) {
        trace_always("Embargo ", ebe.embargo, " del Empleado ", emp.empleado,
                     found ? " No corresponde al EMPLEADO " : " No Existe ", ebe.empleado, " TBN:N_Prestamo ",
                     row.n_prestamo, " TBN:Concepto ", row.concepto);
        return order;
    }

    trace(" EBE:Sld_Mxm ", ebe.sld_mxm, " EBE:Agr_Dvg ", ebe.agr_dvg);
    const Text<4> grouping = ebe.agr_dvg.blank() ? keys.grouping("Agrup_Cpt_BA") : ebe.agr_dvg;
    // With any other forma_d the base starts at 0, and only PerAnt "S" below can raise it.
    if (ebe.forma_d.is("D")) order.base = ebeporcetdev(grouping);
    if (keys.text<1>("PerAnt").is("S")) {
        trace("Salario ", glo.w_sala_act, " Base Anterior ", order.base);
        order.base += glo.w_sala_act;
    }
    trace(" Base total ", order.base, " de la Agrupacion ", grouping);
    if (ebe.sld_mxm > 0) {
        order.maximum = ebe.sld_mxm;
        // Holds only what store() has added so far, so an order must be stored before it is looked
        // up again.
        order.taken = ctx.garnished[ebe.cnsebe];
        trace(" Maximo Deducible ", order.maximum, " segun EBE:Sld_Mxm ", ebe.sld_mxm, " Ya deducido ", order.taken);
    }
    return order;
}

namespace {

// A novelty names an order by its consecutive key.
struct OrderNumber {
    using Key = int;
    static constexpr std::string_view column = "CNSEBE";
    static Key key(std::string_view named) { return whole(to_number(named)); }
    static Key key_of(const EbeRow& order) { return order.cnsebe; }
    static std::string text_of(Key key) { return std::to_string(key); }
};

}  // namespace

// Most often one of the employee's own orders; a number that is not is looked for in all of them, with his block,
// since the message names the order and whose it is.
std::optional<EbeRow> Garnishment::order_named(const NoveltyRow& row) const {
    if (!in_use<EbeRow>(ctx)) return std::nullopt;
    const int number = OrderNumber::key(row.n_prestamo.view());
    if (const EbeRow* own = find_row(rows_of<EbeRow>(ctx), [&](const EbeRow& ebe) { return ebe.cnsebe == number; })) {
        return *own;
    }
    const auto named = named_in_block<EbeRow, OrderNumber>(ctx, emp.empleado.stored(), number);
    // A known answer is final even without a row: the number does not exist. The table is queried
    // only when the block cannot tell.
    if (named.known) return named.row == nullptr ? std::nullopt : std::optional<EbeRow>{*named.row};
    return db.first<EbeRow>("WHERE CNSEBE = ?", number);
}

// The base of an order that is a percentage of earnings.
double Garnishment::ebeporcetdev(std::string_view grouping) const {
    // Basico "S" gives the current salary whatever the grouping holds. "A" adds what was paid
    // earlier in the month, but only if the period starts after f_i: 800 now and 700 before make
    // 1500. Any other value gives the period's 800.
    const auto basico = keys.text<1>("Basico");
    const double current = in_period(grouping);
    trace("Base Actual ", current, " de la Agrupacion ", grouping, " Basico ", basico);
    if (basico.is("S")) return glo.w_sala_act;
    if (!basico.is("A") || glo.f_i >= glo.f_inicial) return current;

    const double earlier = earlier_in_month(grouping);
    trace(" Base Anterior AgrupCPT ", grouping, " ", earlier, " del ", glo.f_i, " al ", glo.f_f);
    trace(" + Base Anterior Agrup_CPT ", current + earlier);
    return current + earlier;
}

double Garnishment::in_period(std::string_view grouping) const {
    if (is_blank(grouping)) return 0;
    return vosk::o_baselq(ctx, grouping) + baselqalias(ctx, trace, grouping);
}

double Garnishment::earlier_in_month(std::string_view grouping) const {
    return vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f) + salproalias(ctx, trace, grouping, glo.f_inicial);
}

void Garnishment::store() {
    // Both marks are taken and cleared before the early return, so an amount of 0 cannot leave its
    // refund concept or order number to the next order.
    const Text<4> refund = std::exchange(refund_concept_, Text<4>{});
    const int order = std::exchange(order_, 0);
    if (glo.w_vlr_liq <= 0) return;
    if (refund.blank()) {
        const std::size_t stored_before = vosk::pass_movements(ctx).size();
        mvtliq();
        const auto stored = vosk::pass_movements(ctx);
        // mvtliq() may add no movement, and back() would then be an earlier one, or nothing at
        // all. The total takes the value as stored, not glo.w_vlr_liq.
        if (order != 0 && stored.size() > stored_before) {
            ctx.garnished[order] += stored.back().valor;
        }
        return;
    }

    // Needs a name: a temporary would be destroyed before mvtliq() runs. A refund is not added to
    // ctx.garnished.
    const OtherConcept paid_back{ctx, refund, earning};
    mvtliq();
    month_settled_ = true;
}

// The marks for refunds and orders start afresh with each call, while ctx.garnished outlives the
// object.
void lq027(Context& ctx) { Garnishment{ctx}.run(); }

}  // namespace kavro::rates

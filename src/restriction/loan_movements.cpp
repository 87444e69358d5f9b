#include "restriction/loan_movements.hpp"

#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/loans.hpp"
#include "vosk/storing.hpp"

namespace kavro::restriction {

namespace {

// A novelty names a loan by its number.
struct LoanNumber {
    using Key = std::string;
    static constexpr std::string_view column = "N_PRESTAMO";
    static Key key(std::string_view named) { return Key{decltype(MspRow::n_prestamo){named}.stored()}; }
    static Key key_of(const MspRow& loan) { return Key{loan.n_prestamo.stored()}; }
    static const std::string& text_of(const Key& key) { return key; }
};

}  // namespace

// Most loans are the employee's own, read with his rows; another's, or one that does not exist, that his novelty
// names is looked up with his block. A loan number is unique, so a row that holds exactly that number is the loan.
std::optional<MspRow> current_loan(Context& ctx) {
    const auto& loan = ctx.glo.tbw.n_prestamo;
    const MspRow* own =
        find_row(rows_of<MspRow>(ctx), [&](const MspRow& row) { return row.n_prestamo.stored() == loan.stored(); });
    if (own != nullptr) return *own;
    if (!in_use<MspRow>(ctx)) return std::nullopt;
    const auto named =
        named_in_block<MspRow, LoanNumber>(ctx, ctx.emp.empleado.stored(), LoanNumber::key(loan.stored()));
    if (named.known) return named.row == nullptr ? std::nullopt : std::optional<MspRow>{*named.row};
    return ctx.db.first<MspRow>("WHERE N_PRESTAMO = ?", loan);
}

std::optional<Loan> current_loan_with_class(Context& ctx) {
    const std::optional<MspRow> loan = current_loan(ctx);
    if (!loan) return std::nullopt;
    const CmpRow* loan_class =
        find_row(all_rows<CmpRow>(ctx), [&](const CmpRow& row) { return row.clase_pre == loan->clase_pre; });
    if (loan_class == nullptr) return std::nullopt;
    return Loan{*loan, *loan_class};
}

LoanMovements restarotrded(Context& ctx, std::string_view concept_code) {
    const Globals& glo = ctx.glo;
    LoanMovements found;
    if (const auto* stored = vosk::run_movements(ctx, ctx.emp.empleado)) {
        for (const vosk::StoredMovement& movement : *stored) {
            if (movement.concepto != concept_code || movement.n_prestamo != glo.tbw.n_prestamo) continue;
            found.sum += movement.valor;
            found.last = movement.valor;
        }
        return found;
    }
    for (const auto& [value] :
         ctx.db.query<double>("SELECT VALOR FROM MLQ WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND "
                              "TIPO_NOM = ? AND CLASE_NOM = ?"
                              " AND CONCEPTO = ? AND TEXT_OF(N_PRESTAMO) = TEXT_OF(?) ORDER BY CNSMLQ",
                              ctx.emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom, concept_code,
                              glo.tbw.n_prestamo)) {
        found.sum += value;
        found.last = value;
    }
    return found;
}

}  // namespace kavro::restriction

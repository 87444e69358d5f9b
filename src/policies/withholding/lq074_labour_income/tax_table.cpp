// The rate of procedure 1.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

namespace kavro::withholding {

// The row of a table in UVT that holds a base in pesos; null when none does.
const TimRow* Withholding::range_of(std::string_view table_class, double pesos) const {
    if (pesos <= 0 || uvt <= 0) return nullptr;
    return vosk::o_tabimp(ctx, table_class, pesos / uvt);
}

// The effective rate of a base, in percent. A row has a marginal rate, the UVT from which it applies and the UVT of tax
// up to there.
std::optional<double> Withholding::convertirauvt(double pesos) {
    const Text<2> table_class = ctx.prf.clase_timp.blank() ? ctx.prfclase_timp.view() : ctx.prf.clase_timp.view();
    const TimRow* row = range_of(table_class, pesos);
    if (row == nullptr) return std::nullopt;

    const double in_uvt = pesos / uvt;
    marginal_rate = row->var_imp_01 / 100;
    const double tax = (in_uvt - row->var_imp_02) * marginal_rate + row->var_imp_03;
    trace(" wBaseT$ ", in_uvt, " LOC:TASAMARG ", marginal_rate, " Impuesto$ ", tax);
    return tax / in_uvt * 100;
}

// The rate stored with the period's first movement of another concept, when the keys ask for it.
std::optional<double> Withholding::porcpto() const {
    if (!keys.text<4>("TipPorc").is("C")) return std::nullopt;
    const Text<4> other = keys.text<4>("CptoPorc");
    if (other.blank()) return std::nullopt;
    if (const auto* stored = vosk::run_movements(ctx, emp.empleado)) {
        const auto* first = find_row(*stored, [&](const vosk::StoredMovement& row) { return row.concepto == other; });
        const double rate = first != nullptr ? first->por_base : 0;
        return rate > 0 ? std::optional{rate} : std::nullopt;
    }
    const auto rate = db.value<double>(
        "SELECT POR_BASE FROM MLQ WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND TIPO_NOM = ? "
        "AND CLASE_NOM = ? AND CONCEPTO = ? ORDER BY CNSMLQ",
        emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom, other);
    return rate > 0 ? std::optional{rate} : std::nullopt;
}

}  // namespace kavro::withholding

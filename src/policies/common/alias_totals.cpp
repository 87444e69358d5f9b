/*
 * Adds up a grouping's total under the employee code of each row in ctx.qalias whose liquida is
 * not 0. One total reads movements, so it moves the context to each alias's period in turn; the
 * other reads a span of dates and needs no move.
 */
#include "policies/common/alias_totals.hpp"

#include "shared/guards.hpp"
#include "vosk/totals.hpp"

namespace kavro {

double baselqalias(Context& ctx, Tracer trace, std::string_view grouping, vosk::Total mode) {
    double sum = 0;
    for (const AliasRow& alias : ctx.qalias) {
        if (alias.liquida == 0) continue;
        // The guard lasts for one pass of the loop, so one alias's period does not carry over to
        // the next.
        const MovedPeriod moved{ctx, PeriodKey{alias.tipo, alias.clase, alias.ano, alias.mes, alias.periodo}};
        const double part = vosk::o_baselq(ctx, grouping, alias.empleado, mode);
        sum += part;
        trace(" ALIAS ", alias.empleado, " Periodo ", alias.ano, alias.mes, alias.periodo, " Agrupacion ", grouping,
              " WBaseLqAl$ ", part, " WBaseLqAlias$ ", sum);
    }
    return sum;
}

double salproalias(Context& ctx, Tracer trace, std::string_view grouping, Day to, vosk::Total mode) {
    return salproalias(ctx, trace, grouping, Span{ctx.glo.f_i, to}, mode);
}

double salproalias(Context& ctx, Tracer trace, std::string_view grouping, Span dates, vosk::Total mode) {
    double sum = 0;
    for (const AliasRow& alias : ctx.qalias) {
        // The test is against glo.f_i and not dates.from, so an alias period starting on or before
        // glo.f_i is left out whatever dates are asked for.
        if (alias.liquida == 0 || alias.f_inicial <= ctx.glo.f_i) continue;
        const double part = vosk::o_salpro(ctx, grouping, alias.empleado, dates.from, dates.to, mode);
        sum += part;
        trace(" ALIAS ", alias.empleado, " del ", dates.from, " al ", dates.to, " Agrupacion ", grouping, " WSalproA$ ",
              part, " WSalproAlias$ ", sum);
    }
    return sum;
}

}  // namespace kavro

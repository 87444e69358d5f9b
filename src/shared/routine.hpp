#pragma once

#include "shared/context.hpp"
#include "shared/dialogs.hpp"
#include "shared/guards.hpp"
#include "shared/keys.hpp"

namespace kavro {

// The base of a policy, a restriction or a step of the run: it brings the shared state into scope under the names that
// the rules use. It is a handful of references, made for one call. A part of a larger routine copies its owner's.
class Routine {
public:
    explicit Routine(Context& context) : ctx{context} {}
    Routine(Context& context, Tracer callers) : ctx{context}, trace{callers} {}

    Context& ctx;
    Database& db = ctx.db;
    Globals& glo = ctx.glo;

    ConceptRow& tbc = ctx.tbc;
    NoveltyRow& tbn = ctx.tbn;
    EmpRow& emp = ctx.emp;
    HslRow& hsl = ctx.hsl;
    AseRow& ase = ctx.ase;
    TnmRow& tnm = ctx.tnm;
    CnmRow& cnm = ctx.cnm;
    CprRow& cpr = ctx.cpr;
    NomRow& nom = ctx.nom;
    VsyRow& vsy = ctx.vsy;

    Keys keys{ctx};
    Tracer trace{ctx.trace};  // off until its owner reads its switch

    bool tracing() const { return trace.on(); }

    template <class... Values>
    void trace_always(const Values&... values) const {
        trace.always(values...);
    }
};

}  // namespace kavro

// The policies and the restriction procedures, each exported under its code.

#include "frame/library.hpp"
#include "restriction/restriction.hpp"

#define KAVRO_EXPORT(NAME, procedure) \
    extern "C" KAVRO_API void NAME() { kavro::frame::Library::instance().call(#NAME, procedure); }

#define KAVRO_POLICY(CODE, family, function) \
    namespace kavro::family {                \
    void function(Context& ctx);             \
    }                                        \
    KAVRO_EXPORT(CODE, kavro::family::function)
#include "policies/policy_list.inc"

#define KAVRO_RESTRICTION(CODE, ...) \
    KAVRO_EXPORT(CODE, [](kavro::Context& ctx) { kavro::restriction::run_procedure(ctx, #CODE); })
#include "restriction/restriction_list.inc"

KAVRO_EXPORT(PROPORC, kavro::restriction::proporc)
KAVRO_EXPORT(VLR_NETO, kavro::restriction::vlr_neto)
KAVRO_EXPORT(TOTAL, kavro::restriction::total)

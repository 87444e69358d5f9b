// The policies and the restriction procedures, each exported under its code. The run calls them itself, through its
// dispatcher, for the concept that it is liquidating; a host that calls one is refused, and nothing is stored.

#include "frame/library.hpp"

#define KAVRO_EXPORT(NAME) \
    extern "C" KAVRO_API void NAME() { kavro::frame::Library::instance().call(#NAME); }

#define KAVRO_POLICY(CODE, ...) KAVRO_EXPORT(CODE)
#include "policies/policy_list.inc"

#define KAVRO_RESTRICTION(CODE, ...) KAVRO_EXPORT(CODE)
#include "restriction/restriction_list.inc"

KAVRO_EXPORT(PROPORC)
KAVRO_EXPORT(VLR_NETO)
KAVRO_EXPORT(TOTAL)

// The policies and the restriction procedures, each exported under its code.

#include "frame/library.hpp"

#define KAVRO_POLICY(CODE, family, function) \
    namespace kavro::family {                \
    void function(Context& ctx);             \
    }                                        \
    extern "C" KAVRO_API void CODE() { kavro::frame::Library::instance().call(#CODE, kavro::family::function); }
#include "policies/policy_list.inc"

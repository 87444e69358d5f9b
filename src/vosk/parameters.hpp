// Legal values, numbered variables, conditioners and look-up tables. The system parameters (leervsv) and the
// per-concept keys (varcptgen) are in shared/keys.hpp.
#pragma once

#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// A yearly legal value ("UVT", "SUBTRANSP", "SALARIOS"); 0 when the year lacks it.
double leeresso_p(Context& ctx, int year, std::string_view code);
double leeresso_p(Context& ctx, std::string_view year, std::string_view code);

// System variable n (1 to 6), truncated; 0 for any other n.
int leervrbsys(Context& ctx, int n);

// Variable n (1 to 10) of the current calendar period, truncated; 0 for any other n.
int leervrbprd(Context& ctx, int n);

// Worker variable n of the employee; 0 for an n out of range.
double leervrbtrb(Context& ctx, int n);

// Conditioner n (1 to 10) of the current calendar period; blank for any other n.
std::string_view leercndprd(Context& ctx, int n);

// Whether period conditioner n holds: n is 0 (no conditioner), or the period has it set.
bool o_conper(Context& ctx, int n);

// An employee's named variable (EMV), as text; blank when there is none.
std::string_view o_varemp(Context& ctx, std::string_view employee, std::string_view name);
std::string_view o_varemp(Context& ctx, std::string_view name);

// A field of a general table (TGE), as text; blank when there is none.
std::string_view vertge(Context& ctx, std::string_view table, std::string_view code, std::string_view field);

// Whether an identity document is on a restriction list (LST).
bool o_listarst(Context& ctx, std::string_view list, std::string_view document);

// Whether the organisational structure (TRC) defines an index of that name.
bool verdtr(Context& ctx, std::string_view index);

// What the structure tables say about one value of an organisational field.
struct StructureData {
    bool from_dts = false;         // found in DTS; otherwise it comes from DTX, or is empty
    std::string_view descripcion;  // description of the value
    std::string_view ind_ciudad;   // city indicator
};

// Looks a code up under an index ("Oficio", "Ccosto", in any case): in DTS, else in DTX.
StructureData o_traedst_dtx(Context& ctx, std::string_view code, std::string_view index);

// The first row of a range table, by lower limit, whose limits hold the value (both included); null when none does.
const TimRow* o_tabimp(Context& ctx, std::string_view table_class, double value);

}  // namespace kavro::vosk

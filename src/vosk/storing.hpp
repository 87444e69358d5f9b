// The movement writer, and the other things that VOSK writes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// Stores a movement of the concept row from the result registers, rounded by the concept's code, and leaves the
// registers as they were. Zero and negative values are stored; a blank concept code stores nothing.
void o_mvtliq(Context& ctx);

// The same writer under its other name. A policy with a direct writer of its own builds on the parts below.
void o_grabmvto(Context& ctx);

// What a blank rounding code means: nothing to o_mvtliq, whole units to the direct writers and several policies.
enum class BlankCode { unrounded, units };

// Rounds by a code in any case: "S", "N", "U" units; "D" tens; "C" hundreds; "M" thousands; "T" hundredths; "P"
// hundredths, then the whole part; "+" hundredths, then up to the next unit. Any other code leaves the value alone.
double round_by_code(double value, std::string_view code, BlankCode blank = BlankCode::unrounded);

// A movement with what every writer gives it: period, currency and rate, user, the employee's name, bank and
// organisational fields, the concept row's code, type, priority and ACUMULA, and the hours and unrounded value of the
// registers. Nothing comes from the novelty row; quantity, date, loan and bases are empty, and it is not pending.
MlqRow basic_movement_row(Context& ctx);

// The whole row that o_mvtliq stores, its value still unrounded.
MlqRow movement_row(Context& ctx);

// The last steps of every writer: fails the run unless value and hours are finite, inserts the row and, unless it is
// pending, adds it to glo.qmlq, the totals and glo.w_t_dev (callers never do). A blank concept code stores nothing.
void store_movement(Context& ctx, const MlqRow& row);

// Starts a pass of the route for the employee and the period, with no movements so far.
void begin_pass(Context& ctx);

// What is kept in memory of a stored movement.
struct PassMovement {
    Text<4> concepto;       // concept
    Text<1> tipo_c;         // "1" earning, "2" deduction
    double horas = 0;       // hours
    double valor = 0;       // value, as stored
    double cantidad = 0;    // quantity
    std::size_t place = 0;  // of its concept in the run's queue of concepts, from 1; 0 when the queue lacks it
};

// The movements of this pass in the order stored, pending ones left out. Storing another invalidates the span.
std::span<const PassMovement> pass_movements(Context& ctx);

// Whether the pass under way is that of this employee and of the period as it now stands.
bool is_current_pass(Context& ctx, std::string_view employee);

// A movement that this run stored, as the routines that look back at the period's movements read it.
struct StoredMovement {
    Text<4> concepto;     // concept
    Text<12> n_prestamo;  // loan
    Text<4> cpto_asoc;    // associated concept
    Text<20> ccosto;      // cost centre
    Text<1> estado;       // "1": pending
    double horas = 0;     // hours
    double valor = 0;     // value, as stored
    double base = 0;
    double por_base = 0;

    bool pending() const { return estado == "1"; }
};

// An employee's movements in the period and payroll of glo, pending ones too, in the order stored, when MLQ holds
// no others for them: then they need not be read back. Null when it may, and only MLQ can tell.
const std::vector<StoredMovement>* run_movements(Context& ctx, std::string_view employee);

// What the run knows of MLQ follows what it deletes there. After it deletes an employee's movements of glo's
// period: all of them, or only some (those outside an agreement).
enum class Cleared { all, some };
void movements_cleared(Context& ctx, std::string_view employee, Cleared cleared);

// After it deletes those of many employees at once: from then on only MLQ knows what it holds.
void forget_run_movements(Context& ctx);

// The queue that the cycle is going through had no movement in its period when the cycle began, once it had
// cleared what earlier runs left.
void no_earlier_movements(Context& ctx);

// An employee's turn in that queue ends: what was stored during it is no longer kept, and MLQ answers for it.
void end_of_turn(Context& ctx);

// Records a message about the employee for the payroll user (MGL).
void o_creamg(Context& ctx, std::string_view text);

// Advances and returns the consecutive number of a module (CNS), from 1.
int ogencns(Context& ctx, std::string_view module_code);

// A value as an SQL literal, for a trace line or an error text only: statements bind their values.
std::string fnsqlfmt(std::string_view text);
std::string fnsqlfmt(double number);
std::string fnsqlfmt(Day day);

}  // namespace kavro::vosk

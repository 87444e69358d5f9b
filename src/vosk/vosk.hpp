// VOSK, the helper library: parameters, totals, day counts, the vacation loader and the movement writer.
//
// "The employee" is the current EMP row. "The period" is glo.tipo_nom, clase_nom, ano, mes and prd as they stand at the
// call. A span includes both ends, and one that ends before it starts is empty. A returned pointer, view or span of
// configuration lasts for the run, and one of an employee's rows until the next employee. See docs/vosk.md.
#pragma once

#include "vosk/averages.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/novelties.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"
#include "vosk/vacations.hpp"

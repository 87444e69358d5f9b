// What every test is compiled against before its own includes: the test framework and the routines' frame.
#pragma once

#include <gmock/gmock.h>

#include "shared/routine.hpp"

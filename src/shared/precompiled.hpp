// What every layer's sources are compiled against before their own includes: the standard library and the runtime's
// basics, nothing of the payroll. The build compiles this header once; a change to it, or to a header that it names,
// rebuilds the precompiled header and everything compiled against it.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "runtime/day.hpp"
#include "runtime/failure.hpp"
#include "runtime/number.hpp"
#include "runtime/pictures.hpp"
#include "runtime/text.hpp"

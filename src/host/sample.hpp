#pragma once

namespace kavro {

// The SQL of samples/, as one script.
extern const char* const sample_company;

}  // namespace kavro

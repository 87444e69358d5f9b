#pragma once

#include <string>

#include "proxy.h"

namespace kavro::bench {

// A server put at a distance: the tests' delaying proxy stands between the bench and the server, and holds each chunk
// of bytes for the delay on its way, either way, so that a round trip pays it twice.
class Distance {
public:
    // The server at a libpq address or an ODBC connection string, which names its host and port.
    Distance(const std::string& location, const std::string& delay_ms);
    Distance(const Distance&) = delete;
    Distance& operator=(const Distance&) = delete;
    ~Distance();

    // The same server, through the proxy.
    const std::string& location() const { return location_; }

private:
    Proxy proxy_{};
    std::string location_;
};

}  // namespace kavro::bench

#pragma once

#include <string>

#include "proxy.h"

namespace kavro::bench {

// A server's location, a libpq address or an ODBC connection string, taken apart: where it names its server, and the
// same location with the port of loopback that it is to go to in its place.
struct ServerLocation {
    std::string host;
    std::string port;
    std::string before_port;
    std::string after_port;

    std::string to_loopback(const std::string& other_port) const { return before_port + other_port + after_port; }
};

// Whether the location is odbc: and a connection string, which the engine reads in any case.
bool is_odbc(const std::string& location);

ServerLocation taken_apart(const std::string& location);

// A server put at a distance: the tests' delaying proxy stands between the bench and the server, and holds each chunk
// of bytes for the delay on its way, either way, so that a round trip pays it twice.
class Distance {
public:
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

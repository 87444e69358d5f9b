#include "distance.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"

namespace kavro::bench {
namespace {

constexpr const char* proxy_host = "127.0.0.1";

struct Address {
    std::string host;
    std::string port;
};

// Where a server's location names the server, and the same location, to the proxy's port, around that port.
struct Moved {
    Address server;
    std::string before_port;
    std::string after_port;
};

bool is_key(std::string_view pair, std::string_view key) {
    return pair.size() > key.size() && pair[key.size()] == '='
        && std::equal(key.begin(), key.end(), pair.begin(), [](char wanted, char given) {
               return std::tolower(static_cast<unsigned char>(given)) == wanted;
           });
}

// postgresql://[user[:password]@]host[:port][/database][?settings]
Moved moved_address(const std::string& address) {
    const std::size_t authority = address.find("://") + 3;
    const std::size_t end = std::min(address.find_first_of("/?", authority), address.size());
    const std::size_t user = address.rfind('@', end);
    const std::size_t host = user == std::string::npos || user < authority ? authority : user + 1;
    const std::size_t colon = address.find(':', host);
    const bool has_port = colon < end;
    Address server{address.substr(host, (has_port ? colon : end) - host),
                   has_port ? address.substr(colon + 1, end - colon - 1) : "5432"};
    return {server, joined(address.substr(0, host), proxy_host, ":"), address.substr(end)};
}

// odbc:Key=value;Key=value..., whose server is `Server` and `Port`.
Moved moved_connection_string(const std::string& location) {
    constexpr std::string_view odbc = "odbc:";
    Address server{"", "5432"};
    std::string moved{odbc};
    std::string_view rest = std::string_view{location}.substr(odbc.size());
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view pair = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (is_key(pair, "server") || is_key(pair, "servername")) {
            server.host = pair.substr(pair.find('=') + 1);
        } else if (is_key(pair, "port")) {
            server.port = pair.substr(pair.find('=') + 1);
        } else if (!pair.empty()) {
            moved += joined(pair, ";");
        }
    }
    return {server, joined(moved, "Server=", proxy_host, ";Port="), ""};
}

}  // namespace

Distance::Distance(const std::string& location, const std::string& delay_ms) {
    const Moved moved = location.starts_with("odbc:") ? moved_connection_string(location) : moved_address(location);
    if (moved.server.host.empty() || moved.server.host.front() == '/' || moved.server.host.front() == '[') {
        throw Failure{"a distance needs the server's host by name or IPv4 address in its location"};
    }
    if (!start_proxy(&proxy_, KAVRO_BENCH_PROXY, moved.server.host.c_str(), moved.server.port.c_str())
        || !tell_proxy(&proxy_, joined("delay ", delay_ms).c_str())) {
        if (proxy_.commands != nullptr) stop_proxy(&proxy_);
        throw Failure{joined("the delaying proxy ", KAVRO_BENCH_PROXY, " did not start")};
    }
    location_ = joined(moved.before_port, proxy_.port, moved.after_port);
}

Distance::~Distance() { stop_proxy(&proxy_); }

}  // namespace kavro::bench

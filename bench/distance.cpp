/*
 * Splits a database location around its server's host and port, so that the same location can be
 * pointed at a delaying proxy on loopback. Addresses and ODBC strings both end up as the same four
 * pieces, which lets the constructor treat them alike. It starts the proxy towards the real host
 * and port, tells it the delay, and only then builds the new location, since the port comes from
 * the started proxy.
 */
#include "distance.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"
#include "runtime/text.hpp"

namespace kavro::bench {
namespace {

constexpr const char* proxy_host = "127.0.0.1";
constexpr std::string_view odbc_prefix = "odbc:";

// Only the pair's letters are folded, so `key` must be given in lower case. The '=' must follow at
// once: "Port=6000" matches "port", "Portal=1" does not.
bool is_key(std::string_view pair, std::string_view key) {
    return pair.size() > key.size() && pair[key.size()] == '='
        && std::equal(key.begin(), key.end(), pair.begin(), [](char wanted, char given) {
               return std::tolower(static_cast<unsigned char>(given)) == wanted;
           });
}

// postgresql://[user[:password]@]host[:port][/database][?settings]
ServerLocation address_taken_apart(const std::string& address) {
    const std::size_t authority = address.find("://") + 3;
    const std::size_t end = std::min(address.find_first_of("/?", authority), address.size());
    const std::size_t user = address.rfind('@', end);
    const std::size_t host = user == std::string::npos || user < authority ? authority : user + 1;
    const std::size_t colon = address.find(':', host);
    const bool has_port = colon < end;
    return {address.substr(host, (has_port ? colon : end) - host),
            has_port ? address.substr(colon + 1, end - colon - 1) : "5432",
            joined(address.substr(0, host), proxy_host, ":"), address.substr(end)};
}

// odbc:Key=value;Key=value..., whose server is `Server` and `Port`.
ServerLocation connection_string_taken_apart(const std::string& location) {
    ServerLocation server{"", "5432", "", ""};
    std::string moved = location.substr(0, odbc_prefix.size());
    std::string_view rest = std::string_view{location}.substr(odbc_prefix.size());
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
    // The port goes last because after_port stays empty here, and to_loopback appends the number
    // to this text.
    server.before_port = joined(moved, "Server=", proxy_host, ";Port=");
    return server;
}

}  // namespace

bool is_odbc(const std::string& location) {
    return equal_ignoring_case(left(location, odbc_prefix.size()), odbc_prefix);
}

ServerLocation taken_apart(const std::string& location) {
    return is_odbc(location) ? connection_string_taken_apart(location) : address_taken_apart(location);
}

Distance::Distance(const std::string& location, const std::string& delay_ms) {
    const ServerLocation server = taken_apart(location);
    if (server.host.empty() || server.host.front() == '/' || server.host.front() == '[') {
        throw Failure{"a distance needs the server's host by name or IPv4 address in its location"};
    }
    if (!start_proxy(&proxy_, KAVRO_BENCH_PROXY, server.host.c_str(), server.port.c_str())
        || !tell_proxy(&proxy_, joined("delay ", delay_ms).c_str())) {
        // The destructor does not run when the constructor throws, so a proxy that started but
        // refused the delay is stopped here.
        if (proxy_.commands != nullptr) stop_proxy(&proxy_);
        throw Failure{joined("the delaying proxy ", KAVRO_BENCH_PROXY, " did not start")};
    }
    location_ = server.to_loopback(proxy_.port);
}

Distance::~Distance() { stop_proxy(&proxy_); }

}  // namespace kavro::bench

/*
 * Runs a table of server locations, in URL and ODBC form, through taken_apart, then checks the
 * host and port it found and the location that to_loopback rebuilds around port 7.
 */
#include "distance.hpp"

#include <gtest/gtest.h>

namespace kavro::bench {
namespace {

struct Taken {
    const char* location;
    const char* host;
    const char* port;
    const char* to_loopback;  // port 7
};

// The server is found whatever else the location holds, and all else reaches the proxy as it was given.
TEST(BenchDistance, TakesTheServerOutOfEachKindOfLocation) {
    // The second URL has an @ in its password and another in its query, yet the host is
    // db.example. A location without a port gives 5432. In the ODBC form the old server and port
    // entries go, and the new ones are added at the end.
    const Taken cases[] = {
        {"postgresql://kavro@127.0.0.1:25432/postgres", "127.0.0.1", "25432",
         "postgresql://kavro@127.0.0.1:7/postgres"},
        {"postgres://pay:r@ll@db.example:6000/payroll?sslmode=require&x=a@b:9", "db.example", "6000",
         "postgres://pay:r@ll@127.0.0.1:7/payroll?sslmode=require&x=a@b:9"},
        {"postgresql://localhost", "localhost", "5432", "postgresql://127.0.0.1:7"},
        {"odbc:Driver=PostgreSQL Unicode;SERVER=db;port=6000;Database=payroll;UID=kavro;PWD=x=y", "db", "6000",
         "odbc:Driver=PostgreSQL Unicode;Database=payroll;UID=kavro;PWD=x=y;Server=127.0.0.1;Port=7"},
        {"odbc:Driver=PostgreSQL;Servername=db;Database=payroll;", "db", "5432",
         "odbc:Driver=PostgreSQL;Database=payroll;Server=127.0.0.1;Port=7"},
        {"ODBC:Driver=PostgreSQL;Server=db;Port=6000", "db", "6000", "ODBC:Driver=PostgreSQL;Server=127.0.0.1;Port=7"},
    };
    for (const Taken& taken : cases) {
        const ServerLocation server = taken_apart(taken.location);
        EXPECT_EQ(server.host, taken.host) << taken.location;
        EXPECT_EQ(server.port, taken.port) << taken.location;
        // The location is printed on failure because every case fails at the same lines.
        EXPECT_EQ(server.to_loopback("7"), taken.to_loopback) << taken.location;
    }
}

}  // namespace
}  // namespace kavro::bench

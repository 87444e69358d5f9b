#include "shared/schema.hpp"

#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/tables.hpp"

namespace kavro {

void create_tables(Database& db, std::string_view script) {
    Transaction transaction{db};
    for (const Table* table : all_tables()) {
        if (!db.has_table(table->name())) continue;
        throw Failure{joined("the database already has a table ", table->name(), "; name a new one")};
    }
    for (const Table* table : all_tables()) db.create(*table);
    db.execute_script(script);
    transaction.commit();
}

void check_is_payroll(Database& db) {
    for (const std::string_view table : {"EMP", "CPR", "MLQ"}) {
        if (db.has_table(table)) continue;
        throw Failure{joined("this is not a payroll database: it has no table ", table, "; check its name")};
    }
}

}  // namespace kavro

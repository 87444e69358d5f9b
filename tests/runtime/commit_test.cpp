// A commit whose file cannot be synced: what the failure says must be what the file holds when it is opened again.

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/movements.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using ::testing::HasSubstr;

// Files whose syncs fail, from the one numbered `first_refused` on (counting from 1 after `arm`), as on a failing
// disk; or just that one, as on a disk that fails once.
class FailingDisk {
public:
    FailingDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "failing-disk";
        vfs_.szOsFile = sizeof(File);
        vfs_.xOpen = open;
        vfs_.pAppData = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingDisk() { sqlite3_vfs_unregister(&vfs_); }

    void arm(int first_refused, bool keeps_failing) {
        syncs_ = 0;
        first_refused_ = first_refused;
        keeps_failing_ = keeps_failing;
    }
    void disarm() { first_refused_ = 0; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FailingDisk* disk;
    };

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
        auto& disk = *static_cast<FailingDisk*>(vfs->pAppData);
        auto* inner = static_cast<sqlite3_file*>(sqlite3_malloc(disk.real_->szOsFile));
        std::memset(inner, 0, static_cast<std::size_t>(disk.real_->szOsFile));
        const int status = disk.real_->xOpen(disk.real_, name, inner, flags, out_flags);
        if (inner->pMethods == nullptr) {
            sqlite3_free(inner);
            file->pMethods = nullptr;
            return status;
        }
        auto& wrapped = *reinterpret_cast<File*>(file);
        wrapped.real = inner;
        wrapped.disk = &disk;
        file->pMethods = &methods;
        return status;
    }

    static int sync(sqlite3_file* file, int flags) {
        FailingDisk& disk = *reinterpret_cast<File*>(file)->disk;
        if (disk.first_refused_ > 0) {
            const int number = ++disk.syncs_;
            if (number == disk.first_refused_ || (disk.keeps_failing_ && number > disk.first_refused_))
                return SQLITE_IOERR_FSYNC;
        }
        return real(file)->pMethods->xSync(real(file), flags);
    }

    static constexpr sqlite3_io_methods methods{
        3,
        [](sqlite3_file* f) {
            const int status = real(f)->pMethods->xClose(real(f));
            sqlite3_free(real(f));
            return status;
        },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), b, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
        sync,
        [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** at) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, at);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return real(f)->pMethods->xFetch(real(f), at, n, p); },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    int syncs_ = 0;
    int first_refused_ = 0;
    bool keeps_failing_ = false;
};

struct Ending {
    std::string error;   // empty when the commit was told as done
    long movements = 0;  // in the file opened again
};

// One movement is stored; a transaction adds two, and its commit meets the failing disk.
Ending commit_on_failing_disk(const char* journal_mode, int first_refused, bool keeps_failing) {
    const std::string file = joined(std::filesystem::temp_directory_path().string(), "/kavro_commit_", getpid(), ".db");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
    Ending ending;
    {
        FailingDisk disk;
        {
            Database db{connect(file, Opening::create_if_missing)};
            db.execute_script(joined("PRAGMA journal_mode = ", journal_mode));
            db.create(MlqRow::table());
            db.insert(MlqRow{.empleado = "E1", .valor = 1});
            Transaction transaction{db};
            db.insert(MlqRow{.empleado = "E2", .valor = 2});
            db.insert(MlqRow{.empleado = "E3", .valor = 3});
            disk.arm(first_refused, keeps_failing);
            try {
                transaction.commit();
            } catch (const Failure& failure) {
                ending.error = failure.what();
            }
        }
        disk.disarm();
    }
    ending.movements = Database{connect(file, Opening::existing)}.value<int>("SELECT COUNT(*) FROM MLQ");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
    return ending;
}

TEST(Commit, ThatFailsSaysWhetherTheChangesWereStored) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a disk of our own is only for SQLite";
    struct Case {
        const char* journal_mode;
        int refused;  // the first sync refused, of those that a commit with a rollback journal makes
        bool keeps_failing;
        const char* error;
        long movements;
    };
    const char* const unchanged = "disk I/O error; nothing was changed";
    const char* const untold = "disk I/O error when committing, and whether the changes were stored cannot be told";
    const Case cases[] = {
        // With a disk that fails once, the commit's pages are left in the log, and a checkpoint discards them.
        {"WAL", 1, false, unchanged, 1},
        // A disk that keeps failing keeps them, and the next opening of the file finds the commit there.
        {"WAL", 1, true, untold, 3},
        // A rollback journal is rolled back, once the disk lets it be.
        {"DELETE", 1, false, unchanged, 1},
        {"DELETE", 3, false, unchanged, 1},
        {"TRUNCATE", 2, false, unchanged, 1},
        {"PERSIST", 3, false, unchanged, 1},
        {"DELETE", 2, true, untold, 1},
        // Emptying the journal is what commits; the sync after it fails, and the run is done.
        {"TRUNCATE", 4, false, "", 3},
    };
    for (const auto& [journal_mode, refused, keeps_failing, error, movements] : cases) {
        const Ending ending = commit_on_failing_disk(journal_mode, refused, keeps_failing);
        if (*error == '\0') {
            EXPECT_EQ(ending.error, "") << journal_mode << ' ' << refused;
        } else {
            EXPECT_THAT(ending.error, HasSubstr(error)) << journal_mode << ' ' << refused;
        }
        EXPECT_EQ(ending.movements, movements) << journal_mode << ' ' << refused;
    }
}

// The lock that carries a commit through a failure is let go of once it is done.
TEST(Commit, LetsOtherRunsWriteAfterIt) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a lock of a file is only for SQLite";
    const std::string file = joined(std::filesystem::temp_directory_path().string(), "/kavro_turns_", getpid(), ".db");
    for (const char* journal_mode : {"DELETE", "WAL"}) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
        Database first{connect(file, Opening::create_if_missing)};
        first.execute_script(joined("PRAGMA journal_mode = ", journal_mode));
        first.create(MlqRow::table());
        Transaction{first}.commit();

        Database second{connect(file, Opening::existing)};
        Transaction transaction{second};
        second.insert(MlqRow{.empleado = "E2"});
        EXPECT_NO_THROW(transaction.commit()) << journal_mode;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
}

// The server's own connection ends as the commit begins, so its answer never comes; the server rolls it back.
// (The wait lets the connection end there, before the commit is made.)
TEST(Commit, WhoseAnswerIsLostIsAskedForAnew) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "a server's answer is lost with its connection";
    TestDatabase test;
    Database& db = test.get();
    db.insert(MlqRow{.empleado = "E1", .valor = 1});
    db.execute(
        "CREATE FUNCTION cut_off() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END'");
    db.execute(
        "CREATE CONSTRAINT TRIGGER cut_off AFTER INSERT ON MLQ DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
        "EXECUTE FUNCTION cut_off()");
    const std::string schema = db.value<std::string>("SELECT current_schema()");

    Transaction transaction{db};
    db.insert(MlqRow{.empleado = "E2", .valor = 2});
    std::string error;
    try {
        transaction.commit();
    } catch (const Failure& failure) {
        error = failure.what();
    }
    EXPECT_THAT(error, HasSubstr("; nothing was changed"));

    Database again{connect(std::getenv("KAVRO_TEST_SERVER"), Opening::existing)};
    again.execute(joined("SET search_path TO ", schema));
    EXPECT_EQ(again.value<int>("SELECT COUNT(*) FROM MLQ"), 1);
}

}  // namespace
}  // namespace kavro::test

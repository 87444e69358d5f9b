/* A host whose disk fails as a run is committed, and keeps failing: whether the run was stored cannot be told, and
 * the status says so, apart from a run that failed and changed nothing. */

#define _POSIX_C_SOURCE 200809L /* mkstemp, clock_gettime and nanosleep in C99 */

#include <kavro/kavro.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "c_host.h"

/* The default file system of SQLite, whose files refuse every sync from the second on once it is armed. A commit
 * with a rollback journal syncs the journal, then the file: the file's sync fails after the journal is written.
 * Files of each kind have methods of their own, and each kind gets its copy that refuses. */
enum { kinds = 8 };
static sqlite3_vfs failing;
static int (*real_open)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*);
static const sqlite3_io_methods* real[kinds];
static sqlite3_io_methods refusing[kinds];
static int syncs = -1; /* not armed */

static int sync_or_fail(sqlite3_file* file, int flags) {
    int kind = 0;
    while (&refusing[kind] != file->pMethods) ++kind;
    if (syncs >= 0 && ++syncs >= 2) return SQLITE_IOERR_FSYNC;
    return real[kind]->xSync(file, flags);
}

static int open_refusing(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    int kind = 0;
    const int status = real_open(vfs, name, file, flags, out_flags);
    if (status != SQLITE_OK || file->pMethods == NULL) return status;
    while (kind < kinds && real[kind] != NULL && real[kind] != file->pMethods) ++kind;
    if (kind == kinds) return status;
    if (real[kind] == NULL) {
        real[kind] = file->pMethods;
        refusing[kind] = *file->pMethods;
        refusing[kind].xSync = sync_or_fail;
    }
    file->pMethods = &refusing[kind];
    return status;
}

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = always_ok};
    char file[sizeof "/tmp/kavro_untold_XXXXXX-journal"] = "/tmp/kavro_untold_XXXXXX";
    kavro_summary summary;

    failing = *sqlite3_vfs_find(NULL);
    real_open = failing.xOpen;
    failing.zName = "failing-disk";
    failing.xOpen = open_refusing;
    sqlite3_vfs_register(&failing, 1);

    close(mkstemp(file));
    unlink(file);
    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(file, ONE_EMPLOYEE_COMPANY) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    syncs = 0;
    O_LQD(NULL);
    syncs = -1;
    CHECK(kavro_outcome() == KAVRO_UNTOLD && strstr(kavro_error(), "cannot be told"))
    CHECK(kavro_summarise(&summary) == KAVRO_DONE && summary.employees == 0 && summary.movements == 0)
    KAVRO_KILL();
    unlink(file);
    // The commit that could not be told leaves its journal behind.
    strcat(file, "-journal");
    unlink(file);
    return 0;
}

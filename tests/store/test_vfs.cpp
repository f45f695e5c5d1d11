/*
 * Wraps SQLite's default VFS: most calls pass through to the real file unless the shared State
 * asks for a fault. A write or shortening truncation on a named file first records what it
 * replaces in one ordered list, a sync strikes out the entries for its path, and a power loss
 * plays the remaining ones back onto the files. test_vfs() has to run before a database is opened
 * under the name kTestVfs, because it finds the real VFS and registers this one. The state is
 * process-wide and has no lock.
 */
#include "tests/store/test_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace zr::test {
namespace {

// What a write or truncation replaced, so it can be put back.
struct Undo {
  std::string path;
  sqlite3_int64 offset = 0;
  // Empty when the operation only added bytes past the old end.
  std::vector<char> old_bytes;
  // Going back to this size cuts off what a write appended.
  sqlite3_int64 old_size = 0;
};

struct State {
  VfsFaults faults;
  std::vector<Undo> unsynced;  // in the order they happened
  // Null until test_vfs() has run once; the callbacks use it unchecked.
  sqlite3_vfs* real = nullptr;
  // SQLite keeps a pointer to this after registration, so it has to outlive every use of the VFS,
  // which the static in state() provides.
  sqlite3_vfs vfs{};
};

State& state() {
  static State s;
  return s;
}

// SQLite hands over szOsFile raw bytes as a sqlite3_file, so base must stay the first member and
// no constructor runs. That is why path is a plain pointer, created in x_open and deleted in
// x_close.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  std::string* path;  // main files, journals and WAL; empty for temporary files
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts one write, sync or truncation; false once the power is gone.
bool powered() {
  VfsFaults& f = state().faults;
  if (f.power_lost) return false;
  // With lose_power_after at 2, two operations pass and the third finds 2 >= 2 and cuts the power.
  // The count is a running total that lose_unsynced() does not reset.
  if (f.lose_power_after >= 0 && f.operations >= f.lose_power_after) {
    f.power_lost = true;
    return false;
  }
  ++f.operations;
  return true;
}

sqlite3_int64 size_of(sqlite3_file* real) {
  sqlite3_int64 size = 0;
  real->pMethods->xFileSize(real, &size);
  return size;
}

// Must run before the change reaches the real file, as it reads the bytes about to be replaced.
void remember(File* file, sqlite3_int64 offset, sqlite3_int64 length) {
  if (file->path == nullptr || file->path->empty()) return;
  Undo u;
  u.path = *file->path;
  u.offset = offset;
  u.old_size = size_of(file->real);
  // Only bytes that exist can be saved: 4096 bytes written at offset 4096 of a 6000-byte file save
  // 1904, and at the end of a 4096-byte file none.
  const sqlite3_int64 end = std::min(offset + length, u.old_size);
  if (end > offset) {
    u.old_bytes.resize(static_cast<size_t>(end - offset));
    file->real->pMethods->xRead(file->real, u.old_bytes.data(), static_cast<int>(u.old_bytes.size()), offset);
  }
  state().unsynced.push_back(std::move(u));
}

int x_close(sqlite3_file* f) {
  File* file = reinterpret_cast<File*>(f);
  const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
  delete file->path;
  file->path = nullptr;
  return rc;
}
int x_read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  if (state().faults.power_lost) return SQLITE_IOERR_READ;
  return real_of(f)->pMethods->xRead(real_of(f), buf, amount, offset);
}
int x_write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  // Comes before powered(), so a write refused for a full disk is not counted as an operation.
  if (state().faults.full) return SQLITE_FULL;
  if (!powered()) return SQLITE_IOERR_WRITE;
  remember(reinterpret_cast<File*>(f), offset, amount);
  return real_of(f)->pMethods->xWrite(real_of(f), buf, amount, offset);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (!powered()) return SQLITE_IOERR_TRUNCATE;
  File* file = reinterpret_cast<File*>(f);
  const sqlite3_int64 old = size_of(file->real);
  // Cutting 12288 bytes to 4096 saves the 8192 bytes from offset 4096 on.
  if (size < old) remember(file, size, old - size);
  return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
int x_sync(sqlite3_file* f, int) {
  if (!powered()) return SQLITE_IOERR_FSYNC;
  ++state().faults.syncs;
  File* file = reinterpret_cast<File*>(f);
  if (file->path != nullptr) {
    auto& list = state().unsynced;
    // Matching by path also settles writes made through another connection to the same file, while
    // those to its journal wait for the journal's own sync.
    std::erase_if(list, [&](const Undo& u) { return u.path == *file->path; });
  }
  return SQLITE_OK;  // what is synced is kept here; the real disk need not wait
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
  if (state().faults.power_lost) return SQLITE_IOERR_FSTAT;
  return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int x_lock(sqlite3_file* f, int level) {
  if (state().faults.power_lost) return SQLITE_IOERR_LOCK;
  return real_of(f)->pMethods->xLock(real_of(f), level);
}
int x_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int x_check_reserved(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int x_file_control(sqlite3_file* f, int op, void* arg) {
  return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int x_sector_size(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int x_device(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (state().faults.power_lost) return SQLITE_IOERR_SHMMAP;
  if (state().faults.no_room_for_index) return SQLITE_FULL;
  return real_of(f)->pMethods->xShmMap(real_of(f), region, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  // Only taking a lock fails. Releasing one still goes through, as in x_unlock, so a connection
  // can wind down after the loss.
  if (state().faults.power_lost && (flags & SQLITE_SHM_LOCK)) return SQLITE_IOERR_SHMLOCK;
  return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int x_shm_unmap(sqlite3_file* f, int del) { return real_of(f)->pMethods->xShmUnmap(real_of(f), del); }
// No memory-mapped reads: every read goes through x_read, so a lost power is seen.
int x_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int x_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the shared-memory and fetch calls are present; the entries must keep
// the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,          x_close,     x_read,      x_write,       x_truncate,    x_sync,     x_file_size,
    x_lock,     x_unlock,    x_check_reserved, x_file_control, x_sector_size, x_device,   x_shm_map,
    x_shm_lock, x_shm_barrier, x_shm_unmap, x_fetch,       x_unfetch};

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  State& s = state();
  File* file = reinterpret_cast<File*>(f);
  // SQLite calls xClose only when pMethods is set, so it stays null until the real open has
  // succeeded.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->path = nullptr;
  if (s.faults.read_only && (flags & SQLITE_OPEN_READWRITE)) {
    int exists = 0;
    // A temporary file has no name, so exists stays 0 and the open is refused.
    if (name != nullptr) s.real->xAccess(s.real, name, SQLITE_ACCESS_EXISTS, &exists);
    if (!exists) return SQLITE_CANTOPEN;  // the folder takes no new files
    // SQLITE_OPEN_CREATE is valid only with READWRITE, so both flags go together.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = s.real->xOpen(s.real, name, file->real, flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  file->path = new std::string(name != nullptr ? name : "");
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}
int x_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  // A delete spends one operation of the power budget too.
  if (!powered()) return SQLITE_IOERR_DELETE;
  return state().real->xDelete(state().real, name, sync_dir);
}
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return state().real->xAccess(state().real, name, flags, out);
}
int x_full_path(sqlite3_vfs*, const char* name, int n, char* out) {
  return state().real->xFullPathname(state().real, name, n, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) { return state().real->xDlOpen(state().real, name); }
void x_dl_error(sqlite3_vfs*, int n, char* msg) { state().real->xDlError(state().real, n, msg); }
void (*x_dl_sym(sqlite3_vfs*, void* h, const char* sym))(void) { return state().real->xDlSym(state().real, h, sym); }
void x_dl_close(sqlite3_vfs*, void* h) { state().real->xDlClose(state().real, h); }
int x_randomness(sqlite3_vfs*, int n, char* out) { return state().real->xRandomness(state().real, n, out); }
int x_sleep(sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); }
int x_current_time(sqlite3_vfs*, double* out) { return state().real->xCurrentTime(state().real, out); }
int x_last_error(sqlite3_vfs*, int n, char* out) { return state().real->xGetLastError(state().real, n, out); }
int x_current_time64(sqlite3_vfs*, sqlite3_int64* out) {
  return state().real->xCurrentTimeInt64(state().real, out);
}

}  // namespace

VfsFaults& test_vfs() {
  State& s = state();
  if (s.real == nullptr) {
    s.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = s.vfs;
    // Version 2 is what makes SQLite use xCurrentTimeInt64.
    v.iVersion = 2;
    // Room for File and, right behind it, the real VFS's own file structure, where x_open places
    // it.
    v.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    v.mxPathname = s.real->mxPathname;
    v.zName = kTestVfs;
    v.xOpen = x_open;
    v.xDelete = x_delete;
    v.xAccess = x_access;
    v.xFullPathname = x_full_path;
    v.xDlOpen = x_dl_open;
    v.xDlError = x_dl_error;
    v.xDlSym = x_dl_sym;
    v.xDlClose = x_dl_close;
    v.xRandomness = x_randomness;
    v.xSleep = x_sleep;
    v.xCurrentTime = x_current_time;
    v.xGetLastError = x_last_error;
    v.xCurrentTimeInt64 = x_current_time64;
    // The 0 keeps it from becoming the default, so a store opened without this name bypasses the
    // faults.
    sqlite3_vfs_register(&v, 0);
  }
  return s.faults;
}

void reset_test_vfs() {
  // The counters return to 0 as well, but no file is put back.
  test_vfs() = VfsFaults{};
  state().unsynced.clear();
}

// Changes the files by path behind SQLite's back, so close the connections first: their caches
// would not notice, and on POSIX closing any descriptor of a file drops the process's record locks
// on it.
long lose_unsynced(std::mt19937* keep_prefix) {
  auto& list = state().unsynced;
  size_t keep = 0;
  if (keep_prefix != nullptr && !list.empty())
    keep = std::uniform_int_distribution<size_t>(0, list.size())(*keep_prefix);
  // With five entries and keep at 2, entries 4, 3 and 2 are undone and 3 is returned.
  const long dropped = static_cast<long>(list.size() - keep);
  // Latest first, so each file ends as it was before the first dropped write.
  for (size_t i = list.size(); i-- > keep;) {
    // If A became B and then C at one offset, the entries hold A and B; undoing B's entry last
    // would leave B instead of A.
    const Undo& u = list[i];
    const int fd = ::open(u.path.c_str(), O_WRONLY);
    if (fd < 0) continue;
    if (!u.old_bytes.empty())
      (void)!::pwrite(fd, u.old_bytes.data(), u.old_bytes.size(), static_cast<off_t>(u.offset));
    (void)!::ftruncate(fd, static_cast<off_t>(u.old_size));
    ::close(fd);
  }
  list.clear();
  VfsFaults& f = test_vfs();
  // Only the power fault is lifted; full, read_only and the counters stay as they are.
  f.power_lost = false;
  f.lose_power_after = -1;
  return dropped;
}

}  // namespace zr::test

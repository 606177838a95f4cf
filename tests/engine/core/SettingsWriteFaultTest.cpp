// The stored settings when the disk refuses writes (full, failing): each failure is one clear
// message, the store keeps its last good values intact, and the refused values follow once the
// disk takes writes again.
#include "support/StoreIntegrity.h"
#include "support/World.h"

#include "engine/core/Settings.h"

#include <sqlite3.h>

#include <filesystem>

namespace fs = std::filesystem;

using testing_support::integrity;

namespace {

// A file system that passes everything to the real one, except that writes fail with g_fault
// while it is set. Registered as the default, so the store opens through it unchanged.
int g_fault = SQLITE_OK;
sqlite3_vfs* g_real = nullptr;

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real file, right behind this header
};
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int fClose(sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int fRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int fWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  if (g_fault != SQLITE_OK) return g_fault;
  return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int fUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int fCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int fShmLock(sqlite3_file* f, int off, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), off, n, flags); }
void fShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }

const sqlite3_io_methods kMethods = {2,        fClose,         fRead,        fWrite,      fTruncate,   fSync,
                                     fFileSize, fLock,          fUnlock,      fCheckReserved, fFileControl, fSectorSize,
                                     fDevice,   fShmMap,        fShmLock,     fShmBarrier, fShmUnmap,   nullptr,
                                     nullptr};

int fOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* ff = reinterpret_cast<FaultFile*>(f);
  ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
  ff->base.pMethods = nullptr;
  const int rc = g_real->xOpen(g_real, name, ff->real, flags, outFlags);
  if (ff->real->pMethods) ff->base.pMethods = &kMethods;
  return rc;
}

// The real file system's other entries, unchanged.
sqlite3_vfs makeFaultVfs() {
  g_real = sqlite3_vfs_find(nullptr);
  sqlite3_vfs v = *g_real;
  v.iVersion = 1;  // the entries of version 1 are all this store needs
  v.zName = "outpost-fault";
  v.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  v.pAppData = nullptr;
  v.xOpen = fOpen;
  v.xDelete = [](sqlite3_vfs*, const char* n, int s) { return g_real->xDelete(g_real, n, s); };
  v.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) { return g_real->xAccess(g_real, n, f, o); };
  v.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) { return g_real->xFullPathname(g_real, n, k, o); };
  v.xDlOpen = [](sqlite3_vfs*, const char* n) { return g_real->xDlOpen(g_real, n); };
  v.xDlError = [](sqlite3_vfs*, int n, char* o) { g_real->xDlError(g_real, n, o); };
  v.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return g_real->xDlSym(g_real, h, s); };
  v.xDlClose = [](sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); };
  v.xRandomness = [](sqlite3_vfs*, int n, char* o) { return g_real->xRandomness(g_real, n, o); };
  v.xSleep = [](sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); };
  v.xCurrentTime = [](sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); };
  v.xGetLastError = [](sqlite3_vfs*, int n, char* o) { return g_real->xGetLastError(g_real, n, o); };
  return v;
}

struct FaultVfs {
  sqlite3_vfs vfs = makeFaultVfs();
  FaultVfs() { sqlite3_vfs_register(&vfs, 1); }
  ~FaultVfs() {
    g_fault = SQLITE_OK;
    sqlite3_vfs_unregister(&vfs);
  }
};

struct WriteFault {
  int code;
  const char* message;  // SQLite's text for it, which the log line carries
};

class SettingsWriteFault : public ::testing::TestWithParam<WriteFault> {};

}  // namespace

TEST_P(SettingsWriteFault, IsReportedKeepsTheLastGoodValuesAndCatchesUpWhenTheDiskRecovers) {
  const fs::path dir = fs::temp_directory_path() / ("outpost-test-writefault-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "settings.db").string();
  FaultVfs vfs;
  testing_support::LogCapture log;
  auto s = engine::Settings::open(path);
  ASSERT_TRUE(s->persistent());
  s->setInt("TOTAL_CASH", 1000);
  s->setInt("Is_Level2_Locked", 0);
  ASSERT_EQ(log.errors(), 0);

  g_fault = GetParam().code;
  s->setInt("TOTAL_CASH", 400);      // a purchase
  s->setInt("Is_Level2_Locked", 1);  // a mission unlocked
  EXPECT_EQ(s->failedWrites(), 2);
  EXPECT_EQ(log.errors(), 2);
  EXPECT_TRUE(log.hasSubstring(std::string("cannot store setting TOTAL_CASH = 400: ") + GetParam().message));
  // The running game reads back what it wrote; the store on disk keeps its last good values.
  EXPECT_EQ(s->getInt("TOTAL_CASH", 0), 400);
  EXPECT_EQ(s->unsavedCount(), 2u);
  EXPECT_EQ(integrity(path), "ok");
  EXPECT_EQ(engine::Settings::open(path)->getInt("TOTAL_CASH", 0), 1000);

  // Writing the same value again is still a write while it is not stored.
  g_fault = SQLITE_OK;
  s->setInt("TOTAL_CASH", 400);
  EXPECT_EQ(s->unsavedCount(), 0u);
  EXPECT_TRUE(log.hasSubstring("1 value(s) that failed to store earlier are stored now"));
  s.reset();
  EXPECT_EQ(integrity(path), "ok");
  auto reopened = engine::Settings::open(path);
  EXPECT_EQ(reopened->getInt("TOTAL_CASH", 0), 400);
  EXPECT_EQ(reopened->getInt("Is_Level2_Locked", 0), 1);
  EXPECT_EQ(log.errors(), 2);
  reopened.reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsWriteFault,
                         ::testing::Values(WriteFault{SQLITE_FULL, "database or disk is full"},
                                           WriteFault{SQLITE_IOERR_WRITE, "disk I/O error"}),
                         [](const auto& info) { return info.param.code == SQLITE_FULL ? "DiskFull" : "IoError"; });

/*
 * Keeps integer settings in a map in memory and mirrors them in an SQLite table. A read outside a
 * transaction first asks data_version whether another connection has committed, and reloads the
 * map if so. A write changes the map, queues the key in `unsaved_` and goes to disk through flush,
 * at once or when the outermost Transaction ends; after a failed commit the keys stay queued for
 * the next attempt. Opening falls back in steps: read-write, read-only, a fresh file once a
 * damaged one is moved aside, and last memory alone. While `upsert_` is null, writes stay in the
 * map.
 */
#include "engine/core/Settings.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
void (*g_commitObserver)() = nullptr;

// UTC, so the name does not depend on the time zone. Eight digits, a dash and six digits make 15
// characters, which fit the buffer with their terminator.
std::string stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Decides whether open may move the file aside, so it accepts just the two codes that speak of the
// file's content. A lock, a missing permission or a full disk is not damage, and the store stays
// where it is.
bool isDamage(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

// A URI that opens the file as it is, without the journal files a read needs in WAL mode; for
// a store in a directory we may not write into.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : fs::absolute(path).string()) {
    // In a URI '?' starts the query, '#' the fragment and '%' an escape, so these are written as
    // hex: "/a/50%.db" becomes "file:/a/50%25.db?immutable=1".
    if (c == '?' || c == '#' || c == '%') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}
}  // namespace

void Settings::setCommitObserver(void (*observer)()) { g_commitObserver = observer; }

// An empty variable counts as unset, and the password database is asked when HOME gives nothing.
// The path is only composed here; open creates its directory.
std::string defaultSettingsPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/outpost/settings.db";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
  return home.empty() ? std::string() : home + "/.local/share/outpost/settings.db";
}

// No openDb call, so `db_` and `upsert_` stay null and setInt stops after changing the map.
std::unique_ptr<Settings> Settings::inMemory() { return std::unique_ptr<Settings>(new Settings()); }

// Returns an object in every case; callers learn how it went from persistent, readFromDisk,
// openError and keptAside. Each failed openDb must be followed by closeDb and a cleared map, since
// it can stop with a live handle or with part of the rows read.
std::unique_ptr<Settings> Settings::open(const std::string& path, Access access) {
  std::unique_ptr<Settings> s(new Settings());
  s->path_ = path;
  std::string error;
  bool damaged = false;
  if (path.empty()) {
    s->openError_ = "no place for stored settings: neither XDG_DATA_HOME nor HOME is set";
    log::error(s->openError_ + "; running with settings in memory, progress will not be kept");
    return s;
  }
  if (access == Access::ReadOnly) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      s->openError_ = fs::exists(path, ec) ? "not a file" : "no such file";
      return s;
    }
    if (!s->openDb(error, damaged, true)) {
      s->closeDb();
      s->values_.clear();
      s->openError_ = damaged ? "not a settings store (" + error + ")" : error;
    }
    return s;
  }
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    // Owner-only access is set just on a directory created here; one that already existed keeps
    // its permissions. A failure in these steps is not reported here: openDb then fails and
    // supplies the reason.
    if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (s->openDb(error, damaged, false)) return s;
  s->closeDb();
  s->values_.clear();
  // A store we may read but not write (a read-only directory or file): show its progress.
  if (!damaged && fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0) {
    std::string roError;
    bool roDamaged = false;
    if (s->openDb(roError, roDamaged, true)) {
      log::error("stored settings at " + path + " cannot be written (" + error +
                 "); showing the progress stored there, but progress will not be kept");
      return s;
    }
    s->closeDb();
    s->values_.clear();
    // The read-write attempt can stop before its integrity check (a write-protected file does), so
    // damage may first show in this read-only attempt. `error` is replaced only then; otherwise
    // the last message still tells why writing failed.
    damaged = roDamaged;
    if (damaged) error = roError;
  }
  if (damaged) {
    // Keep the damaged file (and its journal) beside it, untouched, and start afresh.
    const std::string aside = path + ".damaged-" + stamp();
    fs::rename(path, aside, ec);
    if (!ec) {
      // SQLite finds the journal by the database's name plus a suffix, so both files move under
      // the new name. Left behind, they would lie beside the fresh store as if they were its own.
      for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
      s->keptAside_ = aside;
      s->values_.clear();
      // openDb sets `error` only on failure, so after a success the message below still holds the
      // text of the original damage.
      if (s->openDb(error, damaged, false)) {
        log::error("stored settings at " + path + " were damaged (" + error + "); kept aside as " + aside +
                   "; starting with first-run values");
        return s;
      }
      s->closeDb();
    }
  }
  log::error("cannot open stored settings at " + path + " (" + error +
             "); running with settings in memory, progress will not be kept");
  s->values_.clear();
  return s;
}

// Opens the file, checks it, loads the rows into `values_` and prepares the statements. `upsert_`
// comes last and only for a writable store, so a non-null `upsert_` means that every earlier step
// succeeded. On false the caller has to call closeDb.
bool Settings::openDb(std::string& error, bool& damaged, bool readOnly) {
  damaged = false;
  readOnly_ = readOnly;
  auto exec = [&](const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
      error = msg ? msg : sqlite3_errstr(rc);
      damaged = isDamage(rc);
    }
    sqlite3_free(msg);
    return rc == SQLITE_OK;
  };
  if (readOnly) {
    // With the journal beside it (a game may be writing) the store is read as it stands;
    // without it nothing is created next to the file.
    const bool journal = fs::exists(path_ + "-wal") && fs::exists(path_ + "-shm");
    const std::string name = journal ? path_ : immutableUri(path_);
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
      // A failed open usually still yields a handle, which carries the message and has to be
      // closed; a null one means SQLite could not allocate it.
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
  } else {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {  // a write-protected file opens read-only
      error = "the file is read-only";
      return false;
    }
    // At open another program's lock may be waited for; after it, a frame never waits (a
    // write that finds the store locked is kept and tried again between frames).
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit survives a crash of the game process; only a power loss
    // could take the last commits, never the store's integrity.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return false;
  }
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    const int rc = sqlite3_errcode(db_);
    error = sqlite3_errmsg(db_);
    damaged = isDamage(rc);
    return false;
  }
  // A healthy store gives the single row "ok"; another text in the first row describes a fault and
  // counts as damage. Without a row the check itself failed, and the error code decides: a lock,
  // for example, is not damage. The text is copied before finalize, which frees it.
  int rc = sqlite3_step(check);
  const std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                  : sqlite3_errmsg(db_);
  if (rc != SQLITE_ROW) damaged = isDamage(sqlite3_errcode(db_));
  sqlite3_finalize(check);
  if (verdict != "ok") {
    error = verdict;
    if (rc == SQLITE_ROW) damaged = true;
    return false;
  }
  if (!readOnly &&
      !exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"))
    return false;
  if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // Taken before the rows are read: a commit that lands in between causes one more reload later,
  // whereas the other order could miss it.
  seenVersion_ = dataVersion();
  if (!readAll(values_, error, damaged)) return false;
  readFromDisk_ = true;
  if (readOnly) return true;
  sqlite3_busy_timeout(db_, 0);
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Adds rows to `into` as they come, so after false it may hold part of the table and must be
// thrown away.
bool Settings::readAll(std::map<std::string, int, std::less<>>& into, std::string& error, bool& damaged) const {
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &read, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    // A sound database without the settings table counts as damaged too; a read-only open then
    // reports it as "not a settings store".
    damaged = isDamage(sqlite3_errcode(db_)) || error.rfind("no such table", 0) == 0;
    return false;
  }
  int rc = 0;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    if (!k) continue;
    // The type is asked before the value is converted, because SQLite leaves it undefined after a
    // conversion. A text such as "abc" is read as 0 and 2.7 as 2, each with a log line.
    const bool whole = sqlite3_column_type(read, 1) == SQLITE_INTEGER;
    const sqlite3_int64 v = sqlite3_column_int64(read, 1);
    // Another program may have stored more than a key can hold: the nearest value is read (a
    // wrapped one would turn 3,000,000,000 cash negative). The store keeps what it holds.
    const int value = static_cast<int>(std::clamp<sqlite3_int64>(v, INT32_MIN, INT32_MAX));
    if (!whole)
      log::error("stored settings: " + std::string(k) + " holds no whole number; read as " + std::to_string(value));
    else if (value != v)
      log::error("stored settings: " + std::string(k) + " holds " + std::to_string(v) +
                 ", outside the 32-bit range; read as " + std::to_string(value));
    into[k] = value;
  }
  sqlite3_finalize(read);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    damaged = isDamage(rc);
    return false;
  }
  return true;
}

// Statements are finalized before the connection, as close_v2 would otherwise keep it alive until
// they are gone. Pointers are nulled, so a second call does nothing. `values_` is left to the
// caller.
void Settings::closeDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (version_) sqlite3_finalize(version_);
  version_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  readFromDisk_ = false;
}

Settings::~Settings() {
  // The last attempt for queued writes; it needs `upsert_`, so it comes before closeDb.
  if (!unsaved_.empty()) flush(true);
  closeDb();
}

// The number changes when another connection commits to the file, not on our own commits. -1 means
// no statement or a failed step. The second reset ends the read, so that no statement stays active
// between calls.
long long Settings::dataVersion() const {
  if (!version_) return -1;
  sqlite3_reset(version_);
  const long long v = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : -1;
  sqlite3_reset(version_);
  return v;
}

void Settings::refresh() const {
  // Inside a transaction the map is not reloaded, so the reads and writes of one action work on
  // the same values.
  if (!version_ || depth_ > 0) return;
  const long long v = dataVersion();
  if (v < 0 || v == seenVersion_) return;
  std::map<std::string, int, std::less<>> fresh;
  std::string error;
  bool damaged = false;
  if (!readAll(fresh, error, damaged)) return;  // keep what we have; the next look tries again
  seenVersion_ = v;
  // find cannot miss: setInt puts a key into `values_` before `unsaved_`, and this loop carries it
  // over on each reload.
  for (const auto& k : unsaved_) fresh[k] = values_.find(k)->second;  // our pending writes still win
  values_.swap(fresh);
}

int Settings::getInt(std::string_view key, int defaultValue) const {
  refresh();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::hasKey(std::string_view key) const {
  refresh();
  return values_.find(key) != values_.end();
}

void Settings::setInt(std::string_view key, int value) {
  refresh();
  auto it = values_.find(key);
  const bool unsaved = !unsaved_.empty() && unsaved_.find(key) != unsaved_.end();
  // An equal value is skipped only if it is already stored; a key whose write failed goes on and
  // gets another attempt.
  if (it != values_.end() && it->second == value && !unsaved) return;  // nothing new to store
  if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
  else it->second = value;
  if (!upsert_) return;
  if (!unsaved) unsaved_.emplace(key);
  justWritten_.emplace_back(key);
  if (depth_ == 0) flush(true);
}

void Settings::retryPending() {
  // Skipped while a transaction is open, since flush writes the whole queue and would commit half
  // of an action.
  if (upsert_ && depth_ == 0 && !unsaved_.empty()) flush(false);
}

bool Settings::flush(bool report) {
  if (!upsert_ || unsaved_.empty()) {
    justWritten_.clear();
    return true;
  }
  refresh();
  std::sort(justWritten_.begin(), justWritten_.end());
  justWritten_.erase(std::unique(justWritten_.begin(), justWritten_.end()), justWritten_.end());
  size_t earlier = 0;  // keys that failed before this attempt
  // Example: with `unsaved_` {cash, gun} and `justWritten_` {gun}, `earlier` is 1. The search
  // needs the sort above.
  for (const auto& k : unsaved_) earlier += !std::binary_search(justWritten_.begin(), justWritten_.end(), k);
  // IMMEDIATE takes the write lock at the start, so another writer shows up here, before any row
  // is written, and with the timeout at 0 the call returns at once.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  int rc = ok ? SQLITE_OK : sqlite3_errcode(db_);
  std::string reason = ok ? "" : sqlite3_errmsg(db_);
  for (auto k = unsaved_.begin(); ok && k != unsaved_.end(); ++k) {
    ok = store(*k, values_.find(*k)->second);
    if (!ok) rc = sqlite3_errcode(db_), reason = sqlite3_errmsg(db_);
  }
  if (ok) {
    ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) rc = sqlite3_errcode(db_), reason = sqlite3_errmsg(db_);
  }
  if (!ok) {
    // Some errors make SQLite roll back by itself; autocommit is off only while the transaction is
    // still open. Left open, it would make the next BEGIN fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The low byte is the primary code: an extended code such as 517 (SQLITE_BUSY_SNAPSHOT) gives
    // 5, SQLITE_BUSY.
    const bool locked = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    // Just keys set since the last attempt cause a report, so a queued key that fails again on a
    // retry is neither counted nor logged. A lock is logged once until a commit succeeds, though
    // each such write still counts in `failedWrites_`.
    if (report && !justWritten_.empty()) {
      ++failedWrites_;
      if (locked) {
        if (!lockedReported_)
          log::error("stored settings at " + path_ + " are locked by another program; the game goes on and stores " +
                     "its changes as soon as the lock is released");
        lockedReported_ = true;
      } else {
        std::string what;
        for (const auto& k : justWritten_)
          what += (what.empty() ? "" : ", ") + k + " = " + std::to_string(values_.find(k)->second);
        log::error("cannot store setting " + what + ": " + reason +
                   "; the value is kept in memory and stored with the next write that succeeds");
      }
    }
    justWritten_.clear();
    return false;
  }
  unsaved_.clear();
  justWritten_.clear();
  lockedReported_ = false;
  // Our own commits leave data_version as it is; only another writer's change it.
  if (earlier) log::info("stored settings: " + std::to_string(earlier) + " value(s) that failed to store earlier are stored now");
  if (g_commitObserver) g_commitObserver();
  return true;
}

bool Settings::store(std::string_view key, int value) {
  // A statement must be reset before new values are bound. The reset after the step ends it before
  // COMMIT.
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, value);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return rc == SQLITE_DONE;
}

std::vector<std::pair<std::string, int>> Settings::all() const {
  refresh();
  return {values_.begin(), values_.end()};
}

}  // namespace engine

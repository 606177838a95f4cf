#include "engine/core/Settings.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::unique_ptr<Settings>& current() {
  static std::unique_ptr<Settings> s = Settings::inMemory();
  return s;
}

std::string stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

Settings& settings() { return *current(); }
void setSettings(std::unique_ptr<Settings> store) { current() = store ? std::move(store) : Settings::inMemory(); }

std::string defaultSettingsPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/outpost/settings.db";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/outpost/settings.db";
}

std::unique_ptr<Settings> Settings::inMemory() { return std::unique_ptr<Settings>(new Settings()); }

std::unique_ptr<Settings> Settings::open(const std::string& path) {
  std::unique_ptr<Settings> s(new Settings());
  s->path_ = path;
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  std::string error;
  bool damaged = false;
  if (s->openDb(error, damaged)) return s;
  s->closeDb();
  if (damaged) {
    // Keep the damaged file (and its journal) beside it, untouched, and start afresh.
    const std::string aside = path + ".damaged-" + stamp();
    fs::rename(path, aside, ec);
    if (!ec) {
      for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
      s->keptAside_ = aside;
      s->values_.clear();
      if (s->openDb(error, damaged)) {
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

bool Settings::openDb(std::string& error, bool& damaged) {
  damaged = false;
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  auto exec = [&](const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
      error = msg ? msg : sqlite3_errstr(rc);
      damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    }
    sqlite3_free(msg);
    return rc == SQLITE_OK;
  };
  // WAL with NORMAL sync: a commit survives a crash of the game process; only a power loss
  // could take the last commits, never the store's integrity.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return false;
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    const int rc = sqlite3_errcode(db_);
    error = sqlite3_errmsg(db_);
    damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    return false;
  }
  int rc = sqlite3_step(check);
  const std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                  : sqlite3_errmsg(db_);
  if (rc != SQLITE_ROW) rc = sqlite3_errcode(db_);
  sqlite3_finalize(check);
  if (verdict != "ok") {
    error = verdict;
    damaged = true;
    return false;
  }
  if (!exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"))
    return false;
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &read, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    const sqlite3_int64 v = sqlite3_column_int64(read, 1);
    if (k) values_[k] = static_cast<int>(static_cast<int32_t>(v));
  }
  sqlite3_finalize(read);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    damaged = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
    return false;
  }
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void Settings::closeDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Settings::~Settings() { closeDb(); }

int Settings::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  const bool unsaved = !unsaved_.empty() && unsaved_.find(key) != unsaved_.end();
  if (it != values_.end() && it->second == value && !unsaved) return;  // nothing new to store
  if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
  else it->second = value;
  if (!upsert_) return;
  if (!store(key, value)) {
    ++failedWrites_;
    if (!unsaved) unsaved_.emplace(key);
    log::error("cannot store setting " + std::string(key) + " = " + std::to_string(value) + ": " +
               sqlite3_errmsg(db_) + "; the value is kept in memory and stored with the next write that succeeds");
    return;
  }
  if (unsaved) unsaved_.erase(unsaved_.find(key));
  // The disk takes writes again: the values that failed before follow, so that a key written
  // once (a mission unlocked) is not lost for good.
  if (unsaved_.empty()) return;
  size_t caught = 0;
  while (!unsaved_.empty()) {
    auto first = unsaved_.begin();
    if (!store(*first, values_.find(*first)->second)) break;
    unsaved_.erase(first);
    ++caught;
  }
  if (caught) log::info("stored settings: " + std::to_string(caught) + " value(s) that failed to store earlier are stored now");
}

bool Settings::store(std::string_view key, int value) {
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, value);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return rc == SQLITE_DONE;
}

std::vector<std::pair<std::string, int>> Settings::all() const { return {values_.begin(), values_.end()}; }

}  // namespace engine

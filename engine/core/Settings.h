// The stored settings: 32-bit integers by string key, read with a default, every write
// visible at once and durable against a crash of the game. Backed by SQLite (WAL mode).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Settings {
 public:
  // Opens or creates the store at `path`. A damaged store is moved aside (never overwritten)
  // and a fresh one started; a store that cannot be opened at all leaves the settings in
  // memory. Each case is one log line.
  static std::unique_ptr<Settings> open(const std::string& path);
  static std::unique_ptr<Settings> inMemory();
  ~Settings();

  [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
  void setInt(std::string_view key, int value);
  [[nodiscard]] bool hasKey(std::string_view key) const;
  [[nodiscard]] std::vector<std::pair<std::string, int>> all() const;

  [[nodiscard]] bool persistent() const { return db_ != nullptr; }
  [[nodiscard]] const std::string& path() const { return path_; }
  // The file a damaged store was moved to at open ("" if none).
  [[nodiscard]] const std::string& keptAside() const { return keptAside_; }
  // Writes that failed since open (disk full, I/O error); the values stay readable in memory
  // and are written again with the next write that the disk takes.
  [[nodiscard]] int failedWrites() const { return failedWrites_; }
  // Keys whose value in memory is not in the store yet (a write of theirs failed).
  [[nodiscard]] size_t unsavedCount() const { return unsaved_.size(); }

 private:
  Settings() = default;
  bool openDb(std::string& error, bool& damaged);
  void closeDb();
  bool store(std::string_view key, int value);

  std::string path_;
  std::string keptAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> unsaved_;
  int failedWrites_ = 0;
};

// The store every component uses; set by the runner (or a test); in memory until then.
Settings& settings();
void setSettings(std::unique_ptr<Settings> store);

// "$XDG_DATA_HOME/outpost/settings.db", or "~/.local/share/outpost/settings.db".
std::string defaultSettingsPath();

}  // namespace engine

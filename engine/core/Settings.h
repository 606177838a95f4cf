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
  enum class Access {
    ReadWrite,  // the game: creates the store, keeps a damaged one aside
    ReadOnly,   // a look at a store: creates, renames and moves nothing
  };
  // Opens or creates the store at `path`. A damaged store is moved aside (never overwritten)
  // and a fresh one started; a store that cannot be written (a read-only directory) is read
  // and its progress shown, but nothing is kept; a store that cannot be opened at all leaves
  // the settings in memory. Each case is one log line.
  static std::unique_ptr<Settings> open(const std::string& path, Access access = Access::ReadWrite);
  static std::unique_ptr<Settings> inMemory();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
  void setInt(std::string_view key, int value);
  [[nodiscard]] bool hasKey(std::string_view key) const;
  [[nodiscard]] std::vector<std::pair<std::string, int>> all() const;

  // The writes of one player action (a purchase: the weapon and the cash) reach the store in
  // one commit while a Transaction lives, so a crash leaves all of them or none. Nested
  // transactions join the outermost one.
  class Transaction {
   public:
    explicit Transaction(Settings& s) : s_(s) { ++s_.depth_; }
    ~Transaction() {
      if (--s_.depth_ == 0) s_.flush(true);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Settings& s_;
  };

  // Between frames: writes that are still waiting (the disk refused them, or another program
  // held the store's lock) are tried again. Never waits for the lock.
  void retryPending();

  // The store is on disk and takes writes.
  [[nodiscard]] bool persistent() const { return db_ != nullptr && !readOnly_; }
  // The store's values were read from disk (also when it cannot be written).
  [[nodiscard]] bool readFromDisk() const { return readFromDisk_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  // The file a damaged store was moved to at open ("" if none).
  [[nodiscard]] const std::string& keptAside() const { return keptAside_; }
  // Writes that failed since open (disk full, I/O error, locked); the values stay readable in
  // memory and are written again between frames and with the next write.
  [[nodiscard]] int failedWrites() const { return failedWrites_; }
  // Keys whose value in memory is not in the store yet (a write of theirs failed).
  [[nodiscard]] size_t unsavedCount() const { return unsaved_.size(); }
  // Why a read-only open found no store ("" when it did): no file, or not a settings store.
  [[nodiscard]] const std::string& openError() const { return openError_; }

  // For tests of crash safety: called right after each commit reaches the store.
  static void setCommitObserver(void (*observer)());

 private:
  Settings() = default;
  bool openDb(std::string& error, bool& damaged, bool readOnly);
  bool readAll(std::map<std::string, int, std::less<>>& into, std::string& error, bool& damaged) const;
  void closeDb();
  bool store(std::string_view key, int value);
  // Writes every unsaved key in one commit; `report` says whether a failure is logged.
  bool flush(bool report);
  // Another process wrote the store since we last looked: read it again (our unsaved values win).
  void refresh() const;
  [[nodiscard]] long long dataVersion() const;

  std::string path_;
  std::string keptAside_;
  std::string openError_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  mutable sqlite3_stmt* version_ = nullptr;
  mutable long long seenVersion_ = -1;
  mutable std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> unsaved_;
  std::vector<std::string> justWritten_;  // keys set since the last commit attempt, for its message
  int depth_ = 0;
  int failedWrites_ = 0;
  bool readOnly_ = false;
  bool readFromDisk_ = false;
  bool lockedReported_ = false;
};

// The store every component uses: the current engine's (Engine::settings), which starts in
// memory and is given a file by the runner (or a test). Outside any engine, a store of its own.
// Defined with the engine.
Settings& settings();
void setSettings(std::unique_ptr<Settings> store);

// "$XDG_DATA_HOME/outpost/settings.db", or "$HOME/.local/share/outpost/settings.db"; "" when
// neither is set (the game then keeps its settings in memory rather than in the working
// directory).
std::string defaultSettingsPath();

}  // namespace engine

// Configuration files under the assets' "config/" folder: YAML maps of sections, each a map of
// scalar values ("ads.yaml": ad identifiers by the component that sets them). Read once per
// process; yaml-cpp stays inside the engine.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ConfigFile {
 public:
  struct Entry {
    std::string value;
    int line = 0;
  };
  using Section = std::map<std::string, Entry, std::less<>>;

  // Parses YAML text; `shownName` is used in faults ("config/ads.yaml:3: ...").
  static ConfigFile parse(const std::string& text, const std::string& shownName);

  // "<assetsDir>/config/<name>.yaml", read on first use and kept. A name is a plain file name,
  // never a path. A missing or faulty file is one log line per fault, and what could be read
  // is kept.
  static const ConfigFile& get(const std::string& assetsDir, std::string_view name);
  // Forgets every file read (tests; a changed assets directory).
  static void forget();

  [[nodiscard]] const Section* section(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, Section, std::less<>>& sections() const { return sections_; }
  [[nodiscard]] std::optional<std::string> value(std::string_view section, std::string_view key) const;
  [[nodiscard]] const std::string& shownName() const { return shownName_; }
  [[nodiscard]] const std::vector<std::string>& faults() const { return faults_; }

 private:
  std::string shownName_;
  std::map<std::string, Section, std::less<>> sections_;
  std::vector<std::string> faults_;
};

}  // namespace engine

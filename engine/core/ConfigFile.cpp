/*
 * Reads YAML configuration into sections of key and text, collecting faults instead of throwing on
 * malformed input. get() checks the name, reads the file, passes its text to parse() and keeps the
 * result in a process-wide cache; section() and value() then look things up in it. A fault in one
 * section or value does not discard the others, but a syntax error leaves no sections at all.
 */
#include "engine/core/ConfigFile.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// yaml-cpp counts lines from 0, so a node on the first line is shown as "file:1".
std::string at(const std::string& file, const YAML::Node& n) { return file + ":" + std::to_string(n.Mark().line + 1); }

// Letters, digits, '_' and '-' alone pass, so "ads" is accepted while "../ads" and "ads.yaml" are
// not; this keeps get() inside the config folder.
bool plainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::map<std::string, std::unique_ptr<ConfigFile>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<ConfigFile>, std::less<>> files;
  return files;
}

}  // namespace

ConfigFile ConfigFile::parse(const std::string& text, const std::string& shownName) {
  ConfigFile cfg;
  cfg.shownName_ = shownName;
  YAML::Node doc;
  try {
    doc = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    cfg.faults_.push_back(shownName + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    return cfg;
  }
  // An empty document is valid and simply has no sections.
  if (doc.IsNull()) return cfg;
  if (!doc.IsMap()) {
    cfg.faults_.push_back(at(shownName, doc) + ": expected sections (a map of maps)");
    return cfg;
  }
  for (const auto& s : doc) {
    const std::string name = s.first.as<std::string>("");
    if (s.second.IsNull()) {
      // The lookup itself creates the section, so one without values is present but empty rather
      // than missing.
      cfg.sections_[name];
      continue;
    }
    if (!s.second.IsMap()) {
      cfg.faults_.push_back(at(shownName, s.second) + ": " + name + ": expected a map of values");
      continue;
    }
    Section& section = cfg.sections_[name];
    for (const auto& kv : s.second) {
      const std::string key = kv.first.as<std::string>("");
      // Values are not repeated in faults: they may be keys or signatures.
      if (!kv.second.IsScalar()) {
        cfg.faults_.push_back(at(shownName, kv.second) + ": " + name + "." + key + ": expected a single value");
        continue;
      }
      section[key] = Entry{kv.second.Scalar(), kv.second.Mark().line + 1};
    }
  }
  return cfg;
}

const ConfigFile& ConfigFile::get(const std::string& assetsDir, std::string_view name) {
  auto& files = cache();
  // The directory is part of the key, so the same name under another assets directory is read
  // separately.
  const std::string cacheKey = assetsDir + "\n" + std::string(name);
  if (auto it = files.find(cacheKey); it != files.end()) return *it->second;
  const std::string shown = "config/" + std::string(name) + ".yaml";
  auto cfg = std::make_unique<ConfigFile>();
  cfg->shownName_ = shown;
  if (!plainName(name)) {
    cfg->faults_.push_back(shown + ": not a configuration file name");
  } else if (assetsDir.empty()) {
    cfg->faults_.push_back(shown + ": no assets directory to read it from");
  } else {
    std::ifstream in(assetsDir + "/" + shown);
    if (!in) {
      cfg->faults_.push_back(shown + ": cannot be read");
    } else {
      std::stringstream text;
      text << in.rdbuf();
      *cfg = parse(text.str(), shown);
    }
  }
  // Failed reads are cached too: the faults are logged once, and a file added later is not noticed
  // until forget() is called.
  for (const auto& f : cfg->faults_) log::error(f);
  return *files.emplace(cacheKey, std::move(cfg)).first->second;
}

// Destroys the cached objects, so references from get() and pointers from section() must not be
// used afterwards.
void ConfigFile::forget() { cache().clear(); }

const ConfigFile::Section* ConfigFile::section(std::string_view name) const {
  const auto it = sections_.find(name);
  return it == sections_.end() ? nullptr : &it->second;
}

// Gives nullopt for a missing section or key, while a key with empty text gives an empty string.
std::optional<std::string> ConfigFile::value(std::string_view sectionName, std::string_view key) const {
  const Section* s = section(sectionName);
  if (!s) return std::nullopt;
  const auto it = s->find(key);
  if (it == s->end()) return std::nullopt;
  return it->second.value;
}

}  // namespace engine

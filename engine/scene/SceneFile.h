// Scene files (YAML) and object templates: parsed once into descriptions, then built into
// objects. Every fault reads "file:line: object/Component.field: what is wrong".
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/SceneValue.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

struct ComponentDesc {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<std::pair<const FieldInfo*, SceneValue>> fields;
  int line = 0;
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool persistent = false;  // kept across scene loads
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  int line = 0;

  // An instance of an object template: the template's objects, renamed and placed by this
  // description, with field values set per instance ("Component.field" or
  // "Child/Path:Component.field"), and this description's children added.
  std::string templateName;
  struct Override {
    std::string target;     // child path inside the instance ("" for its root)
    std::string component;  // class name
    std::string field;
    SceneValue value;
  };
  std::vector<Override> overrides;
  bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
};

// A copyable description of objects.
class Template {
 public:
  std::string name;
  std::string file;
  ObjectDesc root;
};

using TemplateLibrary = std::map<std::string, std::unique_ptr<Template>, std::less<>>;

struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<ObjectDesc> roots;
  TemplateLibrary templates;       // the scene's own
  const TemplateLibrary* shared = nullptr;  // templates every scene may use
  [[nodiscard]] const Template* findTemplate(std::string_view n) const;
};

// What yaml-cpp says of a text nested past its limit ("bad file", at the end of the text), as
// "nested too deeply to read" at the line where the nesting passed the limit; other messages
// as they are, at `line`.
std::string yamlFaultText(const std::string& message, int& line, const std::string& text);

// Parses YAML text (file is the name used in faults). Faults are appended; null when the
// text could not be read as a scene at all.
std::unique_ptr<SceneDesc> parseScene(const std::string& text, const std::string& file, std::vector<std::string>& faults);
std::unique_ptr<SceneDesc> parseSceneFile(const std::string& path, const std::string& shownName, std::vector<std::string>& faults);
// A file holding only templates (a shared library).
bool parseTemplatesText(const std::string& text, const std::string& shownName, TemplateLibrary& into, std::vector<std::string>& faults);
bool parseTemplates(const std::string& path, const std::string& shownName, TemplateLibrary& into, std::vector<std::string>& faults);

// Builds a scene's objects without bringing them to life; returns the roots. On faults the
// caller discards them and keeps the current scene.
// Warnings (values that load but will not work as meant) go to `warnings`, else to the log.
std::vector<SceneObject*> buildScene(Engine& engine, const SceneDesc& scene, std::vector<std::string>& faults,
                                     std::vector<std::string>* warnings = nullptr);
// A live copy of a template; faults are logged.
SceneObject* instantiateTemplate(Engine& engine, const Template& tmpl, SceneObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation);

}  // namespace engine

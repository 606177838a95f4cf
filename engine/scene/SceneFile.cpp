/*
 * Turns YAML text into live objects in two stages. Parsing copies the yaml-cpp tree into
 * SceneValues under a size budget, then a Parser turns those into descriptions with classes and
 * fields already looked up. A Builder makes the objects from the descriptions, expanding template
 * instances, and queues every field value; only when the whole tree stands are the values read,
 * because they may refer to objects made later. Faults are collected in a caller's list rather
 * than stopping at the first. The queue points into the descriptions, so these must stay unchanged
 * until the build returns.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace engine {
namespace {

// What one file may expand to. YAML aliases repeat a node without repeating its text (nine
// levels of nine aliases are 609 bytes and 387 million values), and a template may name itself
// several times; the shipped scenes need a small part of this.
constexpr size_t kMaxValuesPerFile = 1'000'000;
// Counted while building, not while parsing, since a short description can expand to many objects
// through templates. Exactly 100,000 pass; the next one is a fault.
constexpr size_t kMaxObjectsPerBuild = 100'000;
// 16 MiB, checked while reading, before the YAML parser sees the text.
constexpr size_t kMaxFileBytes = 16u << 20;

// Thrown by convert when the budget runs out, to leave the recursion at once; readYaml turns it
// into a fault at this line.
struct Expansion {
  int line;
};

// Copies depth first. The one budget is shared by reference through the whole recursion, so an
// aliased node is charged again at each use. The list [a, b] costs 3: itself and two items. Map
// keys are not charged, and yaml-cpp's lines count from 0, hence the + 1.
SceneValue convert(const YAML::Node& n, size_t& budget) {
  SceneValue v;
  v.line = n.Mark().line + 1;
  if (budget == 0) throw Expansion{v.line};
  --budget;
  switch (n.Type()) {
    case YAML::NodeType::Scalar: v.kind = SceneValue::Kind::Scalar; v.scalar = n.Scalar(); break;
    case YAML::NodeType::Sequence:
      v.kind = SceneValue::Kind::List;
      for (const auto& item : n) v.items.push_back(convert(item, budget));
      break;
    case YAML::NodeType::Map:
      v.kind = SceneValue::Kind::Map;
      // A key that is itself a list or map makes as<std::string> throw a YAML exception, which
      // readYaml reports.
      for (const auto& kv : n) v.map.push_back({kv.first.as<std::string>(), convert(kv.second, budget)});
      break;
    default: v.kind = SceneValue::Kind::Null; break;
  }
  return v;
}

struct Parser {
  const std::string& file;
  std::vector<std::string>& faults;

  void fault(int line, const std::string& where, const std::string& what) {
    faults.push_back(file + ":" + std::to_string(line) + ": " + where + ": " + what);
  }

  // A reader returns an empty string on success, otherwise the text of what is wrong.
  template <class T, class R>
  void scalarKey(const SceneValue& v, const std::string& where, R reader, T& out) {
    if (auto e = reader(v, out); !e.empty()) fault(v.line, where, e);
  }

  // Fills `out` from a map and recurses for children. A fault does not end the parse, so one pass
  // can report many; whoever uses the description must look at the faults as well.
  void object(const SceneValue& v, const std::string& parentPath, ObjectDesc& out) {
    out.line = v.line;
    if (v.kind != SceneValue::Kind::Map) {
      fault(v.line, parentPath.empty() ? "objects" : parentPath, "an object must be a map with a name");
      return;
    }
    // Read ahead of the other keys: the name may fall back to it and 'set' is allowed only with
    // it, in whatever order the file lists them.
    const SceneValue* tmpl = v.get("template");
    if (tmpl) {
      if (tmpl->kind != SceneValue::Kind::Scalar || tmpl->scalar.empty())
        fault(tmpl->line, parentPath.empty() ? "objects" : parentPath, "template must name an object template");
      else out.templateName = tmpl->scalar;
    }
    if (const SceneValue* n = v.get("name"); n && n->kind == SceneValue::Kind::Scalar) {
      out.name = n->scalar;
      out.hasName = true;
    } else if (!out.templateName.empty()) {
      // An instance without a name takes its template's: '- template: Crate' makes an object named
      // Crate.
      out.name = out.templateName;
    } else {
      fault(v.line, parentPath.empty() ? "objects" : parentPath, "object without a name");
    }
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    for (auto& [key, val] : v.map) {
      if (key == "name" || key == "template") continue;
      // The has... flags record that the key was written, so that makeInstance can tell a stated
      // value from a default. An instance that says nothing of its layer keeps the template's,
      // while 'layer: 0' replaces it.
      if (key == "tag") { scalarKey(val, path + ".tag", readString, out.tag); out.hasTag = true; }
      else if (key == "layer") { scalarKey(val, path + ".layer", readInt, out.layer); out.hasLayer = true; }
      else if (key == "active") { scalarKey(val, path + ".active", readBool, out.active); out.hasActive = true; }
      else if (key == "set") {
        if (out.templateName.empty()) { fault(val.line, path, "'set' is for template instances"); continue; }
        if (val.kind != SceneValue::Kind::Map) { fault(val.line, path, "set must map Component.field to values"); continue; }
        for (auto& [target, value] : val.map) {
          ObjectDesc::Override o;
          std::string t = target;
          // The last colon ends the child path, and the first dot after it ends the class name.
          // 'Turret/Barrel:Gun.damage' gives target Turret/Barrel, component Gun and field damage;
          // without a colon the target stays empty, meaning the instance's root.
          if (auto colon = t.rfind(':'); colon != std::string::npos) {
            o.target = t.substr(0, colon);
            t = t.substr(colon + 1);
          }
          const auto dot = t.find('.');
          // Rejects a missing dot, an empty class name ('.damage') and an empty field name
          // ('Gun.').
          if (dot == std::string::npos || dot == 0 || dot + 1 == t.size()) {
            fault(value.line, path, "'" + target + "': expected Component.field or Child/Path:Component.field");
            continue;
          }
          o.component = t.substr(0, dot);
          o.field = t.substr(dot + 1);
          o.value = value;
          out.overrides.push_back(std::move(o));
        }
      }
      else if (key == "keepAcrossLoads") scalarKey(val, path + ".keepAcrossLoads", readBool, out.persistent);
      else if (key == "position") {
        out.hasPosition = true;
        // A glm vec3 keeps x, y and z side by side, so the address of x serves as an array of
        // three floats.
        if (auto e = readFloats(val, &out.position.x, 3, 3); !e.empty()) fault(val.line, path + ".position", e);
      } else if (key == "rotation") {
        out.hasRotation = true;
        if (auto e = readEuler(val, out.rotation); !e.empty()) fault(val.line, path + ".rotation", e);
      } else if (key == "scale") {
        out.hasScale = true;
        if (auto e = readFloats(val, &out.scale.x, 3, 3); !e.empty()) fault(val.line, path + ".scale", e);
      } else if (key == "components") {
        // A key with nothing after it reads as null and counts as an empty list.
        if (val.kind == SceneValue::Kind::Null) continue;
        if (val.kind != SceneValue::Kind::List) { fault(val.line, path, "components must be a list"); continue; }
        for (auto& c : val.items) component(c, path, out);
      } else if (key == "children") {
        if (val.kind == SceneValue::Kind::Null) continue;
        if (val.kind != SceneValue::Kind::List) { fault(val.line, path, "children must be a list"); continue; }
        // The recursion appends only to the new child's own lists, so the reference from
        // emplace_back stays good throughout the call.
        for (auto& c : val.items) object(c, path, out.children.emplace_back());
      } else {
        fault(val.line, path, "unknown key '" + key + "'");
      }
    }
  }

  // Resolves the class and field names now but leaves the values unread, as they may name objects
  // that do not exist yet. A component whose type fails is left out; an unknown field drops just
  // that field.
  void component(const SceneValue& v, const std::string& path, ObjectDesc& obj) {
    if (v.kind != SceneValue::Kind::Map) { fault(v.line, path, "a component must be a map with a type"); return; }
    const SceneValue* type = v.get("type");
    if (!type || type->kind != SceneValue::Kind::Scalar) { fault(v.line, path, "component without a type"); return; }
    const ClassInfo* cls = findClass(type->scalar);
    // A class may be registered without a create function; such a type cannot be listed in a
    // scene.
    if (!cls || !cls->create) { fault(type->line, path + "/" + type->scalar, "unknown component type"); return; }
    ComponentDesc d;
    d.cls = cls;
    d.line = v.line;
    for (auto& [key, val] : v.map) {
      if (key == "type") continue;
      const std::string where = path + "/" + cls->name + "." + key;
      if (key == "enabled") { scalarKey(val, where, readBool, d.enabled); continue; }
      const FieldInfo* f = cls->findField(key);
      if (!f) { fault(val.line, where, "unknown field"); continue; }
      d.fields.emplace_back(f, val);
    }
    obj.components.push_back(std::move(d));
  }

  // Adds to a library that may already hold templates from other files. Names are unique in it:
  // the first of a name stays and a later one is a fault.
  void templates(const SceneValue& v, TemplateLibrary& into) {
    if (v.kind == SceneValue::Kind::Null) return;
    if (v.kind != SceneValue::Kind::List) { fault(v.line, "templates", "must be a list of objects"); return; }
    for (auto& item : v.items) {
      // Held by pointer, so a Template keeps its address when the library grows or moves; a build
      // keeps pointers into it.
      auto t = std::make_unique<Template>();
      t->file = file;
      object(item, "", t->root);
      t->name = t->root.name;
      if (into.count(t->name)) fault(item.line, t->name, "a template of this name already exists");
      else into.emplace(t->name, std::move(t));
    }
  }
};

// Reports at most one fault, since nothing can be read past it. `out` is assigned only once the
// whole conversion has succeeded.
bool readYaml(const std::string& text, const std::string& file, std::vector<std::string>& faults, SceneValue& out) {
  try {
    YAML::Node doc = YAML::Load(text);
    size_t budget = kMaxValuesPerFile;
    out = convert(doc, budget);
    return true;
  } catch (const Expansion& e) {
    faults.push_back(file + ":" + std::to_string(e.line) + ": the file expands to more than " +
                     std::to_string(kMaxValuesPerFile) + " values (aliases repeating aliases?)");
    return false;
  } catch (const YAML::Exception& e) {
    int line = e.mark.line + 1;
    // May move `line` to where the nesting went too deep, so it has to run before the fault text
    // is put together.
    const std::string what = yamlFaultText(e.msg, line, text);
    faults.push_back(file + ":" + std::to_string(line) + ": " + what);
    return false;
  }
}

// `path` is what gets opened, `shownName` what the fault shows, and `what` completes its sentence.
bool readFile(const std::string& path, const std::string& shownName, const char* what, std::string& out,
              std::vector<std::string>& faults) {
  if (std::string why = readRegularFile(path, out, kMaxFileBytes); !why.empty()) {
    faults.push_back(shownName + ": the " + what + " " + why);
    return false;
  }
  return true;
}

// ---- building ------------------------------------------------------------------------------

struct Builder : LoadContext {
  Engine& engine;
  const SceneDesc* scene = nullptr;  // the scene being built, or the one a template is copied into
  bool copying = false;              // a run-time copy of a template (not a scene build)
  std::vector<SceneObject*> roots;
  std::vector<std::string>& faults;
  struct Pending {
    Component* c;
    const FieldInfo* field;
    const SceneValue* value;
    std::string path;           // object path, for faults
    const std::string* file;    // file the value was read from
    SceneObject* base;          // root of the template instance the value belongs to, or null
  };
  // Values in the order they will be written. A later entry for the same field overwrites an
  // earlier one, which is how 'set' wins over the template's value.
  std::vector<Pending> pending;
  SceneObject* base = nullptr;  // while applying a value: its template instance root
  // The entry being read, which tells warn() where the value came from; null outside applyFields.
  const Pending* applying = nullptr;
  std::vector<std::string>* warnings = nullptr;  // null: warnings go to the log
  size_t made = 0;              // objects made, against kMaxObjectsPerBuild
  bool tooMany = false;
  bool nestReported = false;
  // The first root of each name, for paths from the scene's roots (a scene may have 100,000).
  std::unordered_map<std::string_view, SceneObject*> rootByName;
  // How many roots the index was built from. A different count means roots were added, and the
  // index is rebuilt.
  size_t indexedRoots = 0;

  Builder(Engine& e, std::vector<std::string>& f) : engine(e), faults(f) { pending.reserve(64); }

  // Inside a template, paths are relative to the instance first; then from the scene's roots
  // (a copy made at run time sees the live scene).
  SceneObject* findObject(std::string_view path) override {
    // With base named Tank, the paths '', '.' and 'Tank' all mean the instance itself, and
    // 'Tank/Turret' is looked up as its child 'Turret'. A path not found there goes on to the
    // wider search below.
    if (base) {
      if (path.empty() || path == "." || path == base->name) return base;
      std::string_view rel = path;
      if (rel.starts_with(base->name + "/")) rel.remove_prefix(base->name.size() + 1);
      if (SceneObject* o = base->findChild(rel)) return o;
    }
    if (copying) return engine.find(path);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (indexedRoots != roots.size()) {
      rootByName.clear();
      // emplace ignores a name already present, so the first root of a name is the one indexed.
      for (SceneObject* r : roots) rootByName.emplace(r->name, r);
      indexedRoots = roots.size();
    }
    const auto it = rootByName.find(first);
    if (it == rootByName.end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    // Later roots of the same name are tried when the first has no such child.
    if (SceneObject* c = it->second->findChild(path.substr(slash + 1))) return c;
    for (SceneObject* r : roots)
      if (r != it->second && r->name == first)
        if (SceneObject* c = r->findChild(path.substr(slash + 1))) return c;
    return nullptr;
  }

  const Template* findTemplate(std::string_view name) override { return scene ? scene->findTemplate(name) : nullptr; }

  // Meant for a codec reading a value; a warning raised at another time has no place to point to
  // and is dropped.
  void warn(const std::string& what) override {
    if (!applying) return;
    const Pending& p = *applying;
    const std::string line = *p.file + ":" + std::to_string(p.value->line) + ": " + p.path + "/" +
                             std::string(p.c->className()) + "." + p.field->name + ": " + what;
    if (warnings) warnings->push_back(line);
    else log::warning(line);
  }

  void fault(const std::string& file, int line, const std::string& where, const std::string& what) {
    faults.push_back(file + ":" + std::to_string(line) + ": " + where + ": " + what);
  }

  // `startsInstance`: `d` is a template's root, so values inside resolve against this object.
  SceneObject& make(const ObjectDesc& d, SceneObject* parent, const std::string& parentPath, const std::string& file,
                    SceneObject* instanceRoot, bool startsInstance, int depth = 0) {
    // Handed over before counting: makeInstance calls back here for the template's root, which is
    // then counted once.
    if (!d.templateName.empty()) return makeInstance(d, parent, parentPath, file, depth);
    if (++made > kMaxObjectsPerBuild) return overBudget(d, parent, parentPath, file);
    SceneObject& o = engine.newObject(d.name, parent, false);
    o.tag = d.tag;
    o.layer = d.layer;
    o.setActive(d.active);
    // Only a root can be kept across loads; the flag on a child has no effect.
    if (d.persistent && !parent) engine.dontDestroyOnLoad(o);
    o.transform.setLocalPosition(d.position);
    o.transform.setLocalRotation(d.rotation);
    o.transform.setLocalScale(d.scale);
    const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    // Passed down to the children, so a value deep inside a template still resolves from the
    // instance's root. It is null for plain scene objects.
    SceneObject* b = startsInstance ? &o : instanceRoot;
    for (const ComponentDesc& cd : d.components) {
      Component& c = o.addComponent(*cd.cls);
      c.setEnabled(cd.enabled);
      // The entry holds the addresses of the value and the file name, not copies, so `file` must
      // be a string that outlives the build, as the scene's or template's own does.
      for (auto& [field, value] : cd.fields) pending.push_back({&c, field, &value, path, &file, b});
    }
    // The depth is passed on unchanged because it counts templates within templates, not levels of
    // the object tree. A child that is itself an instance starts a new base of its own.
    for (const ObjectDesc& ch : d.children) make(ch, &o, path, file, b, false, depth);
    return o;
  }

  // Past the budget: one fault, and an empty stand-in for each object not made.
  SceneObject& overBudget(const ObjectDesc& d, SceneObject* parent, const std::string& parentPath,
                          const std::string& file) {
    if (!tooMany)
      fault(file, d.line, parentPath.empty() ? d.name : parentPath + "/" + d.name,
            "the scene expands to more than " + std::to_string(kMaxObjectsPerBuild) + " objects");
    // Set after the test above, so the fault is reported once however many objects follow. The
    // caller still gets an object to refer to, but its components and children are not made.
    tooMany = true;
    return engine.newObject(d.name, parent, false);
  }

  // Builds the template's tree, then lays the instance's description over it: name and placement,
  // extra components, 'set' values, and last its own children.
  SceneObject& makeInstance(const ObjectDesc& d, SceneObject* parent, const std::string& parentPath,
                            const std::string& file, int depth) {
    // Tested here as well so that the fault names the instance's own file and line rather than the
    // template's.
    if (made >= kMaxObjectsPerBuild) return overBudget(d, parent, parentPath, file);
    const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    const Template* t = scene ? scene->findTemplate(d.templateName) : nullptr;
    // An instance in the scene has depth 0 and each template inside a template adds 1, so 17
    // nested levels build and the next is a fault. This is what ends a template that names itself.
    if (!t || depth > 16) {
      // Said once: a template naming itself reaches the limit on every branch.
      if (!t || !nestReported)
        fault(file, d.line, path, t ? "templates nest too deeply" : "no object template named '" + d.templateName + "'");
      nestReported = nestReported || t;
      return engine.newObject(d.name, parent, false);
    }
    // The template's own file goes with it, so faults in its values point there. Their paths show
    // the template's root name, since the renaming comes afterwards.
    SceneObject& o = make(t->root, parent, parentPath, t->file, nullptr, true, depth + 1);
    // Renamed before any value is read, so findObject compares paths with the instance's name.
    o.name = d.name;
    if (d.hasTag) o.tag = d.tag;
    if (d.hasLayer) o.layer = d.layer;
    if (d.hasActive) o.setActive(d.active);
    if (d.hasPosition) o.transform.setLocalPosition(d.position);
    if (d.hasRotation) o.transform.setLocalRotation(d.rotation);
    if (d.hasScale) o.transform.setLocalScale(d.scale);
    if (d.persistent && !parent) engine.dontDestroyOnLoad(o);
    // Components listed on the instance join the template's; their values are the scene's,
    // with the instance tried first, as for 'set'.
    for (const ComponentDesc& cd : d.components) {
      Component& c = o.addComponent(*cd.cls);
      c.setEnabled(cd.enabled);
      for (auto& [field, value] : cd.fields) pending.push_back({&c, field, &value, path, &file, &o});
    }
    // Queued after the template's values and the instance's added components, so these can be
    // overridden too. The instance's own children do not exist yet and cannot be targets.
    for (auto& ov : d.overrides) {
      SceneObject* target = ov.target.empty() ? &o : o.findChild(ov.target);
      const std::string where = path + (ov.target.empty() ? "" : "/" + ov.target) + "/" + ov.component + "." + ov.field;
      if (!target) { fault(file, ov.value.line, where, "the instance has no child '" + ov.target + "'"); continue; }
      Component* comp = nullptr;
      // If an object has two components of the class, the first one is taken.
      for (auto& c : target->components())
        if (c->className() == ov.component) { comp = c.get(); break; }
      if (!comp) { fault(file, ov.value.line, where, "no such component on that object"); continue; }
      const FieldInfo* f = comp->classInfo().findField(ov.field);
      if (!f) { fault(file, ov.value.line, where, "unknown field"); continue; }
      // Set from the scene: the value's paths are the scene's, with the instance tried first.
      pending.push_back({comp, f, &ov.value, path + (ov.target.empty() ? "" : "/" + ov.target), &file, &o});
    }
    // A null instance root: these children belong to the description that lists them, so their
    // values are not looked up inside the instance.
    for (const ObjectDesc& ch : d.children) make(ch, &o, path, file, nullptr, false, depth);
    return o;
  }

  // Runs once all objects exist. The first pass writes every value in queue order, the second
  // checks each component that was given values.
  void applyFields() {
    for (auto& p : pending) {
      base = p.base;
      applying = &p;
      std::string err;
      try {
        // The codec writes straight into the component's field and may call back findObject,
        // findTemplate or warn, which rely on `base` and `applying` set above. An exception
        // becomes a fault like a returned text, and the remaining values are still read.
        err = p.field->codec.read(*p.value, p.field->address(*p.c), *this);
      } catch (const std::exception& e) {
        err = e.what();
      }
      if (!err.empty()) fault(*p.file, p.value->line, p.path + "/" + std::string(p.c->className()) + "." + p.field->name, err);
    }
    base = nullptr;
    applying = nullptr;
    // Then each component's values as a whole, once per component, where its last value was.
    std::unordered_map<const Component*, const Pending*> last;
    // Each later entry replaces the one before, leaving the component's last. The addresses hold
    // because the queue no longer grows.
    for (auto& p : pending)
      if (p.c->classInfo().validate) last[p.c] = &p;
    // Walks the queue instead of the map, whose order is arbitrary, so faults come out in build
    // order.
    for (auto& p : pending) {
      auto it = last.find(p.c);
      if (it == last.end() || it->second != &p) continue;
      if (std::string err = p.c->classInfo().validate(*p.c); !err.empty())
        fault(*p.file, p.value->line, p.path + "/" + std::string(p.c->className()), err);
    }
  }

};

}  // namespace

std::string yamlFaultText(const std::string& message, int& line, const std::string& text) {
  // An exception without a position has line -1, which the caller's + 1 makes 0; faults count from
  // 1.
  line = std::max(line, 1);
  if (message != "bad file" && message.find("recursion") == std::string::npos) return message;
  // The first line where brackets open deeper than anything a scene needs.
  int depth = 0, at = 1;
  // Counts plain characters, including brackets in quotes or comments. The 257th bracket open at
  // once sets the line; if there is none, as when indentation does the nesting, the parser's line
  // stays.
  for (const char c : text) {
    if (c == '\n') ++at;
    else if (c == '[' || c == '{') {
      if (++depth > 256) {
        line = at;
        break;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return "nested too deeply to read";
}

// The scene's own templates come first, so one of them hides a shared template of the same name.
const Template* SceneDesc::findTemplate(std::string_view n) const {
  if (auto it = templates.find(n); it != templates.end()) return it->second.get();
  if (shared)
    if (auto it = shared->find(n); it != shared->end()) return it->second.get();
  return nullptr;
}

// A result that is not null may still come with faults, so callers need to check both.
std::unique_ptr<SceneDesc> parseScene(const std::string& text, const std::string& file, std::vector<std::string>& faults) {
  SceneValue doc;
  if (!readYaml(text, file, faults, doc)) return nullptr;
  auto scene = std::make_unique<SceneDesc>();
  scene->file = file;
  Parser p{file, faults};
  if (doc.kind == SceneValue::Kind::Null) return scene;  // an empty scene
  if (doc.kind != SceneValue::Kind::Map) {
    p.fault(doc.line, "scene", "a scene file is a map with 'objects' (and optionally 'templates')");
    return nullptr;
  }
  for (auto& [key, val] : doc.map) {
    if (key == "objects") {
      if (val.kind == SceneValue::Kind::Null) continue;
      if (val.kind != SceneValue::Kind::List) { p.fault(val.line, "objects", "must be a list"); continue; }
      for (auto& o : val.items) p.object(o, "", scene->roots.emplace_back());
    } else if (key == "templates") {
      // Templates may stand after the objects that use them, since template names are looked up
      // only when building.
      p.templates(val, scene->templates);
    } else if (key == "scene") {
      scene->name = val.scalar;
    } else {
      p.fault(val.line, "scene", "unknown key '" + key + "'");
    }
  }
  return scene;
}

std::unique_ptr<SceneDesc> parseSceneFile(const std::string& path, const std::string& shownName, std::vector<std::string>& faults) {
  std::string text;
  if (!readFile(path, shownName, "scene file", text, faults)) return nullptr;
  return parseScene(text, shownName, faults);
}

bool parseTemplates(const std::string& path, const std::string& shownName, TemplateLibrary& into, std::vector<std::string>& faults) {
  std::string text;
  if (!readFile(path, shownName, "template file", text, faults)) return false;
  return parseTemplatesText(text, shownName, into, faults);
}

// True only if this call added no fault, whatever the list held before. Templates already added
// stay in `into` even when it returns false.
bool parseTemplatesText(const std::string& text, const std::string& shownName, TemplateLibrary& into, std::vector<std::string>& faults) {
  SceneValue doc;
  if (!readYaml(text, shownName, faults, doc)) return false;
  Parser p{shownName, faults};
  const size_t before = faults.size();
  if (const SceneValue* t = doc.kind == SceneValue::Kind::Map ? doc.get("templates") : nullptr) p.templates(*t, into);
  else p.fault(doc.line, "templates", "a template file is a map with 'templates'");
  return faults.size() == before;
}

std::vector<SceneObject*> buildScene(Engine& engine, const SceneDesc& scene, std::vector<std::string>& faults,
                                     std::vector<std::string>* warnings) {
  Builder b(engine, faults);
  b.scene = &scene;
  b.warnings = warnings;
  // Every root is made before applyFields, so a value in the first may refer to an object under
  // the last.
  for (const ObjectDesc& d : scene.roots) b.roots.push_back(&b.make(d, nullptr, "", scene.file, nullptr, false));
  b.applyFields();
  return b.roots;
}

// Returns the copy even when some of its values had faults; those are logged and the fields
// concerned may not hold what was written.
SceneObject* instantiateTemplate(Engine& engine, const Template& tmpl, SceneObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
  std::vector<std::string> faults;
  Builder b(engine, faults);
  b.copying = true;
  // A template may name other templates of the scene it is copied into.
  b.scene = engine.scenes().currentDesc();
  SceneObject& root = b.make(tmpl.root, parent, "", tmpl.file, nullptr, true);
  b.roots.push_back(&root);
  b.applyFields();
  for (auto& f : faults) log::error(f);
  // Placed after the build, so the caller's position and rotation replace the template's; a null
  // leaves the template's as it is.
  if (position) root.transform.setPosition(*position);
  if (rotation) root.transform.setRotation(*rotation);
  // Last, so that the object is attached with its values and placement already set.
  engine.attach(root);
  return &root;
}

}  // namespace engine

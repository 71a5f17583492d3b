/*
 * Turns JSON documents into node trees and swaps whole scenes. A build first creates all nodes and
 * components, then sets the component fields, and last resolves references between nodes, since a
 * path may name a node that comes later in the document. Instantiate and LoadScene take their
 * documents from a cache of parsed assets in the running context, while Build accepts one from any
 * caller. Errors travel up as null or false, and a scene is replaced only after all its roots are
 * built.
 */
#include "engine/template/Template.h"

#include <map>
#include <optional>

#include "engine/app/Context.h"
#include "engine/assets/Assets.h"
#include "engine/json/JsonGuard.h"
#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/FieldValue.h"

namespace engine {

using nlohmann::json;

// The running app's parsed templates, as a part of its context.
struct ParsedTemplates {
  // Keyed by the full asset name, so a scene sits under "Scenes/<name>" beside the templates. The
  // transparent comparison lets a string_view be looked up without making a string.
  std::map<std::string, json, std::less<>> cache;
};

// The running app's scene, as a part of its context.
struct ActiveScene {
  std::string name;
};

namespace {

// Returns a copy of the cached document, so clearing the cache during a build leaves that build's
// document intact. Failures are not cached: the next call tries to load the asset again.
std::optional<json> ParseAsset(std::string_view name) {
  Context& context = Context::Running();
  std::map<std::string, json, std::less<>>& cache = context.Make(context.templates).cache;
  if (auto it = cache.find(name); it != cache.end())
    return it->second;
  const std::optional<std::string> text = Assets::LoadText(name);
  if (!text)
    return std::nullopt;
  std::string problem;
  std::optional<json> doc = ParseJsonWithin(*text, kInputJsonLimits, problem);
  if (!doc) {
    Log::Error("template " + std::string(name) + ": malformed JSON (" + problem + ")");
    return std::nullopt;
  }
  cache.emplace(std::string(name), *doc);
  return doc;
}

// Serves a single build, as pending_ collects the components of one document and is not emptied.
class Builder {
 public:
  explicit Builder(std::string_view source) : source_(source) {}

  std::unique_ptr<Node> Build(const json& doc) {
    std::unique_ptr<Node> root = BuildNode(doc, "");
    if (!root)
      return nullptr;
    TemplateContext context(*root, source_);
    // Runs after the whole tree exists, because the context needs the root. A handle field given
    // as a path only queues a fix-up here.
    for (const Pending& p : pending_) {
      if (!Fail(SetFields(p, context)))
        return nullptr;
    }
    // Must follow the last SetFields, which may still queue fix-ups. They write into the
    // components, so `root` has to stay alive until they have run.
    if (const std::string error = context.RunDeferred(); !error.empty()) {
      Log::Error("template " + source_ + ": " + error);
      return nullptr;
    }
    return root;
  }

 private:
  // A component whose fields wait for the second pass. `fields` points into the document given to
  // Build, which must outlive the builder's work, and `nodePath` serves error messages.
  struct Pending {
    Handle<Component> component;
    std::string kind;
    std::string nodePath;
    const json* fields = nullptr;
  };

  // Returns true when there is no error and the build may go on, and false after logging one.
  bool Fail(const std::string& error) {
    if (error.empty())
      return true;
    Log::Error("template " + source_ + ": " + error);
    return false;
  }

  // Keys left out keep the defaults of RectLayout. On an error the layout may be partly filled,
  // and BuildNode then discards it.
  std::string ReadRect(const json& rect, RectLayout& layout) {
    if (!rect.is_object())
      return "\"rect\" expects an object";
    for (const auto& [key, value] : rect.items()) {
      glm::vec2* target = nullptr;
      if (key == "anchorMin")
        target = &layout.anchorMin;
      if (key == "anchorMax")
        target = &layout.anchorMax;
      if (key == "pivot")
        target = &layout.pivot;
      if (key == "size")
        target = &layout.sizeDelta;
      if (key == "pos")
        target = &layout.anchoredPosition;
      if (target == nullptr)
        return "unknown rect key \"" + key + "\"";
      if (std::string error = ReadNumbers(value, *target); !error.empty())
        return "rect " + key + " " + error;
    }
    return {};
  }

  std::unique_ptr<Node> BuildNode(const json& doc, const std::string& parentPath) {
    if (!doc.is_object()) {
      Fail("node under \"" + parentPath + "\" is not an object");
      return nullptr;
    }
    // The name is read before the other keys because their error messages contain the node's path.
    auto name = doc.find("name");
    if (name == doc.end() || !name->is_string()) {
      Fail("node under \"" + parentPath + "\" has no \"name\"");
      return nullptr;
    }
    std::unique_ptr<Node> node = Node::Create(name->get<std::string>());
    // A root "Menu" with a child "Bg" gives "Menu/Bg". This path starts with the root's own name,
    // unlike the reference paths in field values, which start below the root.
    const std::string path = parentPath.empty() ? node->Name() : parentPath + "/" + node->Name();
    const auto where = [&](const std::string& what) { return "node \"" + path + "\": " + what; };

    for (const auto& [key, value] : doc.items()) {
      std::string error;
      glm::vec3 v = key == "scale" ? glm::vec3(1.0f) : glm::vec3(0.0f);
      // "name" is already read, and the two lists are handled after this loop; they are skipped
      // here so that they don't count as unknown keys.
      if (key == "name" || key == "components" || key == "children") {
        continue;
      } else if (key == "active") {
        if (value.is_boolean()) {
          node->SetActive(value.get<bool>());
        } else {
          error = "\"active\" expects true or false";
        }
      } else if (key == "layer") {
        if (const std::optional<int> layer = JsonNumberAs<int>(value)) {
          node->SetLayer(*layer);
        } else {
          error = "\"layer\" " + IntegerExpected<int>(value);
        }
      } else if (key == "rect") {
        RectLayout layout;
        error = ReadRect(value, layout);
        if (error.empty())
          node->SetRect(layout);
      } else if (key == "position") {
        error = ReadNumbers(value, v);
        if (error.empty())
          node->SetLocalPosition(v);
      } else if (key == "rotation") {
        error = ReadNumbers(value, v);
        if (error.empty())
          node->SetLocalEulerAngles(v);
      } else if (key == "scale") {
        error = ReadNumbers(value, v);
        if (error.empty())
          node->SetLocalScale(v);
      } else {
        error = "unknown key \"" + key + "\"";
      }
      // The path is added only to a real error, since Fail takes an empty text as success.
      if (!Fail(error.empty() ? error : where(error)))
        return nullptr;
    }

    if (auto components = doc.find("components"); components != doc.end()) {
      if (!components->is_array()) {
        Fail(where("\"components\" expects a list"));
        return nullptr;
      }
      for (const json& entry : *components) {
        auto kind = entry.is_object() ? entry.find("kind") : entry.end();
        if (!entry.is_object() || kind == entry.end() || !kind->is_string()) {
          Fail(where("a component has no \"kind\""));
          return nullptr;
        }
        const std::string kindName = kind->get<std::string>();
        std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(kindName);
        if (!component) {
          Fail(where("unknown component kind \"" + kindName + "\""));
          return nullptr;
        }
        Component* raw = node->AttachComponent(std::move(component), kindName);
        // The node owns the component by now. Components queue before the node's children are
        // built, so fields are set from parent to child, in list order within a node.
        pending_.push_back({Handle<Component>(raw), kindName, path, &entry});
      }
    }

    if (auto children = doc.find("children"); children != doc.end()) {
      if (!children->is_array()) {
        Fail(where("\"children\" expects a list"));
        return nullptr;
      }
      for (const json& child : *children) {
        std::unique_ptr<Node> built = BuildNode(child, path);
        if (!built)
          return nullptr;
        // A child joins only once its own subtree is complete. If one fails, the unique_ptrs on
        // the way up destroy everything built so far.
        node->AddChild(std::move(built));
      }
    }
    return node;
  }

  // Stops at the first bad field. An unknown field "foo" of an Image on the root "Bg" is reported
  // as: node "Bg": Image.foo: unknown field.
  std::string SetFields(const Pending& p, TemplateContext& context) {
    Component* component = p.component.Get();
    for (const auto& [field, value] : p.fields->items()) {
      if (field == "kind")
        continue;
      std::string error =
          ComponentRegistry::Instance().SetField(p.kind, *component, field, value, context);
      if (!error.empty())
        return "node \"" + p.nodePath + "\": " + p.kind + "." + field + ": " + error;
    }
    return {};
  }

  std::string source_;
  std::vector<Pending> pending_;
};

}  // namespace

std::unique_ptr<Node> Template::Build(const json& doc, std::string_view source) {
  return Builder(source).Build(doc);
}

std::unique_ptr<Node> Template::Instantiate(std::string_view name) {
  // This local copy must last through Build, whose pending entries point into it.
  const std::optional<json> doc = ParseAsset(name);
  if (!doc)
    return nullptr;
  return Build(*doc, name);
}

bool Template::LoadScene(World& world, std::string_view name) {
  const std::optional<json> doc = ParseAsset("Scenes/" + std::string(name));
  if (!doc)
    return false;
  const json* roots = SceneRoots(*doc, name);
  if (roots == nullptr)
    return false;
  // The roots are gathered here first, so a bad one leaves the current scene in place and destroys
  // those already built.
  std::vector<std::unique_ptr<Node>> built;
  for (const json& root : *roots) {
    std::unique_ptr<Node> node = Build(root, "Scenes/" + std::string(name));
    if (!node)
      return false;
    built.push_back(std::move(node));
  }
  ReplaceScene(world, name, std::move(built));
  return true;
}

// The result points into `doc`, so it is valid only while `doc` lives unchanged. An empty list is
// accepted and makes an empty scene.
const json* Template::SceneRoots(const json& doc, std::string_view name) {
  auto roots = doc.is_object() ? doc.find("roots") : doc.end();
  if (!doc.is_object() || roots == doc.end() || !roots->is_array()) {
    Log::Error("scene " + std::string(name) + ": expects {\"roots\": [...]}");
    return nullptr;
  }
  return &*roots;
}

void Template::ReplaceScene(World& world, std::string_view name,
                            std::vector<std::unique_ptr<Node>> roots) {
  world.ClearScene();
  Context& context = Context::Running();
  // The name changes between clearing and adding: ActiveSceneName still gives the old scene during
  // ClearScene and the new one during AddRoot.
  context.Make(context.scene).name = std::string(name);
  for (auto& node : roots)
    world.AddRoot(std::move(node));
}

const std::string& Template::ActiveSceneName() {
  // Gives the function a string to refer to when there is no context or no scene yet. Otherwise
  // the reference is to the stored name, which changes with the next ReplaceScene.
  static const std::string kNone;
  const Context* context = Context::Current();
  const ActiveScene* scene = context != nullptr ? context->scene.Get() : nullptr;
  return scene != nullptr ? scene->name : kNone;
}

// Checks only that the asset is there; a malformed scene file still counts as existing.
bool Template::SceneExists(std::string_view name) {
  return Assets::Exists("Scenes/" + std::string(name));
}

// Does nothing without a context or a cache. Trees already built stay as they are, and the next
// Instantiate or LoadScene reads its asset afresh.
void Template::ClearCache() {
  if (Context* context = Context::Current(); context != nullptr && context->templates.Get())
    context->templates.Get()->cache.clear();
}

}  // namespace engine

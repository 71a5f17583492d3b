#include "ui/UIUtils.h"

#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "res/ResourceMgr.h"
#include "ui/UIBase.h"

namespace {

// The child at `index`, activated, when `parent` has one.
engine::Node* Reuse(engine::Node& parent, int index) {
  if (index < 0 || static_cast<size_t>(index) >= parent.ChildCount())
    return nullptr;
  engine::Node* node = parent.Child(static_cast<size_t>(index));
  node->SetActive(true);
  return node;
}

}  // namespace

engine::Node* UIUtils::Instantiate(engine::Node& parent, const TemplateAsset& item, int index) {
  if (engine::Node* reused = Reuse(parent, index))
    return reused;
  std::unique_ptr<engine::Node> made = item.Instantiate();
  if (!made)
    return nullptr;
  engine::Node* node = parent.AddChild(std::move(made));
  node->SetLocalScale(glm::vec3(1));
  node->SetActive(true);
  return node;
}

engine::Node* UIUtils::Instantiate(engine::Node& parent, const engine::Node& item, int index) {
  if (engine::Node* reused = Reuse(parent, index))
    return reused;
  std::string path = item.Name();
  const engine::Node* window = item.Parent();
  while (window != nullptr && window->GetComponent<UIBase>() == nullptr) {
    path = window->Name() + "/" + path;
    window = window->Parent();
  }
  const std::shared_ptr<TemplateAsset> windowTemplate =
      window != nullptr ? ResourceMgr::Instance().Load<TemplateAsset>(window->Name()) : nullptr;
  const std::shared_ptr<TemplateAsset> part = windowTemplate ? windowTemplate->Part(path) : nullptr;
  if (!part) {
    engine::Log::Error("UIUtils: no template part for the list item " + path);
    return nullptr;
  }
  return Instantiate(parent, *part, index);
}

void UIUtils::HideChild(engine::Node& obj, int index) {
  for (size_t i = static_cast<size_t>(std::max(index, 0)); i < obj.ChildCount(); ++i) {
    obj.Child(i)->SetActive(false);
  }
}

void UIUtils::DestroyAllChild(engine::Node& obj) {
  for (size_t i = 0; i < obj.ChildCount(); ++i)
    engine::World::Destroy(obj.Child(i));
}

void UIUtils::SetSprite(engine::Image& img, std::string_view picName, std::string_view atlasName,
                        bool isSetNative) {
  const std::shared_ptr<const Sprite> sprite = GetSprite(picName, atlasName);
  img.SetSprite(sprite);
  if (isSetNative)
    img.SetNativeSize();
}

std::shared_ptr<const Sprite> UIUtils::GetSprite(std::string_view picName,
                                                 std::string_view atlasName) {
  return ResourceMgr::Instance().GetSpriteSync(picName, atlasName);
}

/*
 * Reuses, hides and clears the child nodes of lists, and puts atlas sprites into images. To
 * refresh a list, call Instantiate for each index from 0 up, then HideChild with the item count,
 * which keeps surplus nodes for later reuse.
 */
#include "ui/UIUtils.h"

#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "res/ResourceMgr.h"

engine::Node* UIUtils::Instantiate(engine::Node& parent, const TemplateAsset& item, int index) {
  engine::Node* node = nullptr;
  // With three children, index 2 reuses the last one, while 3 or -1 appends a new node at the end.
  if (index >= 0 && static_cast<size_t>(index) < parent.ChildCount()) {
    node = parent.Child(static_cast<size_t>(index));
  } else {
    std::unique_ptr<engine::Node> made = item.Instantiate();
    if (!made)
      return nullptr;
    node = parent.AddChild(std::move(made));
    node->SetLocalScale(glm::vec3(1));
  }
  node->SetActive(true);
  return node;
}

void UIUtils::HideChild(engine::Node& obj, int index) {
  // A negative index counts as 0.
  for (size_t i = static_cast<size_t>(std::max(index, 0)); i < obj.ChildCount(); ++i) {
    obj.Child(i)->SetActive(false);
  }
}

void UIUtils::DestroyAllChild(engine::Node& obj) {
  // Destruction waits for the end of the frame, so the child indices hold while this loop runs.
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

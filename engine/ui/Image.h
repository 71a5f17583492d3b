#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Node.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour without one) over the node's rectangle.
//   Simple: the sprite stretched over the rectangle.
//   Sliced: nine-slice by the sprite's borders (corners keep their size).
//   Filled: the part `fillAmount` of the rectangle, by the fill method from the fill origin.
class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };
  // Fill origins by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  // Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.

  // The image shares the ownership of its sprite's atlas while it shows the sprite.
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  Type GetType() const { return type_; }
  void SetType(Type type);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  // Keep the sprite's aspect ratio, centred in the rectangle (Simple and Filled).
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);
  // Sizes the rectangle to the sprite's own size in pixels.
  void SetNativeSize();

  std::shared_ptr<Texture> MainTexture() const override;
  void Describe(ComponentFacts& facts) const override;

 protected:
  void PopulateMesh(Mesh& mesh) override;

 private:
  void AddSliced(Mesh& mesh, const Rect& rect) const;
  void AddFilled(Mesh& mesh, const Rect& rect) const;
  void AddRadial(Mesh& mesh, const Rect& rect) const;

  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

// A whole texture (or the part uvRect of it: u, v from the top-left, width, height in 0..1).
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  glm::vec4 UvRect() const { return uvRect_; }
  void SetUvRect(glm::vec4 rect);

  std::shared_ptr<Texture> MainTexture() const override { return texture_; }

 protected:
  void PopulateMesh(Mesh& mesh) override;

 private:
  std::shared_ptr<Texture> texture_;
  glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

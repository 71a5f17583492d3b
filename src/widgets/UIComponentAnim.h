#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Singleton.h"
#include "engine/object/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// Frame-driven animations of interface values: rolling numbers on a label, several numbers in a
// rich text, an image's fill, a slider (with a caption, or over levels) and a placement. At most
// one animation per target; each is dropped when it ends, when its widget is gone or hidden, or
// when a new one replaces it. Its owner calls Update once per frame.
class UIComponentAnim : public Singleton<UIComponentAnim> {
 public:
  // Its place in the game.
  static constexpr engine::Part<UIComponentAnim> Game::*kInGame = &Game::widgetAnims;
  // Made by the game, on the first Instance().
  UIComponentAnim() = default;

  class baseAnim {
   public:
    virtual ~baseAnim() = default;

    bool addf = false;
    float begin = 0;
    float end = 0;
    float time = 0;
    float stime = 0;

    virtual void Init(float b, float e, engine::Object* o, float ti);
    // May the animation still run (its widget lives and is shown).
    virtual bool Able() { return false; }
    // Advances by dt seconds; true when finished.
    virtual bool Update(float /*dt*/) { return false; }
    // Whether `o` is this animation's target.
    virtual bool Equal(const engine::Object* /*o*/) const { return false; }
    // Clean-up when removed before its end.
    virtual void Exit(engine::Object* /*o*/) {}

   protected:
    // time / stime in [0, 1] (1 when there is no duration).
    float Progress() const;
  };

  // An animation of a plain label: the label and its colour before the animation.
  class LabelAnim : public baseAnim {
   public:
    engine::Handle<engine::Label> text;
    glm::vec4 defaultColor{1.0f};

    void Init(float b, float e, engine::Object* o, float ti) override;
    bool Able() override;
    bool Equal(const engine::Object* o) const override;

   protected:
    void SetLabel(engine::Label* label);
  };

  // A number that rolls up (green) or down (red), then pops.
  class ShowData : public LabelAnim {
   public:
    bool Update(float dt) override;
    void Exit(engine::Object* o) override;
  };

  // A number that rolls and holds its end value for half a second.
  class GimpedShowData : public LabelAnim {
   public:
    bool Update(float dt) override;
  };

  // The numbers of <color=#xxxxxx>n</color> tags of a rich text, rolling together.
  class NumAnimInStr : public LabelAnim {
   public:
    std::vector<float> beginNums;
    std::vector<float> endNums;
    std::vector<float> clampNums;
    std::string pattern;
    std::string content;
    std::string endContent;

    NumAnimInStr(const std::string& before, const std::string& endText, engine::Label* t, float ti);
    bool Update(float dt) override;
    void Exit(engine::Object* o) override;
  };

  class ImageSlider : public baseAnim {
   public:
    engine::Handle<engine::Image> image;

    void Init(float b, float e, engine::Object* o, float ti) override;
    bool Able() override;
    bool Update(float dt) override;
    bool Equal(const engine::Object* o) const override;
  };

  // A slider's value, with an optional "current/total" caption.
  class SliderAnim : public baseAnim {
   public:
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Label> text;
    float from_Text = 0;
    float to_Text = 0;
    float total_Text = 0;

    void Init(float b, float e, engine::Object* o, float ti) override;
    void SetText(engine::Label* caption, float from, float to, float total);
    bool Able() override;
    bool Update(float dt) override;
    bool Equal(const engine::Object* o) const override;
    void Exit(engine::Object* o) override;

   protected:
    // What the slider shows for a progress value.
    virtual float Shown(float value) const { return value; }
  };

  // Progress as level plus fraction (3.25: a quarter into level 3's bar): the slider shows the
  // fraction, so crossing a level runs the bar to full and again from empty.
  class SliderAnimOverLv : public SliderAnim {
   protected:
    float Shown(float value) const override;
  };

  // Mode 1: world position; 2: local position; 3: anchored position with local z.
  class PositionAnimation : public baseAnim {
   public:
    engine::Handle<engine::Node> trans;
    engine::Handle<engine::Node> rtrans;
    glm::vec3 beginp{0.0f};
    glm::vec3 endp{0.0f};
    int mode = 0;

    using baseAnim::Init;
    void Init(engine::Node* tr, glm::vec3 from, glm::vec3 to, float ti, int placeMode);
    bool Able() override;
    // Each step closes the fraction t of what is left, so it slows towards the end.
    bool Update(float dt) override;
    bool Equal(const engine::Object* o) const override;

   private:
    void SetPos(glm::vec3 position);
    glm::vec3 GetPos() const;
  };

  std::vector<std::unique_ptr<baseAnim>> showList;

  // Each returns whether the animation was added; a missing or hidden target, or equal begin
  // and end values, add nothing.
  bool Add(engine::Label* t, float b, float e, float ti);
  bool AddWithSign(engine::Label* t, float b, float e, float ti);
  bool AddGimped(engine::Label* t, float b, float e, float ti);
  bool AddNumAnimInStr(engine::Label* t, const std::string& before, const std::string& end,
                       float ti);
  bool AddImageSlider(engine::Image* img, float b, float e, float ti);
  bool AddPositionAnimation(engine::Node* trans, glm::vec3 begin, glm::vec3 end, int mode,
                            float ti);
  bool AddSliderAnim(float begin, float end, engine::Slider* slider, float ti);
  bool AddSliderAnimWithText(float begin, float end, engine::Slider* slider, float from, float to,
                             float total, engine::Label* text);
  bool AddSliderAnimOverLv(float begin, float end, engine::Slider* slider, float ti);
  bool AddSliderAnimWithTextOverLv(float begin, float end, engine::Slider* slider, float from,
                                   float to, float total, engine::Label* text);

  // Removes the newest animation of a shown label.
  void Remove(engine::Label* t);
  // Removes every animation of the object, shown or not.
  void Remove(engine::Object* o);
  bool IsTweening(const engine::Object* tx) const;
  void Update(float dt);

 private:
  // Removes the target's animations, newest first, with or without their clean-up.
  void RemoveTarget(const engine::Object* target, bool exit);
  bool AddNumber(engine::Label* t, float b, float e, float ti, std::unique_ptr<baseAnim> anim);
  bool AddSlider(float begin, float end, engine::Slider* slider, float ti,
                 std::unique_ptr<SliderAnim> anim);
};

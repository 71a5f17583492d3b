/*
 * Runs timed animations of labels, image fills, sliders and node positions from one list,
 * showList. The Add functions turn down a target that is not shown, remove what already runs on it
 * and append the new animation. Update ends an animation through Exit when its Able fails; one
 * whose own Update returns true has set its final state and goes without Exit. So the animations'
 * Update methods may use their widget unchecked, while Exit has to check it.
 */
#include "widgets/UIComponentAnim.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <typeinfo>

#include "util/text/CompositeFormat.h"
#include "util/text/StringUtil.h"
#include "widgets/FrameRequest.h"

namespace {

using engine::Label;

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Rounds up: a count down from 5 to 3 shows 4 at 3.2.
std::string Ceiling(float value) {
  return std::to_string(static_cast<long long>(std::ceil(value)));
}

// Exactly a plain label (not a kind derived from it) that is `target`.
bool IsLabel(const engine::Object* o, const engine::Handle<Label>& target) {
  return o != nullptr && typeid(*o) == typeid(Label) && o == target.Get();
}

template <class W>
bool IsShown(const engine::Handle<W>& widget) {
  return widget && widget->GetNode().ActiveInHierarchy();
}

bool IsShown(const engine::Component* widget) {
  return widget != nullptr && widget->GetNode().ActiveInHierarchy();
}

void RestoreLabel(const engine::Handle<Label>& text, glm::vec4 color) {
  if (!text)
    return;
  text->SetColor(color);
  text->GetNode().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace

using Anim = UIComponentAnim;

void Anim::baseAnim::Init(float b, float e, engine::Object* /*o*/, float ti) {
  begin = b;
  end = e;
  stime = ti;
}

// A duration of zero or less counts as complete, which also avoids dividing by zero.
float Anim::baseAnim::Progress() const {
  return stime > 0.0f ? std::clamp(time / stime, 0.0f, 1.0f) : 1.0f;
}

// An object that is not a label leaves the handle empty, so Able fails and the animation is
// dropped.
void Anim::LabelAnim::Init(float b, float e, engine::Object* o, float ti) {
  baseAnim::Init(b, e, o, ti);
  SetLabel(dynamic_cast<Label*>(o));
}

// The colour read here is the one restored later, so an earlier animation's red or green must be
// undone first.
void Anim::LabelAnim::SetLabel(Label* label) {
  text = label;
  if (text)
    defaultColor = text->Color();
}

bool Anim::LabelAnim::Able() {
  return IsShown(text);
}

bool Anim::LabelAnim::Equal(const engine::Object* o) const {
  return IsLabel(o, text);
}

// Counts until stime, then holds the end value for half a second, green for a rise and red for a
// fall, while the label swells and shrinks.
bool Anim::ShowData::Update(float dt) {
  time += dt;
  const std::string prefix = addf ? "+" : "";
  if (time <= stime) {
    text->SetText(prefix + Ceiling(Lerp(begin, end, Progress())));
    return false;
  }
  text->SetText(prefix + Ceiling(end));
  text->SetColor(begin > end ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
  // Peaks at 1.4 a quarter second after stime: 0.1 s past it gives 1 + 0.1 * 1.6 = 1.16.
  const float s = time < stime + 0.25f ? 1.0f + (time - stime) * 4.0f * 0.4f
                                       : 1.0f + (stime - time + 0.5f) * 4.0f * 0.4f;
  text->GetNode().SetLocalScale(glm::vec3(s));
  if (time > stime + 0.5f) {
    RestoreLabel(text, defaultColor);
    return true;
  }
  return false;
}

void Anim::ShowData::Exit(engine::Object* /*o*/) {
  RestoreLabel(text, defaultColor);
}

// Also holds the end value for half a second, so IsTweening stays true that long after the count.
bool Anim::GimpedShowData::Update(float dt) {
  time += dt;
  if (time <= stime) {
    text->SetText(Ceiling(Lerp(begin, end, Progress())));
    return false;
  }
  text->SetText(Ceiling(end));
  return time > stime + 0.5f;
}

// Makes the end text a template: a tagged 12% becomes {0}% in the same tag, with 12 in endNums.
Anim::NumAnimInStr::NumAnimInStr(const std::string& before, const std::string& endText, Label* t,
                                 float ti)
    : pattern("<color=#......>(?<g>[0-9\\.]+)%?</color>") {
  stime = ti;
  SetLabel(t);
  if (endText.empty())
    return;
  endContent = endText;
  // Each number becomes a placeholder where its tag holds it, and only there: a digit that
  // also appears elsewhere (in a colour code, in another number) must stay as it is.
  // A colour tag around a number, with an optional percent sign.
  const std::regex number("<color=#.{6}>([0-9.]+)%?</color>");
  // End of the text already copied. With a number in characters 18 and 19, characters 0 to 17 go
  // in escaped, so their braces are not placeholders, then {0}, and copying resumes at 20.
  size_t copied = 0;
  for (auto it = std::sregex_iterator(endText.begin(), endText.end(), number);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    const auto start = static_cast<size_t>(match.position(1));
    content += CompositeFormat::Escape(std::string_view(endText).substr(copied, start - copied));
    content += "{";
    content += std::to_string(endNums.size());
    content += "}";
    copied = start + static_cast<size_t>(match.length(1));
    endNums.push_back(StringUtil::ToFloat(match.str(1)));
  }
  content += CompositeFormat::Escape(std::string_view(endText).substr(copied));
  // Numbers pair by position, missing begins staying 0: begin 5 against ends 12 and 7 counts 5 to
  // 12 and 0 to 7.
  beginNums.assign(endNums.size(), 0.0f);
  clampNums.assign(endNums.size(), 0.0f);
  size_t i = 0;
  // Extra begin numbers have no end number to pair with and are ignored.
  for (auto it = std::sregex_iterator(before.begin(), before.end(), number);
       it != std::sregex_iterator() && i < beginNums.size(); ++it, ++i) {
    beginNums[i] = StringUtil::ToFloat((*it).str(1));
  }
}

bool Anim::NumAnimInStr::Update(float dt) {
  time += dt;
  if (time > stime) {
    // The text as given, so digits such as 12.50 come back unrounded.
    text->SetText(endContent);
    return true;
  }
  if (endNums.empty())
    return false;
  std::vector<CompositeFormat::Arg> numbers;
  numbers.reserve(endNums.size());
  for (size_t i = 0; i < endNums.size(); ++i) {
    // An equal pair skips the rounding, so 3.25 stays 3.25.
    if (beginNums[i] != endNums[i]) {
      // Rounds to one decimal by printing and reading back: 6.75, a quarter of the way from 5 to
      // 12, becomes 6.8.
      char oneDecimal[48];
      std::snprintf(oneDecimal, sizeof oneDecimal, "%.1f",
                    static_cast<double>(Lerp(beginNums[i], endNums[i], Progress())));
      clampNums[i] = StringUtil::ToFloat(oneDecimal);
    } else {
      clampNums[i] = beginNums[i];
    }
    numbers.emplace_back(CompositeFormat::General(clampNums[i]));
  }
  if (std::optional<std::string> shown = CompositeFormat::Format(content, numbers))
    text->SetText(std::move(*shown));
  return false;
}

void Anim::NumAnimInStr::Exit(engine::Object* /*o*/) {
  RestoreLabel(text, defaultColor);
}

void Anim::ImageSlider::Init(float b, float e, engine::Object* o, float ti) {
  baseAnim::Init(b, e, o, ti);
  image = dynamic_cast<engine::Image*>(o);
}

bool Anim::ImageSlider::Able() {
  return IsShown(image);
}

bool Anim::ImageSlider::Update(float dt) {
  time += dt;
  if (time <= stime) {
    image->SetFillAmount(Lerp(begin, end, Progress()));
    return false;
  }
  // The last step can overshoot stime, so the end is set outright.
  image->SetFillAmount(end);
  return true;
}

bool Anim::ImageSlider::Equal(const engine::Object* o) const {
  return o != nullptr && typeid(*o) == typeid(engine::Image) && o == image.Get();
}

void Anim::SliderAnim::Init(float b, float e, engine::Object* o, float ti) {
  baseAnim::Init(b, e, o, ti);
  slider = dynamic_cast<engine::Slider*>(o);
}

void Anim::SliderAnim::SetText(Label* caption, float from, float to, float total) {
  text = caption;
  from_Text = from;
  to_Text = to;
  total_Text = total;
}

bool Anim::SliderAnim::Able() {
  return IsShown(slider);
}

bool Anim::SliderAnim::Update(float dt) {
  time += dt;
  if (time <= stime) {
    slider->SetValue(Shown(Lerp(begin, end, Progress())));
    if (text) {
      // Cut towards zero: halfway from 10 to 21 reads 15. The final text shows to_Text uncut.
      const auto current = static_cast<long long>(Lerp(from_Text, to_Text, Progress()));
      text->SetText(std::to_string(current) + "/" + CompositeFormat::General(total_Text));
    }
    return false;
  }
  slider->SetValue(Shown(end));
  if (text)
    text->SetText(CompositeFormat::General(to_Text) + "/" + CompositeFormat::General(total_Text));
  return true;
}

bool Anim::SliderAnim::Equal(const engine::Object* o) const {
  return o != nullptr && typeid(*o) == typeid(engine::Slider) && o == slider.Get();
}

// Jumps to the end, so a slider hidden midway is not left part way; the caption stays as it was.
void Anim::SliderAnim::Exit(engine::Object* /*o*/) {
  if (slider)
    slider->SetValue(Shown(end));
}

// Keeps the fraction: 3.25 gives 0.25, and a whole value such as 2 gives 0.
float Anim::SliderAnimOverLv::Shown(float value) const {
  return value - std::trunc(value);
}

// Mode 1 moves the world position, 2 the local one, 3 the anchored one plus local z.
void Anim::PositionAnimation::Init(engine::Node* tr, glm::vec3 from, glm::vec3 to, float ti,
                                   int placeMode) {
  trans = tr;
  beginp = from;
  endp = to;
  stime = ti;
  mode = placeMode;
  // Empty for a node without a rectangle, so Able fails in mode 3.
  rtrans = mode == 3 && tr != nullptr && tr->IsRect() ? tr : nullptr;
  // Jumps to the start at once; SetPos needs mode and rtrans already set.
  SetPos(beginp);
}

bool Anim::PositionAnimation::Able() {
  const engine::Handle<engine::Node>& checked = mode == 3 ? rtrans : trans;
  return checked && checked->ActiveInHierarchy();
}

bool Anim::PositionAnimation::Update(float dt) {
  time += dt;
  if (time >= stime) {
    SetPos(endp);
    return true;
  }
  // Mixes from the current position, not beginp, so the motion depends on the step: 100 units in 1
  // s by 0.25 s steps pass 25, 62.5 and 90.6 before the end.
  SetPos(glm::mix(GetPos(), endp, Progress()));
  return false;
}

bool Anim::PositionAnimation::Equal(const engine::Object* o) const {
  return o != nullptr && o == trans.Get();
}

void Anim::PositionAnimation::SetPos(glm::vec3 position) {
  switch (mode) {
    case 1:
      if (trans)
        trans->SetWorldPosition(position);
      break;
    case 2:
      if (trans)
        trans->SetLocalPosition(position);
      break;
    case 3:
      if (rtrans) {
        rtrans->SetAnchoredPosition(glm::vec2(position));
        // Read after the anchored position is written, so any change that made to x and y is kept.
        glm::vec3 local = rtrans->LocalPosition();
        local.z = position.z;
        rtrans->SetLocalPosition(local);
      }
      break;
    default:
      break;
  }
}

glm::vec3 Anim::PositionAnimation::GetPos() const {
  switch (mode) {
    case 1:
      return trans ? trans->WorldPosition() : glm::vec3(0.0f);
    case 2:
      return trans ? trans->LocalPosition() : glm::vec3(0.0f);
    case 3:
      return rtrans ? glm::vec3(rtrans->AnchoredPosition(), rtrans->LocalPosition().z)
                    : glm::vec3(0.0f);
    default:
      return glm::vec3(0.0f);
  }
}

// Labels are replaced with exit set, because their colour is read anew; sliders without it, so
// they do not jump to the old end value.
void UIComponentAnim::RemoveTarget(const engine::Object* target, bool exit) {
  // Backwards, so an erase shifts only entries already visited.
  for (size_t i = showList.size(); i-- > 0;) {
    if (!showList[i]->Equal(target))
      continue;
    if (exit)
      showList[i]->Exit(nullptr);
    showList.erase(showList.begin() + static_cast<long>(i));
  }
}

// On false the given animation is destroyed and one already running on the label goes on.
bool UIComponentAnim::AddNumber(Label* t, float b, float e, float ti,
                                std::unique_ptr<baseAnim> anim) {
  if (!IsShown(t) || b == e)
    return false;
  // Before Init, which stores the label's colour.
  RemoveTarget(t, true);
  anim->Init(b, e, t, ti);
  showList.push_back(std::move(anim));
  return true;
}

bool UIComponentAnim::Add(Label* t, float b, float e, float ti) {
  return AddNumber(t, b, e, ti, std::make_unique<ShowData>());
}

bool UIComponentAnim::AddWithSign(Label* t, float b, float e, float ti) {
  auto anim = std::make_unique<ShowData>();
  anim->addf = true;
  return AddNumber(t, b, e, ti, std::move(anim));
}

bool UIComponentAnim::AddGimped(Label* t, float b, float e, float ti) {
  return AddNumber(t, b, e, ti, std::make_unique<GimpedShowData>());
}

// Equal texts are not turned down, unlike equal numbers in AddNumber.
bool UIComponentAnim::AddNumAnimInStr(Label* t, const std::string& before, const std::string& end,
                                      float ti) {
  if (!IsShown(t))
    return false;
  // Before the constructor, which stores the label's colour.
  RemoveTarget(t, true);
  showList.push_back(std::make_unique<NumAnimInStr>(before, end, t, ti));
  return true;
}

bool UIComponentAnim::AddImageSlider(engine::Image* img, float b, float e, float ti) {
  if (!IsShown(img) || b == e)
    return false;
  RemoveTarget(img, false);
  auto anim = std::make_unique<ImageSlider>();
  anim->Init(b, e, img, ti);
  showList.push_back(std::move(anim));
  return true;
}

bool UIComponentAnim::AddPositionAnimation(engine::Node* trans, glm::vec3 begin, glm::vec3 end,
                                           int mode, float ti) {
  // The squared distance is compared, so ends closer than 0.00001 units count as equal.
  const glm::vec3 d = begin - end;
  if (trans == nullptr || !trans->ActiveInHierarchy() || glm::dot(d, d) < 1e-10f)
    return false;
  RemoveTarget(trans, false);
  auto anim = std::make_unique<PositionAnimation>();
  anim->Init(trans, begin, end, ti, mode);
  showList.push_back(std::move(anim));
  return true;
}

bool UIComponentAnim::AddSlider(float begin, float end, engine::Slider* slider, float ti,
                                std::unique_ptr<SliderAnim> anim) {
  if (!IsShown(slider) || begin == end)
    return false;
  RemoveTarget(slider, false);
  anim->Init(begin, end, slider, ti);
  showList.push_back(std::move(anim));
  return true;
}

bool UIComponentAnim::AddSliderAnim(float begin, float end, engine::Slider* slider, float ti) {
  return AddSlider(begin, end, slider, ti, std::make_unique<SliderAnim>());
}

// Runs for one second. The caption is not a target: Remove and IsTweening find the animation by
// its slider.
bool UIComponentAnim::AddSliderAnimWithText(float begin, float end, engine::Slider* slider,
                                            float from, float to, float total, Label* text) {
  auto anim = std::make_unique<SliderAnim>();
  anim->SetText(text, from, to, total);
  return AddSlider(begin, end, slider, 1.0f, std::move(anim));
}

// From 1.75 to 3.25 the bar fills up, runs through once in full and stops at a quarter.
bool UIComponentAnim::AddSliderAnimOverLv(float begin, float end, engine::Slider* slider,
                                          float ti) {
  return AddSlider(begin, end, slider, ti, std::make_unique<SliderAnimOverLv>());
}

bool UIComponentAnim::AddSliderAnimWithTextOverLv(float begin, float end, engine::Slider* slider,
                                                  float from, float to, float total, Label* text) {
  auto anim = std::make_unique<SliderAnimOverLv>();
  anim->SetText(text, from, to, total);
  return AddSlider(begin, end, slider, 1.0f, std::move(anim));
}

// A hidden label is skipped; the next Update ends its animation. One match is enough, as adding
// keeps one animation per plain label.
void UIComponentAnim::Remove(Label* t) {
  if (!IsShown(t))
    return;
  for (size_t i = showList.size(); i-- > 0;) {
    if (showList[i]->Equal(t)) {
      showList[i]->Exit(nullptr);
      showList.erase(showList.begin() + static_cast<long>(i));
      return;
    }
  }
}

// Unlike the overload for labels, this one also ends the animation of a hidden target.
void UIComponentAnim::Remove(engine::Object* o) {
  RemoveTarget(o, true);
}

bool UIComponentAnim::IsTweening(const engine::Object* tx) const {
  if (tx == nullptr)
    return false;
  for (const auto& anim : showList) {
    if (anim->Equal(tx))
      return true;
  }
  return false;
}

void UIComponentAnim::Update(float dt) {
  for (size_t i = showList.size(); i-- > 0;) {
    // Not to be used after an erase below, which destroys the animation.
    baseAnim& anim = *showList[i];
    if (!anim.Able()) {
      anim.Exit(nullptr);
      showList.erase(showList.begin() + static_cast<long>(i));
    } else if (anim.Update(dt)) {
      showList.erase(showList.begin() + static_cast<long>(i));
    }
  }
  // Another frame is asked for only while something is left to animate.
  if (!showList.empty())
    RequestNextFrame();
}

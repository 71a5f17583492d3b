#pragma once

#include <map>
#include <string>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

// The bold interface face at any pixel size, for text baked into sprites.
class Typeface {
 public:
  // The bold sibling of `regularPath` ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf"), or the
  // regular face emboldened when there is none.
  explicit Typeface(std::string regularPath);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  // False, with `error` set, when no face opens.
  bool Open(std::string& error);
  // The face's family name ("DejaVu Sans"), for text set by others (an SVG); empty before Open.
  std::string Family();
  // Paints `text` with the middle of its ink box at `centre` (optical centring, not the line
  // box's).
  void Draw(Canvas& canvas, const std::string& text, int pixelSize, glm::vec2 centre,
            glm::vec4 colour);

 private:
  TTF_Font* At(int pixelSize);

  std::string path_;
  bool synthesiseBold_ = false;
  std::map<int, TTF_Font*> fonts_;
};

/*
 * Simulates colour vision deficiencies and measures how different two colours look. Seen decodes
 * sRGB to linear light, applies the matrix of the chosen sight and encodes the result again. ToLab
 * decodes in the same way and goes through XYZ to L*a*b*, the form DeltaE2000 expects. Comparing
 * colours under a given sight therefore means calling Seen, then ToLab on each colour, then
 * DeltaE2000.
 */
#include "Vision.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) {
  return degrees * kPi / 180.0f;
}

float Degrees(float radians) {
  return radians * 180.0f / kPi;
}

// Hue angle in degrees, 0..360; 0 for a grey.
float Hue(float a, float b) {
  if (a == 0 && b == 0)
    return 0;
  const float h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360 : h;
}

float Pow7(float x) {
  const float x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Rows act on linear RGB (glm matrices are column-major, hence transposed).
glm::mat3 Rows(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  return glm::transpose(glm::mat3(a, b, c, d, e, f, g, h, i));
}

}  // namespace

std::string SightName(Sight sight) {
  switch (sight) {
    case Sight::Normal:
      return "normal";
    case Sight::Deuteranopia:
      return "deuteranopia";
    case Sight::Protanopia:
      return "protanopia";
    case Sight::Tritanopia:
      return "tritanopia";
  }
  return "?";
}

float ToLinear(float v) {
  // The straight part ends at 0.04045 / 12.92, about 0.0031308, which is the threshold ToSrgb uses
  // on the way back.
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float v) {
  v = glm::clamp(v, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 Seen(glm::vec3 srgb, Sight sight) {
  // The rows of each matrix sum to 1 within rounding, so greys stay grey. Negative entries can
  // push a channel below 0, as pure blue does to red here, and ToSrgb clamps it.
  static const glm::mat3 kDeutan = Rows(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                        0.047413f, -0.011820f, 0.042940f, 0.968881f);
  static const glm::mat3 kProtan = Rows(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                        0.099216f, -0.003882f, -0.048116f, 1.051998f);
  static const glm::mat3 kTritan = Rows(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                        0.147602f, 0.004733f, 0.691367f, 0.303900f);
  if (sight == Sight::Normal)
    return srgb;
  // Tritanopia is the fallthrough case, so a new Sight needs a branch of its own here.
  const glm::mat3& matrix = sight == Sight::Deuteranopia ? kDeutan
                            : sight == Sight::Protanopia ? kProtan
                                                         : kTritan;
  const glm::vec3 seen = matrix * glm::vec3(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
  return {ToSrgb(seen.r), ToSrgb(seen.g), ToSrgb(seen.b)};
}

glm::vec3 ToLab(glm::vec3 srgb) {
  const glm::vec3 rgb(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
  const glm::mat3 toXyz = Rows(0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f,
                               0.0721750f, 0.0193339f, 0.1191920f, 0.9503041f);
  // Dividing by the white point, which equals the matrix's row sums, takes sRGB white to (1, 1,
  // 1), hence L 100 with a and b 0.
  const glm::vec3 xyz = toXyz * rgb / glm::vec3(0.95047f, 1.0f, 1.08883f);
  const auto f = [](float t) {
    // The line replaces the steep start of the cube root and meets it at the threshold, where both
    // give 6/29.
    return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16) / 116;
  };
  const float fx = f(xyz.x), fy = f(xyz.y), fz = f(xyz.z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float DeltaE2000(glm::vec3 lab1, glm::vec3 lab2) {
  const float c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
  const float meanC7 = Pow7((c1 + c2) / 2);
  // g nears 0.5 for greyish pairs and 0 for vivid ones, so a is stretched most close to grey.
  const float g = 0.5f * (1 - std::sqrt(meanC7 / (meanC7 + Pow7(25))));
  const float a1 = (1 + g) * lab1.y, a2 = (1 + g) * lab2.y;
  const float cp1 = std::hypot(a1, lab1.z), cp2 = std::hypot(a2, lab2.z);
  const float hp1 = Hue(a1, lab1.z), hp2 = Hue(a2, lab2.z);

  const float dL = lab2.x - lab1.x;
  const float dC = cp2 - cp1;
  float dh = 0;
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    // Takes the short way round the circle: from 350 to 10 the difference is -340, which becomes
    // 20.
    if (dh > 180)
      dh -= 360;
    else if (dh < -180)
      dh += 360;
  }
  const float dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

  const float meanL = (lab1.x + lab2.x) / 2;
  const float meanCp = (cp1 + cp2) / 2;
  float meanH = hp1 + hp2;
  // When one colour is grey its hue is 0, so the plain sum is already the other colour's hue.
  // Otherwise the mean must lie on the short arc: 350 and 10 give (360 - 360) / 2 = 0, not 180.
  if (cp1 * cp2 != 0) {
    if (std::abs(hp1 - hp2) <= 180)
      meanH /= 2;
    else
      meanH = meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2;
  }
  const float t = 1 - 0.17f * std::cos(Radians(meanH - 30)) + 0.24f * std::cos(Radians(2 * meanH)) +
                  0.32f * std::cos(Radians(3 * meanH + 6)) -
                  0.20f * std::cos(Radians(4 * meanH - 63));
  const float rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2.0f));
  const float meanCp7 = Pow7(meanCp);
  const float rc = 2 * std::sqrt(meanCp7 / (meanCp7 + Pow7(25)));
  const float l50 = (meanL - 50) * (meanL - 50);
  // Lightness counts most around 50: at a mean of 90, sl is about 1.6.
  const float sl = 1 + 0.015f * l50 / std::sqrt(20 + l50);
  const float sc = 1 + 0.045f * meanCp;
  const float sh = 1 + 0.015f * meanCp * t;
  // The rotation term acts mainly on blues near hue 275. Its size stays below 2 * sin(60), about
  // 1.73, so the sum under the root below cannot turn negative beyond rounding.
  const float rt = -std::sin(Radians(2 * rotation)) * rc;
  const float l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

// How players see colour: normal vision and the three dichromacies at full severity (Machado,
// Oliveira and Fernandes 2009), for checking that the art stays apart for everyone.
enum class Sight { Normal, Deuteranopia, Protanopia, Tritanopia };

inline constexpr std::array<Sight, 4> kSights = {Sight::Normal, Sight::Deuteranopia,
                                                 Sight::Protanopia, Sight::Tritanopia};

// "normal", "deuteranopia", "protanopia", "tritanopia".
std::string SightName(Sight sight);

float ToLinear(float srgb);
float ToSrgb(float linear);
// An sRGB colour (0..1 a channel) as `sight` sees it, in sRGB again, clamped to the gamut.
glm::vec3 Seen(glm::vec3 srgb, Sight sight);

// CIE L*a*b* (D65) of an sRGB colour.
glm::vec3 ToLab(glm::vec3 srgb);
// The CIEDE2000 colour difference of two L*a*b* colours (kL = kC = kH = 1).
float DeltaE2000(glm::vec3 lab1, glm::vec3 lab2);

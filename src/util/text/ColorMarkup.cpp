/*
 * Defines the table that Tag looks colours up in, so a ColorType missing here makes its at()
 * throw.
 */
#include "util/text/ColorMarkup.h"

const std::map<ColorType, std::string> ColorMarkup::colors = {
    {ColorType::Green, "#04FF10FF"}, {ColorType::Pink, "#FF04C4FF"}, {ColorType::Orange, "#FFA500"},
    {ColorType::Red, "#FF0000"},     {ColorType::Purple, "purple"},  {ColorType::Yellow, "yellow"},
    {ColorType::Indigo, "#00DFFF"},  {ColorType::Blue, "blue"},
};

#include "board/DollarItem.h"

#include <sstream>

#include "board/CellItem.h"

void DollarItem::Show(const ItemInfo& info) {
  BaseItem::Show(info);
  // The amount is read from the bound cell, not from `info`.
  if (engine::Label* label = textName.Get(); label != nullptr && Cell() != nullptr) {
    // Written as a number: 50 shows as 50, 12.5 as 12.5.
    std::ostringstream text;
    text << Cell()->num;
    label->SetText(text.str());
  }
}

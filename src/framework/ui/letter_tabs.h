#pragma once

#include "framework/ui/boxes.h"

namespace obrix::ui {

/// The tab that stands for all letters. The others follow it; 0 leaves none pressed.
constexpr int allLetters = 1;

/// `pismena`: a row of tabs, "X" for all, a blank one, and "A" to "Z". Its value is the number of the tab pressed.
Box pismena(int& tab);

/// The blank or the letter of any tab but the first.
QChar letterOfTab(int tab);

} // namespace obrix::ui

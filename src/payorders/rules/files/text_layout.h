#pragma once

#include "payorders/rules/payorders.table.h"

#include <vector>

namespace obrix::payorders::files {

/// The layout of a fixed-width text payment file: its header values and its items in output order.
struct TextLayout {
    QString alias;
    int type = 1;
    /// 1 code page 1250, 2 code page 852, 3 without accents.
    int encoding = 1;
    int separator = 1;
    /// 1 comma, 2 point.
    int decimalPoint = 1;
    std::vector<Pexport> items;
};

inline constexpr int widestItem = 30;

/// The payment fields that a layout may name, with the width and decimals that a new item takes over.
std::vector<Seznam> layoutFields();
QStringList layoutFieldNames();

/// Reads a layout text. `source` names it in the refusal of a line that is no item, which changes nothing.
TextLayout parseLayout(const QString& text, const QString& source);
/// The bounded reading of a layout file of the designer.
TextLayout readLayoutFile(const QString& path);
/// The layout text: a header line and one line per item, each ended by CR LF, fields apart by tabs.
QString layoutText(const TextLayout& layout);
/// Numbers the items and sets their start positions from their widths.
void renumber(std::vector<Pexport>& items);

/// `zarovnani`: how an item is aligned and filled, as the printed layout shows it.
QString zarovnani(const Pexport& item);

} // namespace obrix::payorders::files

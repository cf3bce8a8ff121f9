#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"

namespace obrix::cash {

/// The editor of the lines of a split document whose receipt less expense is `celk_castka`. A line confirmed with "OK"
/// is in `lines` however the editor is left; a stored one cannot be changed. True when it was left with "uložit", which
/// first runs `save`: that may refuse and keep the editor open.
bool avpoklr(Books& books, std::vector<Doklpr>& lines, const Decimal& celk_castka,
             const std::function<void()>& save = {});

/// Lets the user add lines to the stored split header of that ID, and stores, posts and pairs them. Takes and releases
/// all locks itself. True when lines were stored.
bool zadej_r(Books& books, const QString& headerId);

} // namespace obrix::cash

#pragma once

#include "admin/rules/journal_cleaning.h"

namespace obrix::admin {

/// `fmcistit`: shows what the cleaning found. True for "Vyčistit", which applies to the whole list.
bool fmcistit(Books& books, std::vector<OrphanLine>& lines);
bool fmcistit(Books& books, std::vector<OrphanVat>& records);

} // namespace obrix::admin

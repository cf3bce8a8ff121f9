#pragma once

#include "framework/data/books.h"
#include "framework/ui/boxes.h"

// What the condition forms of the ledger books and the statements share.
namespace obrix::posting {

/// "Hlavní kniha - hosp.rok 2012/01 - 2012/12", in the language of the interface.
QString withFiscalYear(const Station& station, const QString& caption);

/// The months of the fiscal year, for a period box.
ui::PeriodBounds fiscalMonths(const Station& station);

/// The bar of a condition form over one operation: `tiskni` prints when the file is empty, else writes that file and
/// tells whether it did. It runs under the notice to wait and, while `english` is ticked, with `sest_en` set.
ui::Part reportBar(Books& books, std::function<bool(const QString& file)> tiskni, const bool* english = nullptr);

} // namespace obrix::posting

#pragma once

#include "ledger/rules/draft.h"

// The older form that corrects the lines of one stored internal document.
namespace obrix::ledger {

/// The outcome of the older correction form's check.
struct CorrectionCheck {
    int faulty = 0;
    bool sidesDiffer = false;

    bool inOrder() const { return faulty == 0 && !sidesDiffer; }
    /// "Doklad je zcela vpořádku. ", "  2 chybných vět. ", "Rozdíl ve stranách !" or both of the last.
    QString text() const;
};

/// Marks in `CHYBA` the lines whose account, centre or job is wrong, and, when the sides differ, those whose text does
/// not balance; only the first are counted as faulty. The kind of the document is that of its header.
CorrectionCheck checkCorrection(Books& books, const Idoklady& header, std::vector<Doklad1>& lines);

/// Writes the lines over the document's as the entry form's correction does, with the VAT records that it has, and
/// counts its turnover and lines again. Inside the transaction it checks again on the header read again, and refuses
/// with the check's text. `read` are the lines as draftOf() gave them when the form opened; lines that differ from them
/// now are refused, as in storeCorrection().
void storeOlderCorrection(Books& books, const Idoklady& header, const std::vector<Doklad1>& read,
                          std::vector<Doklad1> lines);

} // namespace obrix::ledger

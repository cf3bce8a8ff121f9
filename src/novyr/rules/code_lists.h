#pragma once

#include "novyr/rules/options.h"

#include <QStringList>

namespace obrix::inline data {
class Books;
}

// The step "Číselníky": the old year's code lists and settings, with what starts afresh in a new year set anew.
namespace obrix::novyr {

/// The tables of the step, in the order of copying.
const QStringList& codeListTables();

/// What is asked or read before the run writes anything.
struct CodeListAnswers {
    /// The answer to "Název okna:"; cancelling it gives an empty title.
    QString windowTitle;
    /// The FTP password of the old folder, opened with its key.
    QString ftpPassword;
    /// `DCKNIHAS`.
    QString previousYear;
};

/// The steps of the run that carry the old folder's documents of the new year's periods, with their numbers.
struct CarriedSteps {
    bool cash = false, bank = false, invoices = false;
};

/// Replaces each table of the step that the old folder has by its rows and sets the new year's periods, counters,
/// rates and rows. A series goes on after the numbers that the new folder's documents keep, and the old folder's that
/// `carried` brings over. Runs within the caller's transaction; the new folder's tables exist already.
void copyCodeLists(Books& fresh, const QString& oldFolder, const TurnOfYear& turn, const CodeListAnswers& answers,
                   const CarriedSteps& carried);

/// Where the documents are carried without the code lists: raises each series of the `carried` documents past the
/// numbers that the new folder holds now, so that none is given twice. Runs within the caller's transaction, once the
/// documents are in place.
void continueCarriedSeries(Books& fresh, const TurnOfYear& turn, const CarriedSteps& carried);

/// The offset series goes on after the new folder's own offsets, which keep their numbers, and after the offsets that
/// its invoices are listed in (the carried ones come without the old year's marks): an offset stored again under one
/// of those numbers would take their marks and amounts off them. Runs within the caller's transaction, once the
/// invoices are in place.
void continueOffsets(Books& fresh);

} // namespace obrix::novyr

#pragma once

#include "framework/store/lock.h"
#include "novyr/rules/code_lists.h"

namespace obrix::inline data {
class Zq;
}

// The run of the year transfer, once the options are chosen and the questions answered.
namespace obrix::novyr {

/// What the old folder alone tells before anything is written.
struct Preview {
    /// The texts of the boxes for the step's tables that the old folder lacks.
    QStringList missingTables;
    /// The old year's window title, which "Název okna:" proposes.
    QString windowTitle;
    QString ftpPassword;
    /// The stop boxes of the document steps, which stop nothing.
    QStringList warnings;
};

/// What the run leaves to be shown once it is stored: the journal lines whose document was not found.
struct Outcome {
    std::optional<int> cashMisses, invoiceMisses;
    /// The boxes that name documents the run could not tell apart from others, or took out of the new year.
    QStringList notices;
    /// Both folders stay held exclusively while the outcome lives, so that what follows the run, the correction of
    /// the import settings too, meets no other station.
    std::optional<Lock> freshHeld, oldHeld;
};

/// Opens every old table that the chosen steps read, so that a damaged one is refused now.
Preview preview(Zq& zq, const Options& options, const Folders& folders);

/// The structure repair of the new folder, without questions.
void repairStructures(Zq& zq, const Folders& folders);

/// Holds both folders, for as long as the outcome lives, and runs the chosen steps as one transaction on the new
/// folder: its rows stay as they were, or become those of the whole run. The old folder is only read. A request to end
/// the program (the end of the desktop session) stops the run between its steps with ProgramEnd, nothing written.
Outcome transfer(Zq& zq, const Options& options, const Folders& folders, const CodeListAnswers& answers);

} // namespace obrix::novyr

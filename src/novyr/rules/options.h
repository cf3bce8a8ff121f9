#pragma once

#include "novyr/rules/turn_of_year.h"

#include <optional>
#include <utility>

namespace obrix::inline data {
struct Station;
class Zq;
}

namespace obrix::novyr {

/// What the options form chooses.
struct Options {
    /// Proposes the folders and periods of that turn of the year, with every step chosen.
    static Options of(const TurnOfYear& turn);

    /// The step "Nejdříve opravit struktury" (`iq_struktury`).
    bool structures = true;
    /// `iq_cis`, `iq_pokl`, `iq_bank`, `iq_fa`.
    bool codeLists = true, cash = true, bank = true, invoices = true;
    /// `dir_s` and `dir_n`, as typed: relative to the start folder or absolute.
    QString oldFolder, newFolder = "CIS";
    /// `uobdobi`, `nobdobi`.
    Period lastPeriod, firstPeriod;

    /// The year transferred into: that of the first period typed.
    int newYear() const { return firstPeriod.year(); }
};

/// The periods that the old folder's settings give for the turn: the last month of its fiscal year, and the month after
/// it, so that a fiscal year from July to June turns in June and July. None when the folder holds no settings, or when
/// its year does not turn into the year transferred into, or when they cannot be read.
std::optional<std::pair<Period, Period>> periodsOfOldYear(Zq& zq, const QString& oldFolder, int newYear);

/// The constants of the year transferred into, with the periods typed. Refuses a year that the program does not know.
TurnOfYear checkedTurn(const Options& options);

/// The two folders, absolute and found in any letter case.
struct Folders {
    QString old, fresh;
};

/// Refuses an empty folder, one folder twice, and an old folder whose path has no room in the new settings where they
/// are copied.
Folders checkedFolders(const Station& station, const Options& options);

/// The old folder as the new year's `DCKNIHAS` names it: from the start folder, with a trailing separator.
QString previousYearSetting(const Station& station, const QString& oldFolder);

} // namespace obrix::novyr

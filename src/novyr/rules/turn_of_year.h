#pragma once

#include "framework/values/period.h"

#include <QString>
#include <array>

// What changes from one turn of the year to the next: the default periods and folder, and the new year's constants.
namespace obrix::novyr {

struct TurnOfYear {
    int newYear;
    /// The last period of the old year and the first of the new one (`uobdobi`, `nobdobi`).
    Period lastPeriod, firstPeriod;
    /// The old year's data folder, relative to the start folder.
    QString oldFolder;
    /// The VAT rates `DSD1` to `DSD4`.
    std::array<int, 4> vatRates;
    /// The first numbers of issued, advance and penalty invoices (`DFAK`, `DFAZ`, `DFAP`); the first serves the own
    /// series of every issued-invoice type (`NCISLO`).
    qint64 firstInvoice, firstAdvance, firstPenalty;

    QString oldYear() const { return QString::number(newYear - 1); }
    /// The locked period of every book in the new year: its month 00.
    Period lockedPeriod() const { return Period(firstPeriod.year(), 0); }
};

/// The year that a run transfers into when nobody says otherwise.
constexpr int defaultNewYear = 2012;

/// Throws a Refusal for a year that the program does not know.
const TurnOfYear& turnOfYear(int newYear);

} // namespace obrix::novyr

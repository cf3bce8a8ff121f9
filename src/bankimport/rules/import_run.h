#pragma once

#include "bankimport/rules/staging.h"

// The course of a statement import from the folder listing to the staged statement.
namespace obrix::bankimport {

/// The files of a folder that a format offers, in the order of its masks; names ending in "bak" are left out.
std::vector<Psoubory> filesToOffer(const QString& folder, int format);

/// True when the format's reader is at hand.
bool isReadable(int format);

/// Reads the file of a format and stages its rows: the reader refuses a file it cannot take whole, and then nothing
/// is staged.
/// Shows a message of a reader: a stop box or a plain one.
using Tell = std::function<void(const QString& text, bool stop)>;

/// Shows how far a reader is.
using Wait = std::function<void(const QString& text)>;

/// The messages and rate questions come in the order the reader meets them.
void readStatement(Staging& staging, int format, const QString& path, int typedNumber, const BankSetting& setting,
                   const RateQuestion& askRate, const Tell& tell, const Wait& wait = {});

/// The bank accounts, the company and the currencies, as the bridge reads them; the partners where the format names
/// them.
BankSetting bankSetting(Books& books, int format);

} // namespace obrix::bankimport

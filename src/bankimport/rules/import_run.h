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
/// The messages that the reader would have shown are added to `messages`.
void readStatement(Staging& staging, int format, const QString& path, int typedNumber, const BankSetting& setting,
                   const RateQuestion& askRate, QStringList& messages);

/// The bank accounts, the company and the currencies, as the bridge reads them.
BankSetting bankSetting(Books& books);

} // namespace obrix::bankimport

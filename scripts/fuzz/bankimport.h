#pragma once

// What the bank statement readers' harnesses share: the firm's accounts that a statement may name, and the run of one
// reader, whose refusal must name the file it could not take.
#include "harness.h"

#include "bankimport/rules/readers/readers.h"

namespace obrix::fuzz {

inline const bankimport::BankSetting& bankSetting()
{
    static const bankimport::BankSetting setting = [] {
        bankimport::BankSetting books;
        books.accounts = {Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5},
                          Uctyb{.druuc = "PP", .ucetb2 = 999, .ucetb3 = 999}};
        return books;
    }();
    return setting;
}

/// The user takes every rate offered.
inline Decimal offeredRate(const QString&, QDate, Decimal proposed)
{
    return proposed;
}

/// Reads the statement `path` stands for; a refusal is the reader's answer when it begins as every one of theirs does.
inline void readStatement(const QString& path, const std::function<void()>& read)
{
    try {
        read();
    } catch (const Refusal& error) {
        refused(error);
        require(error.text().startsWith("Soubor " + path + " nelze nahrát: "));
    }
}

/// Stages the rows of a class reader as the import command does.
inline void stageRows(const std::vector<bankimport::ReaderRow>& rows)
{
    bankimport::Staging staged;
    bankimport::stage(staged, rows, bankSetting(), 0, offeredRate);
}

} // namespace obrix::fuzz

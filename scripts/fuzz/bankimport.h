#pragma once

// What the bank statement readers' harnesses share: the firm's accounts that a statement may name, and the run of one
// reader, whose refusal must name the file it could not take.
#include "harness.h"

#include "bankimport/rules/readers/readers.h"

#include <optional>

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
inline bankimport::Staging stageRows(const std::vector<bankimport::ReaderRow>& rows)
{
    bankimport::Staging staged;
    bankimport::stage(staged, rows, bankSetting(), 0, offeredRate);
    return staged;
}

/// Reads `bytes` as readStatement() does, and holds the reader to the files that banks write: a file that it reads
/// must read the same, item for item, with its lines ended by CR LF, and with blanks after its last break.
/// `blankLineIsItem`: the format makes an item of a blank line.
inline void readEveryWay(const QString& path, const QByteArray& bytes,
                         const std::function<bankimport::Staging(const QByteArray&)>& read,
                         bool blankLineIsItem = false)
{
    const auto staged = [&](const QByteArray& input) -> std::optional<bankimport::Staging> {
        std::optional<bankimport::Staging> result;
        readStatement(path, [&] { result = read(input); });
        return result;
    };
    const std::optional<bankimport::Staging> first = staged(bytes);
    if (!first)
        return;
    const auto same = [&](const QByteArray& other) {
        const std::optional<bankimport::Staging> again = staged(other);
        require(again && again->items == first->items && again->headers == first->headers);
    };
    if (!bytes.contains('\r'))
        same(QByteArray(bytes).replace("\n", "\r\n"));
    if (bytes.endsWith('\n') && !blankLineIsItem)
        same(bytes + "  ");
}

} // namespace obrix::fuzz

#pragma once

#include <QString>

// Each payment file reads a bank account text by a rule of its own, and they differ on purpose: a file that the bank
// has accepted for years must keep coming out the same.
namespace obrix::payorders::files {

/// A Czech account as a file writes it. `read` says whether the text had the form that the encoder expects.
struct Account {
    qint64 prefix = 0;
    qint64 number = 0;
    int bank = 0;
    bool read = false;

    /// "prefix-number", or the number alone when the prefix is 0; no leading zeros.
    QString text() const;
};

/// `ucet`: the reader of the ABO and CitiDirect files. It needs "/" and four characters of the bank at the end of a
/// text longer than 9 characters; a hyphen before the last three digits only groups them. A prefix of more than six
/// digits or a number of more than ten is read, and not `read`.
Account ucet(const QString& account);
/// `gucet`: the reader of the HomeBanking file. The bank is always the last four characters.
Account gucet(const QString& account);
/// `xucet`: the reader of the MultiCash and fixed-width text files. The bank is what follows the first "/".
Account xucet(const QString& account);
/// `gucet` as the HomeBanking record holds it: prefix in 6, number in 10 and the bank in 4 characters.
QString gucetField(const QString& account);
/// `ucet_cm`: an account of a foreign payment as 16 digits, or an international number as it stands.
QString ucet_cm(const QString& account);
QString ucet_cm(qint64 account);

} // namespace obrix::payorders::files

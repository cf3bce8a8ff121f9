#pragma once

#include "framework/data/books.h"
#include "framework/formats/variable_set.h"
#include "payorders/rules/files/multicash_foreign.h"

#include <QDate>

namespace obrix::payorders {

/// The seven payment-file formats of `DRUHIMP`.
enum Format {
    Abo = 1,
    HomeBankingCsob = 2,
    HomeBankingCs = 3,
    FixedText = 4,
    MultiCash = 5,
    CitiBank = 6,
    Foreign = 7
};

/// The captions of the format choice, for `DRUHIMP` 1 to 7.
const QStringList& formatCaptions();

/// The option variables of an export row (`POPIS`), with the defaults of the options dialog.
struct ExportOptions {
    QString skbuct = QString(23, u' ');
    int skbinp = 0;
    QString skbzkr = QString(20, u' ');
    QString skb_nazev;
    QString skb_mena = "EUR";
    QString skb_swift;
    qint64 skb_ucet = 0;
    qint64 skb_ucetp = 0;
    int skb_kodb = 0;

    /// Those of one format's dialog, which it stores into `POPIS`.
    formats::Variables variablesOf(int format);
};

/// The options as the dialog starts: its defaults with `POPIS` restored over them.
ExportOptions dialogOptions(const Nastimp& row, const QString& companyName);
/// The options as a writer sees them, over the writers' own defaults. A damaged `POPIS` is refused.
ExportOptions writerOptions(const Nastimp& row, const QString& companyName);
/// Stores the dialog's variables of the row's format into its `POPIS`.
QString optionsText(ExportOptions options, int format);

/// Refuses a file-name pattern that leads out of the export's folder: from the root, on a drive or up a folder.
void checkFileName(const QString& pattern);
/// The name of the payment file: "BANKA.TXT" for an empty pattern, else the pattern with its first "DDMM" replaced by
/// the day and month of the payment date. Refuses a pattern that checkFileName() refuses.
QString exportFileName(const Nastimp& row, QDate paymentDate);
/// The folder followed by that name, with this system's separators; `withSeparator` adds a missing one after the
/// folder.
QString exportPath(const Nastimp& row, QDate paymentDate, bool withSeparator = false);

/// Deletes the payment exports whose name was cleared, and packs the table.
void removeUnnamedExports(Books& books);

files::ForeignOptions foreignOptions(const Nastimp& row, const Dod& company);

} // namespace obrix::payorders

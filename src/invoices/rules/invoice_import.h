#pragma once

#include "invoices/rules/buffer.h"

// Issued invoices that another program wrote: a pair of tables, a text file of fixed columns, or whatever a converter
// program of the user's leaves in two empty tables of our own layouts. All of them end in the customers' import buffer,
// where the user corrects them and stores them as typed invoices.
namespace obrix::invoices {

/// The area of `NASTIMP` that holds the settings of invoice imports.
constexpr int invoiceImport = 1;

/// What a reader gives: buffer rows, tied to their posting lines by link codes.
struct ImportedInvoices {
    std::vector<Fakturyr> rows;
    std::vector<Doklfr> lines;
    /// The fingerprint of each row's source row (SourceRows). Where a reader gives none, the rows are known by their
    /// own values as read.
    std::vector<QString> sources;
    /// The file read.
    QString path;
};

/// What the readers need of the company.
struct ImportCompany {
    /// The company keeps cost centres.
    bool centres = false;
    /// Analytic digits of an account.
    int analyticDigits = 2;

    static ImportCompany of(const Books& books);
};

enum class InvoiceReader { Tables, Text, Converter };
/// `SOUBEX`: shorter than two characters the table pair, "TXT" in any case the text file, else a converter's name.
InvoiceReader readerOf(const Nastimp& setting);

/// The most invoices, and posting lines, that one text file may bring: far more than a firm issues in a year, and few
/// enough that what is read stays a small part of the memory.
inline constexpr int mostTextInvoices = 100'000, mostTextLines = 400'000;
/// A header line holds at least its whole invoice amount; the fields after it may be left off, each one whole.
inline constexpr int shortestTextHeader = 130;

/// `natftxt`: the text file of records "1" (an invoice) and "2" (a posting line of the last invoice), in code page 1250
/// and with columns counted in bytes; lines end in CR LF, LF or CR. Refuses a file that begins with a byte order mark
/// or is UTF-8 with letters of several bytes, holds a NUL byte, a line longer than 512 bytes, a header that stops
/// before the end of its amount, a line that stops inside a number, a number too long for its field, an amount that is
/// not a whole number of hundredths, or more invoices or posting lines than the bounds above, naming the file and the
/// line.
ImportedInvoices readInvoiceText(QByteArrayView bytes, const QString& path, const Nastimp& setting,
                                 const ImportCompany& company);
/// The same from a file, which must exist and be at most 64 MB.
ImportedInvoices readInvoiceTextFile(const QString& path, const Nastimp& setting, const ImportCompany& company);

/// `natfdbf`: the pair of tables, the invoices (`VF…` fields) and their posting lines (`U…` fields). Refuses a table
/// that lacks a field it reads or has it of another type, and a value that our field cannot hold.
ImportedInvoices readInvoiceTables(const QString& invoices, const QString& lines, const Nastimp& setting,
                                   const ImportCompany& company);

/// Where the converter program of a setting is, and the arguments it gets.
struct Converter {
    QString program;
    QStringList arguments;
};
/// The program that `SOUBEX` names, found whatever the case of its name, or a refusal when there is none. It gets the
/// setting's files as full paths, since it runs in a folder of its own.
Converter converterOf(const Books& books, const Nastimp& setting);
/// Runs the converter in a scratch folder that holds the empty tables FAKTURYN.DBF and DOKLFN.DBF, and reads them
/// back after it ends with 0. `run` starts a program and gives its exit code, or nothing when it crashed.
ImportedInvoices runConverter(const Converter& converter,
                              const std::function<std::optional<int>(const Converter&, const QString& folder)>& run);

/// Reads what the setting names. No transaction may be open: a converter runs meanwhile, and `whileRunning` is called
/// as often as the windows repaint until it ends; what it throws ends the converter.
ImportedInvoices readImport(Books& books, const Nastimp& setting, const std::function<void()>& whileRunning = {});

struct ImportStored {
    int added = 0;
    /// Invoices that the register holds already.
    int skipped = 0;
};

/// The settings of invoice imports, in their order.
std::vector<Nastimp> invoiceImports(Books& books);
/// Deletes the settings whose name is blank in its first ten characters, and packs the table.
void dropUnnamedImports(Books& books);
/// Refuses an import buffer that holds rows: an import only ever fills an empty one.
void requireEmptyImportBuffer(Books& books);

/// Puts the invoices into the empty import buffer, all or none: with the names of their types, kinds and centres, and
/// with the centres of their lines put right for the company. Leaves out those taken before (leaveOutHeld), and
/// records those it adds by their source rows. Refuses a buffer that is not empty.
ImportStored storeImport(Books& books, ImportedInvoices invoices);

} // namespace obrix::invoices

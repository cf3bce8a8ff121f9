/*
 * Turns layouts and their rows into a PrintJob, which goes to the dialog, straight to the current
 * printer or into a file. Both forms of tiskw end in the one that takes a vector, where the mark
 * on the first layout chooses between dialog and immediate print. exportReport opens no dialog and
 * builds a PDF in memory, so that it can be signed before anything is written. printText uses no
 * layout and hands raw bytes to a printer. Failures of an immediate or raw print go through
 * reportingFailure, while those of an export reach the caller as a Refusal.
 */
#include "framework/ui/printing.h"

#include "framework/data/books.h"
#include "framework/formats/files.h"
#include "framework/formats/pdf_signature.h"
#include "framework/formats/printer_text.h"
#include "framework/ui/messages.h"
#include "framework/ui/print/print_dialog.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/print/printers.h"

namespace obrix::ui {
namespace {

/// Takes the mark of an immediate print off the name.
bool takeMark(QString& layout)
{
    // The mark counts only as the very first character, and just one is taken off. "! abc "
    // becomes "abc" and gives true; " abc" becomes "abc" and gives false.
    const bool marked = layout.startsWith('!') || layout.startsWith('\\');
    layout = layout.mid(marked ? 1 : 0).trimmed();
    return marked;
}

/// What is printed has mostly been stored already, so a failed print is reported and the command goes on.
bool reportingFailure(const Zq& zq, const std::function<void()>& print)
{
    const bool done = zq.attempt(print);
    zq.leaveIfEnded();
    return done;
}

Refusal exportFailure(const QString& reason)
{
    return Refusal(reason + " Export nebyl proveden.", Refusal::Style::Warning, "Upozornění ... ");
}

// Same wording as exportFailure but a type of its own, so a caller can catch trouble with the
// certificate separately. A handler for Refusal still takes both.
SigningRefused signingFailure(const QString& reason)
{
    return SigningRefused(reason + " Export nebyl proveden.", Refusal::Style::Warning, "Upozornění ... ");
}

/// A certificate file is small; anything larger is no certificate.
constexpr qint64 largestCertificate = 1 << 20;

// Reads the certificate file at once, so an unreadable one is refused before the report is
// paginated. The password is not tried until signPdf runs.
formats::PdfSigner signerOf(const Station& station, const SignatureRequest& request)
{
    const QString unusable = "Certifikát " + request.certificate + " nelze použít k podpisu.";
    formats::PdfSigner signer{.password = request.password,
                              .permissions = request.permissions,
                              .name = request.name,
                              .contact = request.contact,
                              .location = request.location,
                              .reason = request.reason,
                              .time = station.clock.now()};
    try {
        signer.certificate = formats::readBytes(station.path(request.certificate), largestCertificate);
    } catch (const FileError&) {
        throw signingFailure(unusable);
    }
    return signer;
}

QByteArray signedPdf(const QByteArray& pdf, const formats::PdfSigner& signer, const QString& certificate)
{
    try {
        return formats::signPdf(pdf, signer);
    } catch (const formats::SigningError& error) {
        // A wrong password or certificate becomes SigningRefused. A fault of the document says
        // nothing about the certificate, so it leaves the switch and ends as a plain Refusal.
        switch (error.reason()) {
        case formats::SigningError::Reason::Password:
            throw signingFailure("Chybné heslo k certifikátu.");
        case formats::SigningError::Reason::Certificate:
            throw signingFailure("Certifikát " + certificate + " nelze použít k podpisu.");
        case formats::SigningError::Reason::Document:
            break;
        }
        throw exportFailure("Neznámé chyba během exportu tiskové sestavy do souboru.");
    }
}

} // namespace

bool tiskw(Books& books, const QString& layout, Dataset rows, report::Values values, report::Tables tables)
{
    return tiskw(books, {report::Document{layout, std::move(rows), std::move(values), std::move(tables)}});
}

bool tiskw(Books& books, std::vector<report::Document> documents)
{
    books.zq.clearWait();
    if (documents.empty())
        return false;
    // The answer is kept before the loop, because the loop strips the names and the mark could not
    // be read afterwards. Marks on the later layouts are removed but decide nothing.
    const bool atOnce = takeMark(documents.front().layout);
    for (report::Document& document : documents)
        takeMark(document.layout);

    // Without a printer nothing prints, not even at once, and no dialog opens, so the notice is held to be read.
    if (printersOf(books.station).names().isEmpty()) {
        waitNotice(books, "Není nainstalována žádná tiskárna");
        return false;
    }
    // The documents are moved into the job here and must not be used below.
    const PrintJob job(books, std::move(documents));
    if (atOnce)
        return reportingFailure(books.zq, [&] { job.print(job.mainLayout(), books.station.currentPrinter); });
    return fm_tiskw(job);
}

// For a PDF the order is certificate, pagination, signature, file. A failure in the first three
// therefore leaves whatever is at `path` untouched.
void exportReport(Books& books, report::Document document, const QString& path,
                  const std::optional<SignatureRequest>& signature)
{
    const PrintJob job(books, {std::move(document)});
    if (report::formatOfFile(path) != report::FileFormat::Pdf) {
        ensure(!signature, "only a PDF is signed");
        job.exportTo(job.mainLayout(), path);
        return;
    }
    // A document is a page or two, written at once.
    const std::optional<formats::PdfSigner> signer =
        signature ? std::optional(signerOf(books.station, *signature)) : std::nullopt;
    QByteArray pdf = report::exported(job.paginate(job.mainLayout()), report::FileFormat::Pdf);
    if (signer)
        pdf = signedPdf(pdf, *signer, signature->certificate);
    try {
        formats::writeBytes(path, pdf);
    } catch (const FileError&) {
        throw exportFailure("Cílový soubor není přístupný.");
    }
}

bool layoutExists(const Books& books, const QString& layout)
{
    return !report::findLayout(layout, books.station.searchFolders()).isEmpty();
}

QString programFooter(int language, const QString& version)
{
    // Any number other than 1 and 2 gives the Czech text. The version is appended directly, so
    // each text has to end with a space.
    const char* const made = language == 1   ? "Erstellt mit OBRIX, Version "
                             : language == 2 ? "Produced by OBRIX, version "
                                             : "Zpracováno programem OBRIX, verze ";
    return made + version;
}

void printText(Books& books, const QString& text, const QString& printer, PageLength length)
{
    Station& station = books.station;
    // The last used printer is forgotten even when the text is empty and nothing is sent. An
    // immediate tiskw that follows then passes an empty printer name to its job.
    station.currentPrinter.clear();
    if (text.isEmpty())
        return;

    // The start and end codes stay empty for a full page.
    formats::PrinterSetup setup{.characterSet = station.cftko, .deviceCopy = station.cft98};
    if (length == PageLength::Shortened) {
        setup.startCodes = station.cftdp;
        setup.endCodes = station.cftds;
    }
    reportingFailure(books.zq, [&] {
        Printers& printers = printersOf(station);
        // With `cft98` set, the requested name is ignored and the default printer is used. find()
        // leads there too, since it gives an empty name for an unknown printer, where
        // findOrDefault() could throw.
        printers.printRaw(station.cft98 ? QString() : printers.find(printer), formats::printerJob(text, setup));
    });
}

} // namespace obrix::ui

#pragma once

#include "framework/report/document.h"
#include "framework/values/errors.h"

#include <optional>

namespace obrix::inline data {
class Books;
}

// The one way to paper. Each document gets the company heading and the footer here: the values `company`,
// `company_id`, `period` (the fiscal year), `footer`, `printed` and `account_digits`, unless the caller gives its own.
namespace obrix::ui {

/// The print entry: shows the print dialog for a layout, and returns when the user has closed it. A name that begins
/// with "!" prints one copy at once, on the printer last used and with the user's main variant of the layout. True
/// when the report was printed or written into a file; a failure has been shown by then.
bool tiskw(Books& books, const QString& layout, Dataset rows, report::Values values = {}, report::Tables tables = {});
/// Several documents as one job, each on pages of its own. The first one's layout decides about the dialog and the
/// variants; a variant replaces that layout in every document that has it.
bool tiskw(Books& books, std::vector<report::Document> documents);

/// A signature for an exported PDF. The certificate is a PFX file, as a setting names it.
struct SignatureRequest {
    QString certificate;
    QString password;
    /// 0 an ordinary signature; 1 a certifying one after which the document may not change.
    int permissions = 0;
    QString name, contact, location, reason;
};

/// The export was not made because the certificate or its password did not serve.
class SigningRefused : public Refusal {
public:
    using Refusal::Refusal;
};

/// Writes a document with its main variant to a PDF, HTML or Word file, by the ending of `path`. A PDF is written at
/// once, without showing progress, and signed when asked at the station's time. Throws Refusal, and SigningRefused
/// when the certificate or its password fails.
void exportReport(Books& books, report::Document document, const QString& path,
                  const std::optional<SignatureRequest>& signature = {});

/// Whether a layout of that name exists, built in or as a user's file.
bool layoutExists(const Books& books, const QString& layout);

/// The footer of reports in a language (0 Czech, 1 German, 2 English): the program and its version.
QString programFooter(int language, const QString& version);

enum class PageLength { Full, Shortened };

/// Sends plain text past the driver to a tractor printer, in its character set and followed by a form feed. Lines end
/// with CR LF. A name that no printer has means the default printer. A shortened page is wrapped in the printer codes
/// `cftdp` and `cftds`. A failed print is reported to the user.
void printText(Books& books, const QString& text, const QString& printer, PageLength length = PageLength::Full);

} // namespace obrix::ui

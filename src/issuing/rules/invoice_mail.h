#pragma once

#include "issuing/rules/issued_document.h"

// What the e-mail of an issued document needs: its file, its address and who signs it.

namespace obrix::issuing {

/// "FA" and the number: the name of the document's PDF, without its folder and ending.
QString pdfNameOf(const IssuedDocument& document);

/// The file the e-mail attaches: `PDF/<company>/<name>.PDF` under the start folder, where `<company>` is the company's
/// data folder with its separators turned to underscores; makes the folder when it is missing.
QString pdfPathOf(const Station& station, const QString& name);

/// The partner's third e-mail address, else his first, else nothing.
QString mailAddressOf(Books& books, qint64 partner);

/// The logged user, when he may sign issued invoices and names a certificate.
std::optional<Uzivatel> invoiceSigner(Books& books);

} // namespace obrix::issuing

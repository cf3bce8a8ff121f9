#pragma once

#include "framework/report/document.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::issuing {

/// Writes the document into the PDF file of that name, signed when the logged user may sign and gives the
/// certificate's password, and hands it to the mail form for `to`. A failed export prepares no mail.
void send_mail(Books& books, report::Document document, const QString& to, const QString& name);

} // namespace obrix::issuing

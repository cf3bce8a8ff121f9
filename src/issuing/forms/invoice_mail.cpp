/*
 * Exports a report to a PDF, signed if a signer and a password are at hand, and opens the mail
 * form with it attached. The signature is settled before the export, since the report itself is
 * told whether it will be signed. The password stays in the station between calls, so later
 * documents do not ask for it again until signing is refused.
 */
#include "issuing/forms/invoice_mail.h"

#include "framework/ui/forms.h"
#include "framework/ui/login.h"
#include "framework/ui/mail_form.h"
#include "framework/ui/printing.h"
#include "issuing/rules/invoice_mail.h"

namespace obrix::issuing {

using namespace ui;

namespace {

/// The signature the user gives: he is asked for the password once, and can go on without signing.
std::optional<SignatureRequest> signatureOf(Books& books)
{
    Station& station = books.station;
    const auto user = invoiceSigner(books);
    if (!user)
        return std::nullopt;
    const QString certificate = user->cert.trimmed();
    if (station.uz_cert_psw.isEmpty())
        zadej_heslo(books, "Zadejte heslo k certifikátu\n" + certificate);
    // Still empty after the question means that no password was given: the document goes out
    // unsigned rather than being stopped.
    if (station.uz_cert_psw.isEmpty())
        return std::nullopt;
    const Dodf settings = books.dodf.row();
    return SignatureRequest{.certificate = certificate,
                            .password = station.uz_cert_psw,
                            .permissions = 1,
                            .name = user->cert_name.trimmed(),
                            .contact = user->cert_cont.trimmed(),
                            .location = settings.cert_loc.trimmed(),
                            .reason = settings.cert_reas.trimmed()};
}

} // namespace

void send_mail(Books& books, report::Document document, const QString& to, const QString& name)
{
    Station& station = books.station;
    const QString path = pdfPathOf(station, name);
    // Lowered first and set again only after the export, so a failed export cannot leave the mark
    // of an earlier signed document.
    station.elpodpis_ano = false;
    const auto signature = signatureOf(books);
    document.values["elpodpis_ano"] = signature.has_value();
    // The copies that the settings ask of the print are for paper; the customer gets one.
    document.values["cftmp"] = 1;
    try {
        exportReport(books, std::move(document), path, signature);
    } catch (const SigningRefused&) {
        // A password kept here would skip the question next time; without it the next attempt asks
        // again.
        station.uz_cert_psw.clear();
        throw;
    }
    station.elpodpis_ano = signature.has_value();
    fm_mail(books, {.to = to, .subject = "Faktura " + name, .text = books.dodf.row().email_tx, .attachments = {path}});
}

} // namespace obrix::issuing

/*
 * Hands a message to the desktop's mail program, by way of a form that lists its attachments. The
 * settings are read from a small text file on every call and decide whether the form comes up. The
 * user's ticks live in a copy that reaches the file only through the save button.
 */
#include "framework/ui/mail_form.h"

#include "framework/data/books.h"
#include "framework/formats/files.h"
#include "framework/platform/mail.h"
#include "framework/ui/forms.h"

namespace obrix::ui {
namespace {

const char* const settingsFile = "MAIL.CFG";

struct MailSettings {
    /// Only remembered: both routes lead to the desktop's mail program.
    bool outlook = false;
    /// Messages are handed over without the form.
    bool nezobrazovat = false;
};

MailSettings readSettings(const Station& station)
{
    QFile file(station.path(settingsFile));
    // At most 512 bytes count, and spaces and letter case do not: `Zobrazovat = off` reads as
    // ZOBRAZOVAT=OFF. A file that cannot be opened leaves both settings off, so the form is shown.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(512).replace(" ", "").toUpper() : QByteArray();
    return {text.contains("MAIL=OUTLOOK"), text.contains("ZOBRAZOVAT=OFF")};
}

void saveSettings(Books& books, const MailSettings& settings)
{
    const QByteArray text = QByteArray(settings.outlook ? "MAIL=OUTLOOK\r\n" : "MAIL=MAPI\r\n") +
                            (settings.nezobrazovat ? "ZOBRAZOVAT=OFF\r\n" : "ZOBRAZOVAT=ON\r\n");
    // A failed write leaves here as a Refusal, so the message below appears only after the file
    // was written.
    refusingFileErrors([&] { formats::writeBytes(books.station.path(settingsFile), text); });
    stop(books, "Nastavení bylo uloženo do souboru MAIL.CFG.", "Oznámení");
}

bool confirmed(Books& books, const Message& message, MailSettings settings)
{
    QString files = message.attachments.join('\n');
    Form form(books, "Odeslání souboru e-mailem");
    form.row("Soubory jsou připraveny k odeslání e-mailem:");
    form.row(memo(files).chars(60).readOnly().wide().named("Soubory"));
    form.row(check(settings.outlook, "Odeslat soubory přes MS Outlook"));
    form.row(check(settings.nezobrazovat, "Toto okno dále nezobrazovat"));
    // There is nothing to fill in: Enter sends at once.
    const Button send = okButton("Odeslat").icon("envelope");
    send.focus();
    form.buttons(button("Uložit nastavení", [&] { saveSettings(books, settings); })
                     .tip("Uložení nastavení poštovního klienta")
                     .tabStop(false),
                 gap(), send, cancelButton("Konec"));
    return form.run();
}

} // namespace

bool fm_mail(Books& books, const Message& message)
{
    const MailSettings settings = readSettings(books.station);
    // With the form switched off, confirmed() is not called and the message goes on unasked.
    if (!settings.nezobrazovat && !confirmed(books, message, settings))
        return false;
    try {
        platform::handOverMail(
            {.to = message.to, .subject = message.subject, .text = message.text, .attachments = message.attachments});
        return true;
    } catch (const Error& error) {
        stop(books, error.text());
        return false;
    }
}

} // namespace obrix::ui

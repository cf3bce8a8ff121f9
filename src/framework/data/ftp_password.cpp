/*
 * Keeps the FTP password in its settings field as a mark followed by the sealed text, and the mark
 * alone decides on reading whether the text is opened or returned as it stands. Both ways of
 * writing seal through the same helper and measure the result against the field before anything is
 * stored.
 */
#include "framework/data/ftp_password.h"

#include "framework/data/books.h"
#include "framework/formats/secrets.h"

namespace obrix::inline data {

namespace {

constexpr QStringView sealedMark = u"{GCM}";

/// A cut cipher text could never be read again.
bool hasRoomFor(Books& books, const QString& sealed)
{
    // Measured by the field of the table as opened, which may differ from the declared one.
    const int field = indexOf(books.dodn.fields(), Dodn::FtpPsw.field().name);
    return field >= 0 && books.dodn.fields()[field].fits(sealed);
}

QString sealed(Books& books, const QString& password)
{
    // An empty password stays empty, without a mark.
    return password.isEmpty() ? password : sealedMark.toString() + formats::sealSecret(books.dodn.folder(), password);
}

} // namespace

QString ftpPassword(Books& books)
{
    const QString stored = books.dodn.row().ftp_psw;
    return stored.startsWith(sealedMark) ? formats::openSecret(books.dodn.folder(), stored.mid(sealedMark.size()))
                                         : stored;
}

void setFtpPassword(Books& books, const QString& password)
{
    const QString text = sealed(books, password);
    // Text that fits the declared field but not the opened table's calls for a structure repair;
    // otherwise the password itself is too long.
    if (!hasRoomFor(books, text))
        throw Refusal(Dodn::FtpPsw.field().fits(text) ? "Zazálohujte a proveďte opravu struktur."
                                                      : "Heslo je příliš dlouhé.");
    books.dodn.edit([&](Dodn& row) { row.ftp_psw = text; });
}

platform::FtpLogin ftpLogin(Books& books)
{
    const Dodn settings = books.dodn.row();
    return {.server = settings.ftp_srv.trimmed(),
            .user = settings.ftp_usr.trimmed(),
            .password = ftpPassword(books),
            .port = books.station.ftpPort};
}

void protectFtpPassword(Books& books)
{
    const QString stored = books.dodn.row().ftp_psw;
    // Without room the password stays as it is and nothing is thrown.
    if (!stored.isEmpty() && !stored.startsWith(sealedMark) && hasRoomFor(books, sealed(books, stored)))
        setFtpPassword(books, stored);
}

} // namespace obrix::inline data

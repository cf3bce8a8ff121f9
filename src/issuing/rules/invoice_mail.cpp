#include "issuing/rules/invoice_mail.h"

#include "framework/data/users.h"
#include "framework/values/paths.h"

namespace obrix::issuing {

QString pdfNameOf(const IssuedDocument& document)
{
    return "FA" + QString::number(document.fakp);
}

QString pdfPathOf(const Station& station, const QString& name)
{
    // A folder that cannot be made leaves a file that cannot be written, which the export reports.
    const QString folder = resolvePath(station.startFolder, "PDF");
    QDir().mkpath(folder);
    return resolvePath(folder, name + ".PDF");
}

QString mailAddressOf(Books& books, qint64 partner)
{
    const auto found = books.afm.find(Afm::Fcis == partner);
    if (!found)
        return {};
    return found->femail3.trimmed().isEmpty() ? found->femail1.trimmed() : found->femail3.trimmed();
}

std::optional<Uzivatel> invoiceSigner(Books& books)
{
    if (!books.station.rights.pr_pfa)
        return std::nullopt;
    auto user = loggedUser(books);
    if (!user || user->cert.trimmed().isEmpty())
        return std::nullopt;
    return user;
}

} // namespace obrix::issuing

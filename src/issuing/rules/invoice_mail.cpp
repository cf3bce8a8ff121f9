#include "issuing/rules/invoice_mail.h"

#include "framework/data/users.h"
#include "framework/values/paths.h"
#include "masterdata/rules/settings.h"

namespace obrix::issuing {

QString pdfNameOf(const IssuedDocument& document)
{
    return "FA" + QString::number(document.fakp);
}

QString pdfPathOf(const Station& station, const QString& name)
{
    // Every company of the installation mails from the same start folder, and their invoice numbers meet: the file
    // attached is the one just written for this company. The attachment keeps the name the customer is used to.
    const QString folder = masterdata::companyFolderIn(station, "PDF");
    // A folder that cannot be made leaves a file that cannot be written, which the export reports.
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

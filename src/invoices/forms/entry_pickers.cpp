/*
 * Two modal choices used while entering invoices: a bank account out of a partner's six, and the
 * name of a received archive. Both collect the answer in a local variable while the form runs and
 * use it only if the form was confirmed, so giving up yields `current` or nothing.
 */
#include "invoices/forms/entry_pickers.h"

#include "framework/ui/forms.h"
#include "masterdata/rules/settings.h"

#include <QDir>

namespace obrix::invoices {

using namespace ui;

QString avfaktu(Books& books, Afm& partner, const QString& current)
{
    const std::array accounts{&partner.fuct,  &partner.fuct2, &partner.fuct3,
                              &partner.fuct4, &partner.fuct5, &partner.fuct6};
    const auto start = std::ranges::find_if(accounts, [&](const QString* account) { return *account == current; });

    // The captions of the partner's card, for these are its boxes.
    const std::array captions{"Účet:", "2. účet:", "3. účet:", "4. účet:", "5. účet:", "6. účet:"};

    QString chosen;
    Form form(books, "Vyberte bankovní spojení");
    form.writeThrough(books.afm, partner);
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        QString* account = accounts[i];
        // `account` is copied because the handler runs after this pass of the loop has ended.
        // Enter in a blank box chooses an empty account, not `current`.
        const Box box = text(*account).chars(30).movesOnWhenFull(false).onLeave([&, account](Key key) {
            if (key == Key::Enter) {
                chosen = *account;
                form.confirm();
            }
        });
        form.row(captions[i], box);
        // An empty `current` would match a blank account, so it moves no focus. Addresses are
        // compared: if boxes 2 and 4 hold the same account, only box 2 gets the focus.
        if (!current.isEmpty() && start != accounts.end() && *start == account)
            box.focus();
    }
    form.buttons(closeButton());
    return form.run() ? chosen : current;
}

QStringList receivedArchiveFolders(const Station& station)
{
    return {masterdata::companyFolderIn(station, "rec_ftp"), station.path("rec_ftp")};
}

std::optional<QString> vyber_cab(Books& books, const QString& prefix)
{
    const QString none = "Zvolte import";
    Choices files{none};
    // The company's own archives, then those that lie in the shared folder from before companies kept them apart.
    QStringList names;
    // The result is a bare name without its folder, so a name found in both folders is listed
    // once.
    for (const QString& folder : receivedArchiveFolders(books.station))
        for (const QString& name :
             QDir(folder).entryList({prefix + "*.CAB"}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (!names.contains(name)) {
                names.push_back(name);
                files.push_back(name);
            }

    QString lcSoubor = none;
    Form form(books, "Vyběr souboru");
    form.row("Vyberte soubor pořízených faktur:", list(lcSoubor, files));
    form.buttons(okButton(" Načíst"), cancelButton(" Konec"));
    // Confirming with the placeholder still selected counts as giving up.
    return form.run() && lcSoubor != none ? std::optional(lcSoubor) : std::nullopt;
}

} // namespace obrix::invoices

#pragma once

#include "framework/data/tables/system.table.h"
#include "framework/data/zq.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::shell {

/// What opening a company's books does first, at the start and at every change of company: a restore that was killed
/// while its files took their places is finished or undone (where no other station works in the company), and the
/// secrets are sealed as protectCompanySecrets() does.
void openCompany(Books& books);

/// Seals what older data of the company keeps in the clear, as the FTP password of its exchange settings, so that it
/// does not wait for somebody to save the settings. What cannot be written now is tried again at the next opening.
void protectCompanySecrets(Books& books);

/// The folder below the start folder whose code lists a new company gets, wherever the common folder is.
inline constexpr char templateFolder[] = "CIS";

/// The folder that holds the company list `CESTY`: the start folder, else the common one. Empty when the installation
/// keeps a single company.
QString findCompanyList(Station& station);

/// A row of the company list. A company without a name is called by its folder.
Cesty companyEntry(const QString& name, const QString& folder);

/// Whether two folders of the company list are one, as the list writes them: letter case and outer blanks aside.
bool sameFolderName(const QString& one, const QString& other);

/// Throws a Refusal when a company cannot be kept in a folder of that name.
void checkCompanyFolder(const QString& folder);

/// Copies a code list of the template folder into the folder of a new company, without the template's counters and
/// balances. A list that is there by then, copied by another station making the same company, is left as it is.
void copyTemplateList(Zq& zq, const QString& name, const QString& folder);

/// Adds a company to the list. A folder that holds no company yet gets the template code lists, all other tables empty
/// and the first settings. Gives the new row.
Cesty nova_firma(Zq& zq, Table<Cesty>& list, const Cesty& company);

/// Gives a listed company another name or folder. A folder that holds no company yet gets empty tables. Refuses a
/// company that another station has removed from the list meanwhile.
void changeCompany(Zq& zq, Table<Cesty>& list, RecordNumber recno, const Cesty& company);

} // namespace obrix::shell

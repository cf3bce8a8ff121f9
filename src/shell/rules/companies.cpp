#include "shell/rules/companies.h"

#include "admin/rules/data_files.h"
#include "framework/data/books.h"
#include "framework/data/company_settings.h"
#include "framework/data/ftp_password.h"
#include "framework/data/logs.h"
#include "framework/data/repair.h"

#include <QFileInfo>

namespace obrix::shell {
namespace {

struct TemplateList {
    const char* table;
    /// Counters, balances, account numbers and open periods are the template's own: a desk, an account or a type
    /// without a period of its own takes the company's.
    QStringList clearedFields;
};

std::vector<TemplateList> templateLists()
{
    return {{"SYUCTY"},
            {"ANUCTY"},
            {"DANDOK"},
            {"DRUDOKL", {"CISLO"}},
            {"POKL", {"CISPOP", "CISPOV", "ZUSTPO", "ZUSTMPO", "OBDJP", "OBDJP_POR"}},
            {"DRUFAKT", {"CISFA", "OBDJF"}},
            {"UCTYB",
             {"UCETB1", "UCETB2", "UCETB3", "KODB", "CISUC", "ZUSTUC", "ZUSTMUC", "POC_ROK", "POC_ROKM", "OBDJB",
              "OBDJB_POR"}}};
}

void copyTemplate(Store& store, const AnyTable& source, const QStringList& clearedFields, const QString& folder)
{
    const Fields& fields = source.fields();
    std::vector<Record> records = source.records(source.recordNumbers());
    for (const QString& name : clearedFields)
        if (const int field = indexOf(fields, name); field >= 0)
            for (Record& record : records)
                record.values[field] = fields[field].blank();

    // Made and filled at once: an empty table left by a failure would be taken for a copy on the next attempt. Asked
    // again under the write lock, since another station making the same company may have copied it meanwhile.
    store.transaction({folder}, [&] {
        if (store.exists(folder, source.name()))
            return;
        store.create(folder, source.name(), fields);
        AnyTable copy = store.table({folder}, source.name());
        for (const Record& record : records)
            copy.appendRecord(record);
    });
}

void copyTemplates(Zq& zq, const QString& folder)
{
    for (const TemplateList& list : templateLists())
        if (!zq.station.store.exists(folder, list.table))
            copyTemplateList(zq, list.table, folder);
}

bool isAllowedInFolderName(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || QStringView(u"\\/_:").contains(c));
}

void requireFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        throw Refusal("Zvolená složka neexistuje.", Refusal::Style::Stop);
}

} // namespace

void copyTemplateList(Zq& zq, const QString& name, const QString& folder)
{
    Store& store = zq.station.store;
    const std::vector<TemplateList> lists = templateLists();
    const auto list = std::ranges::find_if(lists, [&](const TemplateList& each) { return name == each.table; });
    ensure(list != lists.end(), "a code list of the template is copied");
    const AnyTable source = store.table({zq.station.path(templateFolder)}, name, Access::ReadOnly);
    if (source.exists() && zq.attempt([&] { source.open(); }))
        copyTemplate(store, source, list->clearedFields, folder);
}

void openCompany(Books& books)
{
    admin::finishInterruptedRestore(books.station, books.folder);
    protectCompanySecrets(books);
}

void protectCompanySecrets(Books& books)
{
    try {
        if (books.dodn.exists())
            protectFtpPassword(books);
    } catch (const std::runtime_error& error) {
        // Nobody is kept from his books by it.
        logError(books.station, {ErrorNumber::file, loggedText(error), "company"});
    }
}

QString findCompanyList(Station& station)
{
    for (const QString& folder : {station.startFolder, station.commonFolder()})
        if (station.store.exists(folder, Cesty::structure().name()))
            return folder;
    return {};
}

Cesty companyEntry(const QString& name, const QString& folder)
{
    return {.jednotka = name.trimmed().isEmpty() ? folder : name, .cis = folder, .spol = folder, .prac = "PRAC"};
}

bool sameFolderName(const QString& one, const QString& other)
{
    return one.trimmed().compare(other.trimmed(), Qt::CaseInsensitive) == 0;
}

void checkCompanyFolder(const QString& folder)
{
    const QString name = folder.trimmed().toUpper();
    if (name.isEmpty())
        throw Refusal("Doplňte adresář !", Refusal::Style::Stop);
    if (!std::ranges::all_of(folder.trimmed(), isAllowedInFolderName))
        throw Refusal("Název složky obsahuje nepřípustné znaky !", Refusal::Style::Stop);
    if (name == templateFolder || name == "PRAC")
        throw Refusal("Nelze zadat adresář CIS nebo PRAC !");
}

Cesty nova_firma(Zq& zq, Table<Cesty>& list, const Cesty& company)
{
    Books books(zq, company.cis);
    requireFolder(books.folder);
    if (!books.dod.exists()) {
        copyTemplates(zq, books.folder);
        opravaw(books, true);
        writeFirstSettings(books, company.jednotka);
    }
    return list.append(company);
}

void changeCompany(Zq& zq, Table<Cesty>& list, RecordNumber recno, const Cesty& company)
{
    Books books(zq, company.cis);
    const bool holdsCompany = books.dod.exists();
    // Refused before the row is written, so that the list never names a folder that is not there.
    if (!holdsCompany)
        requireFolder(books.folder);
    // A row that another station removed from the list meanwhile is not brought back in secret.
    list.editExisting(recno, [&](Cesty& row) { copyFields(company, row); });
    if (!holdsCompany)
        opravaw(books, true);
}

} // namespace obrix::shell

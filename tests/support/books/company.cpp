/*
 * Builds one template company folder the first time a test needs it, and gives each installation a
 * file-by-file copy instead of creating and filling the tables again. The installation puts its
 * copy in CIS below its own start folder. A workstation then opens a station on that folder, finds
 * its user's row through short-lived books and loads the company settings. `Installation` is the
 * first base of `Company`, so the folder and the clock exist before the workstation's constructor
 * uses them.
 */
#include "support/books/company.h"

#include "framework/data/company_settings.h"
#include "framework/data/shipped.h"
#include "framework/data/users.h"

#include <QDir>

namespace obrix::test {

namespace {

void fill(Books& books)
{
    for (const Declaration& table : dictionary())
        if (table.home != Home::Work)
            books.station.store.create(books.folder, table.name, table.fields(), table.indexes);
    for (const QString& name : templateTables())
        fillFromTemplate(books.zq.use(name));

    writeFirstSettings(books, "Zkušební s.r.o.");
    books.dod.edit([](Dod& dod) { dod.akce = 1; });
    loadCompanySettings(books);
    if (!books.dodn.all().exists())
        books.dodn.append({});
    if (!books.udod.all().exists())
        books.udod.append({});

    books.uzivatel.zap();
    books.uzivatel.append({.jm_cislo = 1, .jm_uziv = "Správce", .admin = true, .p_obrix = rightsMemo(everyRight())});
    books.uzivatel.append({.jm_cislo = 2, .jm_uziv = "Účetní", .p_obrix = rightsMemo(everyRight())});
}

/// The company folder that every test gets a copy of.
struct Template {
    Template()
    {
        // The station and the books are locals, so they are destroyed before the constructor ends,
        // and thus before `copyOfTemplate` reads the files they wrote.
        const FixedClock clock;
        Recorder user;
        Station station(clock, user, "A", start.path());
        station.store.skipDiskSyncInTemporaryFolders();
        Zq zq(station);
        QDir().mkpath(station.companyFolder());
        Books books(zq);
        fill(books);
    }

    TempFolder start;
};

QString copyOfTemplate(const QString& folder)
{
    // Built on the first call and kept until the process ends; `start` holds the files for as
    // long.
    static const Template original;
    QDir().mkpath(folder);
    // `QFile::copy` does not overwrite, so the target folder must not yet hold a file of the same
    // name.
    for (const QFileInfo& file : QDir(original.start / "CIS").entryInfoList(QDir::Files))
        ensure(QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName())), "the template can be copied");
    return folder;
}

} // namespace

void makeCompanyFolder(Station& station, const QString& name)
{
    const QString folder = station.path(name);
    QDir().mkpath(folder);
    for (const Declaration& table : dictionary())
        if (table.home == Home::Company)
            station.store.create(folder, table.name, table.fields(), table.indexes);
    for (const QString& table : templateTables())
        fillFromTemplate(station.store.table({folder}, table, Access::Shared));
}

Installation::Installation()
{
    copyOfTemplate(startFolder / "CIS");
    QDir().mkpath(startFolder / "PRAC");
}

Workstation::Workstation(Company& company, const QString& name, int userNumber, const Clock* clock)
    : station(clock ? *clock : company.clock, interaction, name, company.startFolder.path())
{
    station.store.skipDiskSyncInTemporaryFolders();
    // Books of their own, so that the test begins with no table open.
    Books startUp(zq);
    station.uz_cislo = userNumber;
    // When no row is found, the name and the rights stay as the station set them up.
    if (const auto row = loggedUser(startUp)) {
        station.uz_jmeno = row->jm_uziv;
        station.rights = rightsOf(station, *row);
    }
    loadCompanySettings(startUp);
}

void Workstation::configure(const std::function<void(Dod&)>& change)
{
    books.dod.edit(change);
    loadCompanySettings(books);
}

QString Company::addFolder(const QString& name) const
{
    return copyOfTemplate(startFolder / name);
}

} // namespace obrix::test

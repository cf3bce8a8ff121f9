// Makes an installation in an empty folder whose one company holds the sample year: `obrix-sample FOLDER`.

#include "framework/data/books.h"
#include "framework/data/company_settings.h"
#include "framework/data/users.h"
#include "shell/rules/first_start.h"
#include "support/books/checker.h"
#include "support/books/recorder.h"
#include "support/sample/sample_books.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace obrix;
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: obrix-sample FOLDER\n";
        return 2;
    }
    const QString folder = QDir(arguments[1]).absolutePath();
    QDir().mkpath(folder);
    try {
        const Clock clock;
        test::Recorder nobody;
        Station station(clock, nobody, "A", folder);
        if (!shell::isFirstStart(station))
            throw std::runtime_error("the folder already holds an installation");
        shell::createInstallation(station);
        station.useCompany("FIRMA1");
        station.uz_cislo = 1;
        Zq zq(station);
        {
            // The year begins with the transfer into the company folder, which no open table may hold.
            Books login(zq);
            station.rights = rightsOf(station, loggedUser(login).value());
            loadCompanySettings(login);
        }
        Books books(zq);
        const test::SampleYear year = test::writeSampleYear(books);
        // Nobody is handed books that break a rule of bookkeeping.
        if (const QStringList faults = test::faultsOf(books); !faults.isEmpty())
            throw std::runtime_error("the sample's books are not sound:\n" + faults.join('\n').toStdString());
        zq.use<Cesty>(station.commonFolder(), "CESTY").all().edit([&](Cesty& company) {
            company.jednotka = station.qqnazevfm;
        });
        std::cout << folder.toStdString() << ": " << year.customerInvoices + year.supplierInvoices << " invoices, "
                  << year.cashDocuments << " cash documents, " << year.bankItems << " bank items\n";
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "obrix-sample: " << failure.what() << '\n';
        return 1;
    }
}

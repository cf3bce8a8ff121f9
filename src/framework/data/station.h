#pragma once

#include "framework/data/interaction.h"
#include "framework/data/rights.table.h"
#include "framework/store/store.h"
#include "framework/values/dates.h"

#include <map>

namespace obrix::ui {
class Printers;
}
namespace obrix::platform {
class LockFile;
}

namespace obrix::inline data {

/// One running program: its way to the data and to its user, and the variables that outlive a command.
struct Station {
    Station(const Clock& clock, Interaction& interaction, QString name, const QString& startFolder);
    Station(const Station&) = delete;

    /// The absolute path that a setting or a bare name means when seen from the start folder.
    QString path(const QString& name) const;
    /// The folder of the users, the company list and the station registry.
    QString commonFolder() const { return path(ccfcis); }
    QString companyFolder() const { return path(qccis); }
    /// The folder of the work tables.
    QString workFolder() const { return path("PRAC"); }
    /// Where a bare name is looked for: the start folder, then the search path.
    QStringList searchFolders() const;
    /// The first file of that name in the search folders; empty when there is none.
    QString findFile(const QString& fileName) const;
    /// Sets `qccis` and the search path. Books made before stay with their company.
    void useCompany(const QString& folder, const QString& secondFolder = {});

    const Clock& clock;
    Interaction& interaction;
    /// The machine and its user, as other stations are told.
    const QString name;
    const QString startFolder;
    Store store;

    /// Called by `prginit` before it checks the right. The shell puts its main form away here, and may refuse.
    std::function<void()> commandEntered;
    /// The user chose to end the program in the error form; see Zq::attempt.
    bool ended = false;

    /// The port of FTP servers; a test sets that of its own server.
    int ftpPort = 21;

    /// The caption of message boxes.
    QString msgcap = "OBRIX-2012w";
    /// The program's version.
    QString zq_verze = "6.80";
    /// The footers of reports and of issued invoices.
    QString zqtext, zqtextfa;
    /// The interface language: 0 Czech, 1 German, 2 English.
    int txjazyk = 0;
    /// The report being prepared is in English.
    bool sest_en = false;
    /// The chart pictures that this run wrote into the start folder; the exit deletes them, and only them.
    QStringList chartPictures;
    /// The working date: the default date of documents and reports.
    QDate datum = clock.today();

    /// The common folder, the backup folder and the folder of the program file, as the user wrote them.
    QString ccfcis = "CIS", ccfzal = "ZAL", ccfexe;
    /// The folder of the company in use.
    QString qccis = "CIS";
    QStringList searchPath;

    /// The logged user's number; 0 before the login.
    int uz_cislo = 0;
    /// The logged user's name.
    QString uz_jmeno;
    /// The working date confirmed at the login.
    QDate uz_datum = clock.today();
    /// The password of the signing certificate, once it was asked for. It is never written anywhere.
    QString uz_cert_psw;
    Rights rights;

    /// Events are recorded.
    bool ukladat_akce = true;
    /// The last invoice PDF was signed.
    bool elpodpis_ano = false;
    /// The popup and the bar of the last menu command.
    QString pmenu = "KONEC";
    int ppol = 1;
    /// The field and the value of the last find by condition, and whether it can go on.
    QString hl_polep = "XX_XX";
    Value hl_hodnp;
    bool hl_dalsi = false;

    /// The company's name. This and the rest of the group come from `DOD`: see loadCompanySettings.
    QString qqnazevfm;
    /// The first month, the last month and the opening-balance period of the fiscal year.
    Period urok1{201201}, urok2{201212}, urokp{201200};
    /// The company is a VAT payer.
    bool cfdph = true;
    /// VAT rates in percent: reduced, standard, second reduced, second standard.
    int cfsd1 = 10, cfsd2 = 20, cfsd3 = 9, cfsd4 = 19;
    /// Cost centres are in use.
    bool cfstr = false;
    /// Jobs are in use.
    bool cfzak = false;
    /// The analytic digits of an account.
    int cfpau = 2;
    /// An account divided by this is its synthetic account.
    int cfksu = 100;
    /// An account divided by this is its class.
    int cfktr = 10000;
    /// The mask of an account: one nine for each digit.
    QString cfpic = "99999";

    /// The character set of text prints: "K" Kamenický, "L" Latin 2, "W" code page 1250, "N" no diacritics.
    QString cftko = "K";
    /// The printer codes that switch the shortened page on and off.
    QString cftdp = "27 67 24", cftds = "27 67 72";
    /// The printers of cash slips and of invoice transmittal slips.
    QString cftdd = "VÝCHOZÍ", cftdk = "VÝCHOZÍ";
    /// The form of receipt slips and of expense slips (0: as receipts): 1 text, 2 A4 with a copy, 3 A5.
    int cftpd = 1, cftvd = 0;
    /// The form of transmittal slips: 1 tractor, 2 A4 text, 3 A5 text, 4 graphic.
    int cftpf = 1;
    /// Text prints are copied to the printer port.
    bool cft98 = false;
    /// Three further print settings, which are only kept.
    QString cftin, cftcz = "15", cftcv = "18";
    /// Where prints go. The first print finds the system's printers, unless a test has put others here.
    std::shared_ptr<ui::Printers> printers;
    /// The printer of immediate prints: the one last used in the print dialog. Empty for the default printer.
    QString currentPrinter;

    /// The number of copies that the print dialog proposes. This and the rest come from `obrix.cfg` alone.
    std::optional<int> pocet_kopii;
    /// The printer that the print dialog proposes.
    std::optional<QString> zvol_tiskarnu;
    /// The print dialog opens with the focus on its print button.
    std::optional<bool> tiskw_tisk;
    /// The file types that the export of a grid offers, such as "XLS;TXT".
    std::optional<QString> zq_exp_poradi;
    /// With both set, the error form offers to mail its report to that address.
    std::optional<bool> nast_eml_chyby;
    std::optional<QString> nast_eml_prg;

    /// A posting lock of another station as this one first saw it: its holder and time, and this station's running
    /// time then. Its age is judged by this station's own clock, since the holder's may be set otherwise.
    struct LockSighting {
        QString holder;
        QDateTime cas;
        qint64 since = 0;
    };
    /// By the folder and the table of the lock.
    std::map<std::pair<QString, QString>, LockSighting> lockSightings;
    /// The data session under which this program holds posting locks in a folder, and the lock of the folder's lock
    /// file that keeps the number its own while it runs. By the folder and the user and station of the holder.
    struct LockSession {
        int number = 0;
        std::shared_ptr<platform::LockFile> claim;
    };
    std::map<std::pair<QString, QString>, LockSession> lockSessions;
    /// The mark that this program runs at this station, held from its entry in the station registry to its removal:
    /// of several copies of the program at one station, the last to end takes the station off.
    std::shared_ptr<platform::LockFile> registered;
    /// The mark that the logged user works in this program at this station, held from his login to the end of the
    /// program or the next change of user.
    std::shared_ptr<platform::LockFile> loggedUser;
};

} // namespace obrix::inline data

#include "shell/program.h"

#include "framework/data/books.h"
#include "framework/data/company_settings.h"
#include "framework/ui/messages.h"
#include "shell/forms/company_list.h"
#include "shell/forms/dialogs.h"
#include "shell/forms/main_window.h"
#include "shell/rules/companies.h"
#include "shell/rules/housekeeping.h"

#include <utility>

namespace obrix::shell {
namespace {

Menu menuIn(int language)
{
    return language == 1 ? menudeu() : language == 2 ? menueng() : menuobrix();
}

/// What a company whose record lacks the fields gets: the values before any company was opened, never those of the
/// company worked on before a change of company.
struct UnstoredSettings {
    explicit UnstoredSettings(const Station& station)
        : cfsd3(station.cfsd3), cfsd4(station.cfsd4), ukladat_akce(station.ukladat_akce)
    {}

    void restore(Station& station) const
    {
        station.cfsd3 = cfsd3;
        station.cfsd4 = cfsd4;
        station.ukladat_akce = ukladat_akce;
    }

    int cfsd3, cfsd4;
    bool ukladat_akce;
};

/// Shows the main form and runs one command after another, each with tables and locks of its own.
class MainLoop {
public:
    MainLoop(Station& station, const Menu& menu, Commands commands, QString companyListFolder)
        : station_(station), commands_(std::move(commands)), companyListFolder_(std::move(companyListFolder)),
          unstored_(station), window_(menu, [this](const MenuItem& bar) { return isOffered(bar); })
    {
        commands_["nastfmp"] = [this](Books& books) {
            prginit(books);
            if (nastfm(books.zq, companyListFolder_)) {
                Books chosen(books.zq);
                openCompany(chosen);
            }
        };
        commands_["fkkk"] = [this](Books& books) {
            window_.closeMainForm();
            icfkonec_ = fkkk(books.zq);
        };
        station_.commandEntered = [this] { enterCommand(); };
    }

    ~MainLoop() { station_.commandEntered = {}; }

    void run()
    {
        while (!icfkonec_ && !station_.ended)
            pass();
    }

private:
    bool isOffered(const MenuItem& bar) const
    {
        const bool allowed = bar.when == Offered::Always || (bar.when == Offered::WithCentres && station_.cfstr) ||
                             (bar.when == Offered::WithJobs && station_.cfzak) ||
                             (bar.when == Offered::WithCompanyList && !companyListFolder_.isEmpty());
        return allowed && commands_.contains(bar.command);
    }

    void enterCommand()
    {
        window_.closeMainForm();
        if (window_.height() <= 150 || window_.width() <= 100)
            throw Refusal("Příliš malé okno");
    }

    void pass()
    {
        station_.datum = station_.uz_datum;
        station_.hl_dalsi = false;
        Zq zq(station_);
        // `DOD` stays open for the whole pass: by that a restore or a merge elsewhere knows that the company is in use.
        Books books(zq);
        if (!zq.attempt([&] { showMainForm(books); })) {
            zq.attempt([&] { ui::oznam(zq, "Nepřístupný soubor DOD. Nelze spustit !"); });
            icfkonec_ = true;
            return;
        }
        while (window_.hasMainForm() && !station_.ended)
            runCommand(window_.waitForChoice());
    }

    void showMainForm(Books& books)
    {
        books.dod.open();
        // Only another company drops them: within one, what the settings form set stays for the session.
        if (std::exchange(shownCompany_, station_.companyFolder()) != station_.companyFolder())
            unstored_.restore(station_);
        // Defaults that cannot be written back, as into a closed year's folder, are no reason to keep the user out.
        books.zq.attempt([&] { loadCompanySettings(books); });
        window_.showMainForm(homeScreen(books), quickLaunch(station_.cfstr, station_.cfzak));
        books.zq.attempt([&] {
            Books company(books.zq);
            if (needsStructureRepair(company))
                ui::warn(company, "Zazálohujte a proveďte opravu struktur.", "Upozornění");
        });
    }

    void runCommand(const MainWindow::Choice& choice)
    {
        if (choice.command.isEmpty()) {
            // The desktop session is over, and nobody is left to ask.
            icfkonec_ = true;
            return window_.closeMainForm();
        }
        if (choice.bar != 0 && choice.command != "fkkk") {
            station_.pmenu = choice.popup;
            station_.ppol = choice.bar;
        }
        Zq zq(station_);
        Books books(zq);
        zq.attempt([&] { commands_.at(choice.command)(books); });
    }

    Station& station_;
    Commands commands_;
    const QString companyListFolder_;
    const UnstoredSettings unstored_;
    /// The company of the last showing of the main form.
    QString shownCompany_;
    MainWindow window_;
    /// The end flag.
    bool icfkonec_ = false;
};

} // namespace

void runProgram(Station& station, const Switch& option, Commands commands)
{
    const auto started = startUp(station, option);
    if (!started)
        return;
    MainLoop(station, menuIn(option.language), commands, started->companyListFolder).run();
    if (!station.ended)
        fkk(station, commands);
}

} // namespace obrix::shell

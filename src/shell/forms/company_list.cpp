#include "shell/forms/company_list.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/paths.h"
#include "shell/rules/companies.h"

namespace obrix::shell {
namespace {

using namespace ui;

/// Asks for the name and the folder of one company.
std::optional<Cesty> firmyp(Zq& zq, Cesty company)
{
    const Button ok = okButton("O K", [&] { checkCompanyFolder(company.cis); });
    // Once the folder is chosen, Enter confirms rather than opening the picker again.
    const auto chooseFolder = [&] {
        if (const auto folder = pickFolder(zq, "Zvolte cestu k datům", company.cis)) {
            company.cis = relativePath(zq.station.startFolder, *folder);
            ok.focus();
        }
    };
    Form form(zq, "Údaje o účtovaném subjektu");
    form.bind(company);
    form.row("Název firmy:", text(company.jednotka).chars(40).wide());
    form.row(
        "Složka (cesta k datům) - vyberte dvojklikem:", shown(company.cis).chars(40).wide().onDoubleClick(chooseFolder),
        iconButton("folder2-open", "Vybrat", chooseFolder));
    form.buttons(ok, cancelButton());
    return form.run() ? std::optional(companyEntry(company.jednotka, company.cis)) : std::nullopt;
}

/// The form `firmy`.
class CompanyList {
public:
    CompanyList(Zq& zq, Table<Cesty> list)
        : zq_(zq), list_(std::move(list)), form_(zq, "Výběr účtované firmy"), grid_(list_)
    {
        // The change of company is on the German and English menus too.
        form_.translated();
    }

    /// Leaving the list chooses the company on which it stands, too.
    std::optional<Cesty> run()
    {
        // Out of the way of Tab and Enter, which go from the list to "vyber"; each has a key of its own instead.
        const auto sideButton = [](const QString& text, QKeyCombination key, const QString& tip, Hook action) {
            return button(text, std::move(action)).key(key).tip(tip).tabStop(false).returnsFocus();
        };
        const auto hasRow = [this] { return grid_.current().has_value(); };
        grid_.column("Výběr firmy", Cesty::Jednotka).chars(50);
        grid_.find([this](const Cesty& row) { return zq_.station.path(row.cis) == zq_.station.companyFolder(); });
        form_.row(grid_.lines(10).onChoose([this] { choose(); }));
        form_.buttons(
            sideButton("nová", Qt::Key_Insert, "Přidat firmu (Insert)", [this] { add(); }),
            sideButton("oprava", Qt::Key_F2, "Opravit údaje firmy (F2)", [this] { change(); }).enabledIf(hasRow),
            sideButton("vymazat", Qt::Key_Delete, "Vymazat firmu ze seznamu (Delete)", [this] { remove(); })
                .enabledIf(hasRow),
            gap(), button("vyber", [this] { choose(); }).icon("check-lg"), cancelButton());
        form_.run();

        const auto company = grid_.current();
        return company && !company->cis.isEmpty() ? company : std::nullopt;
    }

private:
    void choose()
    {
        const Cesty company = grid_.current().value_or(Cesty{});
        if (company.cis.isEmpty() || company.prac.isEmpty())
            throw Refusal("Doplňte všechny adresáře !");
        form_.confirm();
    }

    void add()
    {
        if (!ui::jistota(zq_, "Přidat do seznamu novou firmu ?", true))
            return;
        if (const auto company = firmyp(zq_, {}))
            grid_.goTo(nova_firma(zq_, list_, *company).recno);
    }

    void change()
    {
        const Cesty old = grid_.current().value();
        if (const auto company = firmyp(zq_, old))
            changeCompany(zq_, list_, old.recno, *company);
    }

    void remove()
    {
        if (!ui::jistota(zq_, "Vymazat ze seznamu firmu " + grid_.current().value().jednotka.trimmed() + "?"))
            return;
        grid_.remove();
        ui::oznam(zq_, "Firma byla vymazána ze seznamu, data byla ponechána na disku.");
    }

    Zq& zq_;
    Table<Cesty> list_;
    Form form_;
    Grid<Cesty> grid_;
};

} // namespace

bool nastfm(Zq& zq, const QString& listFolder)
{
    const Table<Cesty> list = zq.use<Cesty>(listFolder, Cesty::structure().name());
    list.open();
    const auto company = CompanyList(zq, list).run();
    // The second folder is searched only where it is another folder.
    if (company)
        zq.station.useCompany(company->cis, sameFolderName(company->spol, company->cis) ? QString() : company->spol);
    return company.has_value();
}

} // namespace obrix::shell

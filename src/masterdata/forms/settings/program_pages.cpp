/*
 * Builds the settings pages for paths and FTP, for the look of the windows and for report texts. A
 * chosen path runs from the picker through keep into the bound field, and only a successful choice
 * by button moves the focus on. Most boxes are bound to dod or dodn and stored with them. The FTP
 * password, held in a member of its own, and the form sizes, which come from a query, take other
 * ways.
 */
#include "masterdata/forms/settings/pages.h"

#include "framework/data/ftp_password.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/previous_years.h"
#include "masterdata/rules/settings.h"

#include <QFrame>

namespace obrix::masterdata {

using namespace ui;

namespace {

/// A cancelled dialog changes nothing, and the table refuses a path that is too long for its field. True when a path
/// was chosen.
bool keep(const Station& station, const std::optional<QString>& chosen, QString& path)
{
    // After a cancel the old path stays untouched. The result lets the caller tell a choice from a
    // cancel even when the same path was picked again.
    if (chosen)
        path = mincesta(station.startFolder, *chosen);
    return chosen.has_value();
}

/// Once a path is chosen by its button, the keys go on to the next box: Enter would open the picker again.
Button pickerButton(Form& form, const QString& caption, std::function<bool()> choose)
{
    // The button keeps the chooser by value, but the form by reference, so the form must outlive
    // the button.
    return iconButton("folder2-open", caption, [&form, choose = std::move(choose)] {
        // After a cancel the focus stays on the button, so Enter can open the picker again.
        if (choose())
            form.moveOn(Key::Tab);
    });
}

void addFolder(Books& books, Form& form, const QString& caption, const QString& question, QString& path)
{
    // The question is copied because the caller's temporary text is gone once the page is built.
    // The books and the path are held by reference: the picker starts from the path as it is at
    // that moment, and the choice lands in the bound field.
    const auto choose = [&, question] { return keep(books.station, pickFolder(books, question, path), path); };
    // The box is read-only, so here a path comes in only through the picker. A double click drops
    // the result of the choice and does not send Tab as the button does.
    form.row(caption, text(path).readOnly().onDoubleClick([choose] { choose(); }),
             pickerButton(form, question, choose));
}

Part colourSample(const Dod& dod)
{
    // The frame does not exist until create runs, yet the second lambda needs it later. Both share
    // this heap slot, which outlives the function; a plain local would be gone by then. Until
    // create has run the slot holds null, so the order of the two matters.
    const auto sample = std::make_shared<QFrame*>();
    // Filling the background is what makes the palette's colour visible, since a plain frame does
    // not paint it.
    const auto create = [sample] {
        *sample = new QFrame;
        (*sample)->setFrameShape(QFrame::Box);
        (*sample)->setAutoFillBackground(true);
        (*sample)->setFixedHeight((*sample)->fontMetrics().height() * 2);
        return *sample;
    };
    // The three parts are read from dod at each run, so the sample follows the spinners: 255, 255
    // and 0 give yellow. The reference requires dod to outlive the sample.
    return custom(create, [sample, &dod] { (*sample)->setPalette(QColor(qRgb(dod.rgb_r, dod.rgb_g, dod.rgb_b))); });
}

} // namespace

void SettingsPages::addPaths()
{
    // The password is no field of dod or dodn, so it is fetched before its box is bound to the
    // member.
    password = ftpPassword(books);
    // This picks a DBF file where addFolder picks a folder, hence a chooser of its own. It still
    // goes through keep, so a cancel leaves dcafm as it was.
    const auto choosePartners = [this] {
        return keep(
            books.station,
            pickFile(books,
                     {.title = "Najděte adresář", .start = dod.dcafm, .types = {"DBF"}, .buttonCaption = "Vybrat"}),
            dod.dcafm);
    };
    form.page("Cesty", [&] {
        form.row(label("Dvojklikem vyberte soubor nebo složku:", TextStyle::Hint));
        form.row("Cesta pro zatřídění partnerů:", text(dod.dcafm).onDoubleClick([choosePartners] { choosePartners(); }),
                 pickerButton(form, "Najděte adresář", choosePartners));
        addFolder(books, form, "Cesta k HK předch.roku:", "Vyberte složku pro předcházejícího roku", dod.dcknihas);
        addFolder(books, form, "Cesta pro zálohu dat:", "Vyberte složku pro zálohu", dod.dzaldata);
        form.row("Nastavení cest k minulým rokům:",
                 button(". . .", [this] { mrcesty(books); }).tip("Cesty k minulým rokům"));
        form.group("FTP", [&] {
            form.row(tick(dodn.ftp_ano, "Odesílat zálohu dat přes FTP do centrály"));
            form.row("FTP-server:", text(dodn.ftp_srv));
            form.row("FTP-uživatel:", text(dodn.ftp_usr));
            // Writing dodn through does not cover the password, so each change is passed on here;
            // without this handler it would stay in the member only.
            form.row("FTP-heslo:", text(password, 20).hidden().onChange([this] { setFtpPassword(books, password); }));
            form.row("FTP-složka:", text(dodn.ftp_fld));
            addFolder(books, form, "Složka pro rozbalení zálohy:", "Vyberte složku pro rozbalení dat", dodn.imp_fld);
            form.row("Odesílat pořízené faktury při uložení na FTP:", tick(dod.send_of, "Odběratelské"),
                     tick(dod.send_df, "Dodavatelské"));
            form.row("Povolit příjem faktur z FTP:", tick(dod.rec_of, "Odběratelské"),
                     tick(dod.rec_df, "Dodavatelské"));
        });
    });
}

void SettingsPages::addAppearance()
{
    // A tick needs a yes or no, while akce is compared with 0 as a number. Anything but 0 shows as
    // ticked, and a value such as 5 stays until the tick itself is changed.
    const Binding keepsEvents(
        Field::of<bool>({}), [this] { return dod.akce != 0; }, [this](const Value& on) { dod.akce = on.toLogical(); });
    const Grid sizes(formSizes(books).all().orderBy(StForms::Popis), {{"Popis formuláře", StForms::Popis},
                                                                      {"Nastav", StForms::Nastav},
                                                                      {"Šířka v %", StForms::Sirka},
                                                                      {"Výška v %", StForms::Vyska},
                                                                      {"Písmo v b.", StForms::Pismo},
                                                                      {"Výška pole v b.", StForms::Txvyska},
                                                                      {"Tučně", StForms::Tucne}});
    form.page("Vzhled", [&] {
        form.row("Název okna:", text(dod.fmtext));
        // The limits match the range of a colour part in qRgb, which keeps only the lowest eight
        // bits: 256 would turn into 0.
        form.row("Barva pozadí - červená složka:", spinner(dod.rgb_r, 0, 255, 64));
        form.row("Barva pozadí - zelená složka:", spinner(dod.rgb_g, 0, 255, 64));
        form.row("Barva pozadí - modrá složka:", spinner(dod.rgb_b, 0, 255, 64));
        form.row("Zvolená barva pozadí:", colourSample(dod));
        form.row(tick(keepsEvents, "Ukládat události"));
        form.row(tick(dod.grid_sl, "Ukládat šířky sloupců v oknech"));
        form.group("Velikosti formulářů:", [&] { form.row(sizes.editable().lines(3)); });
    });
}

void SettingsPages::addTexts()
{
    // All three texts belong to dodn, so they are stored without the check that changes of dod go
    // through.
    form.page("Texty", [&] {
        form.row("Dokladová inventura - položkově:", memo(dodn.dokl_inv1, 7));
        form.row("Dokladová inventura - součty", memo(dodn.dokl_inv2, 7));
        form.row("Podpisy (text na sestavu):", text(dodn.dokl_invp));
    });
}

} // namespace obrix::masterdata

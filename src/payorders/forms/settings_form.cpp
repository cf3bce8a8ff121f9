/*
 * Edits the list of payment exports to banks: the format, folder and file name of the selected
 * one, and the options that belong to its format. SettingsForm binds its boxes to the list's
 * current row. Its options button unpacks the row into an ExportOptions, passes that to one of the
 * two dialogs, and packs it back into `popis` only when the dialog is confirmed. Account numbers
 * of the foreign dialog are stored as one integer and typed as "prefix-number", so accountText()
 * and accountNumber() must stay each other's inverse.
 */
#include "payorders/forms/settings_form.h"

#include "framework/ui/forms.h"
#include "framework/values/text.h"
#include "masterdata/forms/bank_file_list.h"
#include "payorders/forms/layout_designer.h"
#include "payorders/rules/export_run.h"
#include "payorders/rules/export_settings.h"

namespace obrix::payorders {

using namespace ui;

namespace {

// Fills the number to 16 digits and splits it after the sixth, which fits the mask of the account
// boxes: 192000000018 becomes "000019-2000000018".
QString accountText(qint64 account)
{
    const QString digits = zeroFilled(account, 16);
    return digits.left(6) + u'-' + digits.mid(6);
}

/// The number of a typed "prefix-number": the number may be typed without its leading zeros, so the two parts are
/// read apart and the prefix keeps its place in front of the ten digits of the number.
qint64 accountNumber(const QString& text)
{
    // Blanks are dropped before the conversion, and a part with no digits gives 0, so an empty
    // account reads as 0.
    const auto digitsOf = [](QStringView part) { return part.toString().remove(u' ').toLongLong(); };
    const auto hyphen = text.indexOf(u'-');
    if (hyphen < 0)
        return digitsOf(text);
    // "19-18" gives 190000000018; with the hyphen merely dropped it would read as 1918.
    return digitsOf(QStringView(text).left(hyphen)) * 10'000'000'000LL + digitsOf(QStringView(text).mid(hyphen + 1));
}

/// `nastp_kb`, `nastp_cs`, `nastp_tx` and `nastp_mc`: the options of the domestic formats.
bool domesticOptions(Books& books, Nastimp& row, ExportOptions& options)
{
    const int format = row.druhimp;
    static const std::map<int, QString> titles{{Abo, "Zadejte údaje pro generování souboru pro KB"},
                                               {HomeBankingCsob, "Zadejte údaje pro generování souboru pro IPB"},
                                               {CitiBank, "Zadejte údaje pro generování souboru pro CITIBANK"},
                                               {HomeBankingCs, "Generování souboru příkazů k úhradě pro ČS"},
                                               {FixedText, "Generování souboru příkazů k úhradě - textový soubor"},
                                               {MultiCash, "Generování souboru příkazů k úhradě pro MultiCash"}};
    // The defaults are blanks to the full width, which a box would show as a selected bar.
    options.skbuct = options.skbuct.trimmed();
    options.skbzkr = options.skbzkr.trimmed();
    // at() throws for a format that has no title, so a format newly led here needs an entry in the
    // map as well as a case below.
    Form form(books, titles.at(format));
    switch (format) {
    case HomeBankingCs:
        form.row("Účet příkazce:", text(options.skbuct, 23).upper(), label("(tvar: 191234567268)", TextStyle::Hint));
        break;
    case FixedText:
        form.row("Účet příkazce:", text(options.skbuct, 23).upper(),
                 label("(tvar: 191234567268/0800)", TextStyle::Hint));
        // The designer works on the row in the table, not on `options`, so what it stores stays
        // even if this dialog is then cancelled.
        form.row("", button("TXT", [&] { nast_txt(books, row); }).tip("Formát textového souboru"));
        break;
    case MultiCash:
        form.row("Účet příkazce:", text(options.skbuct, 23).upper(),
                 label("(tvar: 191234567268/0800)", TextStyle::Hint));
        form.row("Název klienta:", text(options.skbzkr, 20).upper(), label("(dle smlouvy)", TextStyle::Hint));
        break;
    default:
        form.row("Účet příkazce:", text(options.skbuct, 23), label("(číslo účtu / kód banky)", TextStyle::Hint));
        form.row("Číslo účetního souboru:", number(options.skbinp, 3).range(0, 999));
        break;
    }
    // The export would refuse a digit typed wrong; the user hears of it while the account is before him.
    form.buttons(okButton("OK",
                          [&] {
                              // An empty account is let through unchecked. The layout is read anew
                              // from the table, because the designer may have stored another since
                              // `row` was loaded.
                              if (!options.skbuct.trimmed().isEmpty())
                                  checkAccounts({}, format, options.skbuct, books.nastimp.read(row.recno).popis1);
                          }),
                 cancelButton("Zrušit"));
    // The boxes write straight into `options`, so after a cancel it may hold half-typed values;
    // the caller must use it only when this gives true.
    return form.run();
}

/// `nastp_mc2`: the options of the foreign-currency file.
bool foreignDialog(Books& books, ExportOptions& options)
{
    // The two accounts are edited as text and go back into `options` only after the dialog is
    // confirmed.
    QString account = accountText(options.skb_ucet), fees = accountText(options.skb_ucetp);
    Form form(books, "Generování souboru příkazů k úhradě pro MultiCash v cizí měně");
    form.row("Název klienta:", text(options.skb_nazev, 35), label("(dle smlouvy)", TextStyle::Hint));
    form.row("Měna účtu:", text(options.skb_mena, 3).mask("UUU"));
    form.row("SWIFT kód:", text(options.skb_swift, 11).upper());
    form.row("Předčíslí a číslo účtu:", text(account, 17).mask("999999-9999999999"));
    form.row("Předčíslí a číslo účtu poplatků:", text(fees, 17).mask("999999-9999999999"),
             label("(může být = 0)", TextStyle::Hint));
    form.row("Kód banky:", number(options.skb_kodb, 4).zeroFilled().range(0, 9999));
    form.buttons(okButton("OK", [&] { checkForeignOwnAccounts(accountNumber(account), accountNumber(fees)); }),
                 cancelButton("Zrušit"));
    if (!form.run())
        return false;
    options.skb_ucet = accountNumber(account);
    options.skb_ucetp = accountNumber(fees);
    return true;
}

class SettingsForm {
public:
    explicit SettingsForm(Books& books) : books_(books) {}

    void show()
    {
        // The callback dereferences `format_`, which is empty until the box is made below, so it
        // must not run before that.
        list_.show("Název exportu do banky", 10, [this] { format_->focus(); });
        // The boxes and conditions below keep this reference while the form runs, so they rely on
        // current() giving the same object whichever row is selected.
        Nastimp& current = list_.current();
        const auto hasRow = [this] { return list_.hasRow(); };
        Choices formats;
        for (const QString& caption : formatCaptions())
            formats.push_back(caption);
        // The format can be picked only while it is still 0. optionsText() packs `popis` according
        // to the format, so a later change would leave options packed for another one.
        format_ = options(current.druhimp, formats).enabledIf([&current, hasRow] {
            return hasRow() && current.druhimp == 0;
        });
        form_.group("Formát", [this] { form_.row(*format_); });
        form_.row("Složka pro export (dvojklik pro vyhledání):",
                  text(current.soubvf)
                      .readOnly()
                      .wide()
                      .tip("Dvojklik nebo F4 vyhledá složku")
                      .onDoubleClick([this] { list_.chooseFolder(); })
                      .onKey(Qt::Key_F4, [this] { list_.chooseFolder(); })
                      .enabledIf(hasRow));
        form_.row(
            "Název souboru (DDMM=den a měsíc):",
            text(current.soubuc, 20).upper().enabledIf(hasRow).onLeave([&current] { checkFileName(current.soubuc); }));
        // The range test needs the codes from Abo to Foreign to be those with a dialog: Foreign
        // has its own, the rest go to domesticOptions().
        form_.buttons(button("nastavení", [this] { editOptions(); }).enabledIf([&current, hasRow] {
            return hasRow() && current.druhimp >= Abo && current.druhimp <= Foreign;
        }),
                      gap(), closeButton());
        form_.run();
    }

private:
    void editOptions()
    {
        Nastimp& current = list_.current();
        // A working copy: a cancelled dialog leaves the packed options of the row as they were.
        ExportOptions options = dialogOptions(current, books_.dod.row().dna1);
        const bool confirmed =
            current.druhimp == Foreign ? foreignDialog(books_, options) : domesticOptions(books_, current, options);
        // The designer stores its layout by itself; take it before the options are stored over the row.
        current.popis1 = books_.nastimp.read(current.recno).popis1;
        if (confirmed)
            current.popis = optionsText(options, current.druhimp);
    }

    // The order of these members matters: `form_` is built from `books_`, and `list_` from both.
    Books& books_;
    Form form_{books_, "Nastavení elektronických plateb (příkazů k úhradě)"};
    masterdata::BankFileList list_{books_, form_, {.nazev = "Nový export", .typimp = 3}};
    std::optional<Box> format_;
};

} // namespace

void showExportSettings(Books& books)
{
    // The temporary lives until show() returns, so the callbacks that captured `this` stay valid
    // while the form runs.
    SettingsForm(books).show();
}

} // namespace obrix::payorders

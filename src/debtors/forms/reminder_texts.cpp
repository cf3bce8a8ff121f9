/*
 * Edits the stored reminder and letter texts on a form with five pages. The form works on a copy
 * of the row, and the texts go back to the store only after the form is saved.
 */
#include "debtors/forms/reminder_texts.h"

#include "framework/ui/forms.h"

namespace obrix::debtors {

using namespace ui;

void editReminderTexts(Books& books)
{
    // The first row is used, and an empty one is appended when there is none, so the later edit
    // has a row to write to.
    Udod texts = books.transaction([&] {
        const auto stored = books.udod.all().first();
        return stored ? *stored : books.udod.append({});
    });

    Form form(books, "Hlavička / patička upomínky");
    form.bind(texts);
    const auto level = [&](const QString& title, QString& header, QString& footer) {
        form.page(title, [&] {
            form.row("Hlavička upomínky:", memo(header, 6).chars(70));
            form.row("Patička upomínky:", memo(footer, 6).chars(70));
        });
    };
    level("1. upomínka", texts.uhlav, texts.upat);
    level("2. upomínka", texts.uhlav2, texts.upat2);
    level("3. upomínka", texts.uhlav3, texts.upat3);
    level("E-mail", texts.eml_hlav, texts.eml_pat);
    form.page("Odsouhlasení", [&] {
        form.row("Nadpis:", text(texts.inv_nadpis).chars(60));
        form.row("Hlavička dopisu:", memo(texts.inv_hlav, 6).chars(70));
        form.row("Patička dopisu:", memo(texts.inv_pat, 6).chars(70));
    });
    form.buttons(okButton("uložit změny"), cancelButton("Zrušit", [&] {
                     if (!jistota(books, "Zrušit změny provedené v textu ?"))
                         stay();
                 }));
    if (!form.run())
        return;
    // Just the edited fields are copied into the row, so the others keep what is stored. A text
    // added to the form must be added here too, or its changes are lost.
    books.udod.edit(texts, [&](Udod& row) {
        row.uhlav = texts.uhlav;
        row.upat = texts.upat;
        row.uhlav2 = texts.uhlav2;
        row.upat2 = texts.upat2;
        row.uhlav3 = texts.uhlav3;
        row.upat3 = texts.upat3;
        row.eml_hlav = texts.eml_hlav;
        row.eml_pat = texts.eml_pat;
        row.inv_nadpis = texts.inv_nadpis;
        row.inv_hlav = texts.inv_hlav;
        row.inv_pat = texts.inv_pat;
    });
}

} // namespace obrix::debtors

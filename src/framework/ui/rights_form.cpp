/*
 * Shows a user's rights as pages of check boxes and edits copies of them. areasOf describes the
 * pages, and its flags refer straight into the Rights held by frmprava, so a tick changes that
 * copy. The last page, with export and signing, is laid out by hand. Nothing is stored until OK
 * passes both copies to saveRights.
 */
#include "framework/ui/rights_form.h"

#include "framework/data/books.h"
#include "framework/data/users.h"
#include "framework/ui/forms.h"
#include "framework/values/paths.h"

namespace obrix::ui {

namespace {

// Ties one right to its check box. It holds a reference and a pointer into a Rights, so it is
// valid only as long as that object.
struct Flag {
    bool& value;
    const char* caption;
    /// The codes of the desks or accounts to which the right is limited.
    QString* list = nullptr;
};

// One page of the form: the name of the page, the bold heading on it and its flags from top to
// bottom.
struct Area {
    const char* page;
    const char* subject;
    std::vector<Flag> flags;
};

// Takes the rights by reference because the flags edit them in place. The order of the list is the
// order of the pages. Only the entry rights of the cash desk and the bank carry a list of codes,
// so only those rows get a second box.
std::vector<Area> areasOf(Rights& r)
{
    const char* const entry = "zadávání";
    const char* const work = "prohlížení a opravy, odložená účtování";
    const char* const browse = "jen prohlížení";
    const char* const print = "tisk sestav";
    const char* const correct = "opravy";
    return {
        {"Pokladna",
         "Nastavení práv přístupu k pokladně:",
         {{r.pr_pv, entry, &r.pr_pvs}, {r.pr_pu, work}, {r.pr_pk, print}, {r.pr_po, correct}}},
        {"Banka",
         "Nastavení práv přístupu k platbám v bance:",
         {{r.pr_bv, entry, &r.pr_bvs}, {r.pr_bu, work}, {r.pr_bk, print}, {r.pr_bo, correct}}},
        {"Dod.FA",
         "Nastavení práv přístupu k dodavatelským fakturám:",
         {{r.pr_dv, entry}, {r.pr_du, work}, {r.pr_dp, browse}, {r.pr_dk, print}, {r.pr_do, correct}}},
        {"Odb.FA",
         "Nastavení práv přístupu k odběratelským fakturám:",
         {{r.pr_ov, entry}, {r.pr_ou, work}, {r.pr_op, browse}, {r.pr_ok, print}, {r.pr_oo, correct}}},
        {"DPH",
         "Nastavení práv přístupu k DPH a deníkům PO,BA,DF,OF:",
         {{r.pr_fv, "uzavření všech období"},
          {r.pr_fu, "saldokonta, otevření a uzavření deníku, jeho setřídění"},
          {r.pr_fk, "kontrola, tisk sestav a přiznání DPH"}}},
        {"Hl.kniha",
         "Nastavení práv přístupu k účetním datům:",
         {{r.pr_uv, "vstupy do hlavní knihy"},
          {r.pr_uu, "hledání pohybů na hlavní knize"},
          {r.pr_uk, print},
          {r.pr_uo, correct}}},
        {"Číselníky", "Nastavení práv přístupu k číselníkům:", {{r.pr_cu, correct}}},
    };
}

/// Cancelling the picker is the way to remove a certificate.
/// Whether a certificate was chosen; a cancelled picker empties the path.
bool pickCertificate(Books& books, Uzivatel& user)
{
    const auto file = pickFile(books, {.start = user.cert, .types = {"PFX"}});
    // The path is kept relative to the start folder. A cancelled picker empties it in the form's
    // copy only, so the stored certificate stays until OK is used.
    user.cert = file ? Uzivatel::Cert.field().fitted(relativePath(books.station.startFolder, *file)).toString() : "";
    return file.has_value();
}

} // namespace

// Both records are taken by value, so cancelling the form leaves the caller's data as it was.
void frmprava(Books& books, Uzivatel user, Rights rights, bool editable)
{
    // Each box that can change a right or a signing detail goes through here. A new one added
    // without it could be edited even when the form is only for viewing.
    const auto guarded = [editable](const Box& box) { return editable ? box.tabStop() : box.readOnly(); };

    Form form(books, "Nastavení práv přístupu");
    form.translated();
    form.bind(user);
    form.bind(rights);
    form.row(shown(user.jm_uziv).named("Jméno uživatele"), shown(user.jm_cislo).named("Číslo uživatele"), gap(),
             guarded(check(rights.pr_vse, "Bez omezení (neplatí pro opravy)")));
    // The flags point into `rights` and not into this temporary list, so the boxes' references
    // stay good after the loop.
    for (const Area& area : areasOf(rights))
        form.page(area.page, [&] {
            form.row(label(area.subject, TextStyle::Bold));
            for (const Flag& flag : area.flags) {
                std::vector<Item> row{guarded(check(flag.value, flag.caption))};
                // An empty list of codes permits all of them, not none.
                if (flag.list)
                    row.push_back(
                        guarded(text(*flag.list)).named("Povolené kódy").tip("Povolené kódy (prázdné = všechny)"));
                form.addRow(row);
            }
        });
    form.page("Ostatní", [&] {
        // Once a certificate is chosen, the keys go on to the signer's name: Enter on the button would open the
        // picker again, where Esc would drop the certificate just chosen.
        const Box signer = guarded(text(user.cert_name));
        // `editable` is tested here as well as on the button, because a double click on the path
        // also leads here and that box is not disabled. The test comes first, so no picker opens
        // when the form is only for viewing.
        const auto pick = [&, signer] {
            if (editable && pickCertificate(books, user))
                signer.focus();
        };
        form.row(guarded(check(rights.pr_pdf, "exportovat sestavy do PDF,...")));
        form.row(guarded(check(rights.pr_pfa, "podepisovat faktury")));
        form.row("Cesta k elektronickému podpisu (vyhledejte dvojklikem):");
        form.row(shown(user.cert).chars(50).named("Certifikát").onDoubleClick(pick),
                 iconButton("folder2-open", "Vyhledat certifikát", pick).enabledIf(editable));
        form.row("Jméno podepsané osoby:", signer);
        form.row("Kontakt na podepsanou osobu:", guarded(text(user.cert_cont)));
    });
    // A disabled OK keeps a form opened for viewing from reaching saveRights.
    form.buttons(okButton("OK", [&] { saveRights(books, user, rights); }).enabledIf(editable), cancelButton("zrušit"));
    if (form.run())
        oznam(books, "Změny byly uloženy.");
}

} // namespace obrix::ui

/*
 * Edits partners in three forms that save in two ways. pafmp and pafmp1 bind their boxes to the
 * caller's Afm and write through to the table while the form is open, so there is nothing to
 * confirm or cancel. pafmpozn instead edits a copy of the note and stores it only on "Uložit". The
 * page functions just add rows to the form they are given, and their boxes refer to the partner
 * passed in, which must outlive the form.
 */
#include "masterdata/forms/partner_forms.h"

#include "framework/ui/forms.h"
#include "masterdata/rules/partners.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

// The company number is a plain number here, without the picker of icoBox: it describes this
// partner and is not taken from another.
void basicPage(Form& form, Afm& partner)
{
    form.row("Doručovací adresa - ulice, č.p.:", text(partner.fuli));
    form.row("PSČ, obec:", number(partner.fpsc), text(partner.fobe));
    form.row("IČO:", number(partner.fico));
    form.row("DIČ:", text(partner.fdic), "Plátce DPH:", check(partner.fdph));
    form.row("Země:", text(partner.fzeme));
    form.row("Banka:", text(partner.fban));
    form.row("Účet:", text(partner.fuct));
    form.row("Spec.symbol:", number(partner.fspe));
    form.row("Splatnost ve dnech:", number(partner.fspl));
    form.row("", check(partner.ffyz, "Fyzická osoba"));
}

// The centre and the job are plain boxes too: no picker opens and no check runs when they are
// left.
void furtherPage(Form& form, Afm& partner)
{
    form.row("% penále:", number(partner.fpen));
    form.row("Středisko:", number(partner.flin));
    form.row("Priorita pro neplatiče:", number(partner.fprior));
    form.row("Adresa podle obch.rejstříku:", text(partner.fsuli));
    form.row("", text(partner.fsobe));
    form.row("Poznámka k fakturaci:", memo(partner.fpozn));
    form.row("Smlouva:", text(partner.fsmlouva));
    form.row("Zakázka:", text(partner.fzakazka));
}

void contactsPage(Form& form, Afm& partner)
{
    // The tip is given to both the third e-mail box and the hint beside it, so it can be read from
    // either.
    const QString tip = "Tetno e-mail se použije pro odesílání faktur - pokud není vyplněn, použije se 1. v pořadí.";
    form.row("Telefon:", text(partner.ftel));
    form.row("Fax:", text(partner.ffax));
    form.row("Kontakt:", text(partner.fjme));
    form.row("E-maily:", text(partner.femail1));
    form.row("", text(partner.femail2));
    form.row("", text(partner.femail3).tip(tip), label("(pro odesílání faktur)", TextStyle::Hint).tip(tip));
    form.row("", check(partner.upom_eml, "Posílat upomínky na e-mail:"));
    form.row("", text(partner.upom_adr).named("E-mail pro upomínky"));
}

// Shared by pafmp, as one of its pages, and by pafmp1, as the body of its form: a row added here
// appears in both.
void bankAccountsPage(Form& form, Afm& partner)
{
    form.row("2. účet:", text(partner.fuct2));
    form.row("3. účet:", text(partner.fuct3));
    form.row("4. účet:", text(partner.fuct4));
    form.row("5. účet:", text(partner.fuct5));
    form.row("6. účet:", text(partner.fuct6));
}

void recipientsPage(Form& form, Afm& partner)
{
    form.row(check(partner.kprij_ano, "Povolit konečné příjemce"));
    form.row("Seznam konečných příjemců - každý na jeden řádek.");
    // The condition reads the partner's own flag, the one that the check box above sets, so the
    // list can be edited only while final recipients are allowed. Clearing the flag does not empty
    // the list.
    form.row(memo(partner.kprijemci, 8).named("Koneční příjemci").enabledIf([&] { return partner.kprij_ano; }));
}

void foreignPaymentsPage(Form& form, Afm& partner)
{
    form.row("Účet:", text(partner.pl_ucet));
    form.row("SWIFT:", text(partner.pl_swift));
    form.row("Banka:", text(partner.pl_ba1), text(partner.pl_ba2));
    form.row("Adr.banky:", text(partner.pl_adrb1), text(partner.pl_adrb2));
    form.row("Statistický kód:", text(partner.pl_statk));
    form.row("Země příjemce:", text(partner.pl_zemep).upper(), "Země banky příjemce:", text(partner.pl_zemeb).upper());
    form.row("Úhrada výloh:", text(partner.pl_vylohy));
    form.row("Poukázání:", text(partner.pl_klic1), text(partner.pl_klic2), text(partner.pl_klic3),
             text(partner.pl_klic4));
    form.row("Kontaktní osoba:", text(partner.pl_osoba));
}

} // namespace

// The partner must already be a row of books.afm: checkPartner, for one, inserts a new one before
// calling this. On return the caller's object holds the edited values.
void pafmp(Books& books, Afm& partner)
{
    Form form(books, "Oprava údajů o partnerovi");
    form.writeThrough(books.afm, partner);
    // The partner's number is shown but cannot be changed here, unlike the mark beside it.
    form.row("Partner:", number(partner.fcis).readOnly(), check(partner.neakt, "Neaktivní"));
    form.row("Název:", text(partner.fna1).wide());
    form.row("", text(partner.fna2).wide());
    form.page("Základní údaje", [&] { basicPage(form, partner); });
    form.page("Další informace", [&] { furtherPage(form, partner); });
    form.page("Kontakty", [&] { contactsPage(form, partner); });
    form.page("Další bank.účty", [&] { bankAccountsPage(form, partner); });
    form.page("Kon.příjemci", [&] { recipientsPage(form, partner); });
    form.page("Platby v CM", [&] { foreignPaymentsPage(form, partner); });
    form.buttons(closeButton("OK").icon("check-lg"));
    form.run();
}

// Number and names are only shown, so the additional accounts are all that can be changed through
// this form.
void pafmp1(Books& books, Afm& partner)
{
    Form form(books, "Partner - další účty");
    form.writeThrough(books.afm, partner);
    form.row("Partner:", shown(partner.fcis), shown(partner.fna1));
    form.row("", shown(partner.fna2).wide());
    bankAccountsPage(form, partner);
    form.buttons(closeButton("OK").icon("check-lg"));
    form.run();
}

void pafmpozn(Books& books, qint64 number)
{
    const auto partner = findPartner(books, number);
    // The starting text is kept apart from the edited one, as the measure of whether the user
    // changed anything. Without a partner both start empty.
    const QString shown = partner ? partner->fpozn : QString();
    QString note = shown;
    // A partner that another station has deleted meanwhile is refused, and the note stays in the box. A note left as
    // it was shown writes nothing, so that it does not put back what another station has noted since.
    const auto store = [&] {
        if (note == shown)
            return;
        // The partner is looked up again at saving, and the edit sets just the note, so the row
        // read when the form opened is not written back over newer values in other fields. For
        // example, an address changed on another station meanwhile stays as it is there.
        if (const auto found = findPartner(books, number))
            books.afm.editExisting(*found, [&](Afm& row) { row.fpozn = note; });
        else if (partner)
            refuseDeletedMeanwhile();
    };

    Form form(books, partner ? "Poznámka k odběrateli " + partner->fna1 : QString());
    form.row(memo(note, 8).chars(60).named("Poznámka"));
    // Saving hangs on the "Uložit" button alone; "Zpět" drops the edited note, and so the result
    // of run() is not needed.
    form.buttons(okButton("Uložit", store), cancelButton("Zpět"));
    form.run();
}

} // namespace obrix::masterdata

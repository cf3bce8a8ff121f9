/*
 * Builds the settings pages on which the company states who it is: its address, registration and
 * VAT data, bank accounts and the particulars for its tax filings. Each method adds one page to
 * the shared form, and the helpers add rows to whatever page, group or section is being built, so
 * they are called inside its lambda. The boxes are bound to the members dod and dodn, which must
 * therefore live as long as the form runs. The VAT flag and rates exist twice, in the record and
 * in the station, and their handlers keep the two in step.
 */
#include "masterdata/forms/settings/pages.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

/// One of the two rates by which documents are split. A change has to be confirmed.
Box vatRate(Books& books, int& stored, int& inUse)
{
    // The box edits the stored rate, while inUse holds the rate that the program works with. With
    // 21 in both, typing 15 and confirming gives 15 in both; declining puts the box back to 21.
    // The handler keeps references, so both numbers must outlive this call.
    return number(stored).onLeave([&] {
        // The comparison comes first, so that merely passing through the box asks nothing.
        if (stored != inUse && jistota(books, "Opravdu si přejete změnit sazbu DPH ?"))
            inUse = stored;
        // This runs after either answer: after a yes both are already equal, after a no it undoes
        // the typing.
        stored = inUse;
    });
}

Box furtherVatRate(int& stored, int& inUse)
{
    // These rates are taken over without a question, but still only on leaving the box, so a
    // half-typed number does not reach inUse.
    return number(stored).onLeave([&] { inUse = stored; });
}

void addBankAccount(Form& form, const QString& caption, QString& bank, QString& account, QString& swift, QString& iban)
{
    // Only the caption of the account number varies, so the main account and the further ones
    // share the same two rows.
    form.row("Banka:", text(bank), caption, text(account));
    form.row("SWIFT (BIC):", text(swift), "IBAN:", text(iban));
}

void addTaxpayerName(Form& form, Dodn& dodn)
{
    // Both rows are shown whatever dphtyp holds: FO is the natural person, PO the legal one.
    // Choosing the type neither hides nor clears the other row.
    form.row("FO:", "Jméno:", text(dodn.dphfoj).chars(16), "Přijm.:", text(dodn.dphfop).chars(24),
             "Titul:", text(dodn.dphfot));
    form.row("PO:", "Obch.jm.:", text(dodn.dphpoj).chars(30), text(dodn.dphpoj2).chars(18),
             text(dodn.dphpod).chars(10));
}

void addTaxpayerAddress(Form& form, Dod& dod, Dodn& dodn)
{
    // Both records are needed here: the advance coefficient lies in dod, the rest of the address
    // block in dodn.
    form.row("Hl. ek.činnost:", text(dodn.dphcin1).chars(30), "Č. CZ-NACE:", number(dodn.dphokec).blankZero(),
             "Zál. koef.:", number(dod.dph_kz, 7, 2));
    form.row("Ulice /část obce:", text(dodn.dphuli), caption("Č. p."), text(dodn.dphcp),
             "Č.or.:", text(dodn.dphcor, 4));
    // Six characters, so that a post code may be typed with its blank; the filings drop the blank.
    form.row("Obec:", text(dodn.dphobe), "PSČ:", text(dodn.dphpsc, 6), "Stát (ČESKO):", text(dodn.dpstat).chars(12));
    form.row("Telefon:", text(dodn.dphtel).chars(20), "E-mail:", text(dodn.dphemail));
}

void addRepresentative(Form& form, Dodn& dodn)
{
    // The list offers "-" beside P and F, so that neither type has to be chosen.
    form.row("Kód:", text(dodn.dphz_kod), "Typ:", list(dodn.dphz_typ, {"-", "P", "F"}),
             "Evid.číslo:", text(dodn.dphz_cis).chars(14));
    form.row("PO - název:", text(dodn.dphz_naz, 36).chars(26), "IČO:", text(dodn.dphz_ico));
    form.row("FO - příjm.:", text(dodn.dphz_pri).chars(26), "Jméno:", text(dodn.dphz_jme).chars(16),
             "Dat.nar.:", date(dodn.dphz_nar));
}

} // namespace

void SettingsPages::addCompany()
{
    form.page("Firma", [&] {
        form.row("Název firmy:", text(dod.dna1));
        // An empty caption makes this the second line of the name above; the register entry and
        // the line of business are continued in the same way.
        form.row("", text(dod.dna2));
        form.row("Ulice č.p.:", text(dod.duli).mask("!"));
        form.row("PSČ, obec:", number(dod.dpsc).blankZero(), text(dod.dobe).mask("!"));
        form.row("Telefon:", text(dod.dtlf));
        form.row("Fax:", text(dod.dfax));
        form.row("E-mail:", text(dod.demail));
        form.row("Nadpis pro příkaz k úhradě: V...", text(dod.dnpp).mask("!"));
    });
}

void SettingsPages::addRegistration()
{
    // This has to be a reference: the handlers below run after this method has returned and must
    // change the station of the books, not a copy of it.
    Station& station = books.station;
    form.page("Údaje", [&] {
        form.row("IČO:", number(dod.dico).blankZero(), "DIČ:", text(dod.ddic));
        addBankAccount(form, "Účet:", dod.dban, dod.duct, dod.dswift, dod.diban);
        form.group("DPH", [&] {
            // The flag reaches the station as soon as the tick changes, without the question that
            // guards the first two rates.
            form.row(tick(dod.ddph, "Plátce DPH").onChange([&] { station.cfdph = dod.ddph; }));
            // The first argument is the rate of the record, the second the one in use. Swapped, a
            // declined change would overwrite the rate in use with the typed one.
            form.row("Sazby:    1.:", vatRate(books, dod.dsd1, station.cfsd1), "%",
                     "2.:", vatRate(books, dod.dsd2, station.cfsd2), "%");
            form.row("Další sazby:", furtherVatRate(dod.dsd3, station.cfsd3), "%",
                     furtherVatRate(dod.dsd4, station.cfsd4), "%");
        });
        form.section([&] {
            form.row(tick(dod.drozpoc, "Rozpočtová nebo příspěvk. org."));
            form.row("Informace o zápisu do obch. rejstříku:", text(dod.dor1, 35));
            form.row("", text(dod.dor2, 35));
            form.row("Forma účetní jednotky:", text(dodn.vyk_forma).tip("Forma účetní jednotky - pro výkazy"));
            form.row("Předmět podnikání:", text(dodn.vyk_predm1).tip("Předmět podnikání pro výkazy - 1. řádek"));
            form.row("", text(dodn.vyk_predm2).tip("Předmět podnikání pro výkazy - 2. řádek"));
        });
    });
}

void SettingsPages::addFurtherAccounts()
{
    form.page("Účty 2", [&] {
        // Each call must take its four fields from the same numbered set, since nothing ties the
        // bank, account, SWIFT and IBAN together but their place in the call.
        addBankAccount(form, "Účet-2:", dod.dban1, dod.duct1, dod.dswift1, dod.diban1);
        form.row(separator());
        addBankAccount(form, "Účet-3:", dod.dban2, dod.duct2, dod.dswift2, dod.diban2);
        form.row(separator());
        addBankAccount(form, "Účet-4:", dod.dban3, dod.duct3, dod.dswift3, dod.diban3);
        form.row(separator());
        addBankAccount(form, "Účet-5:", dod.dban4, dod.duct4, dod.dswift4, dod.diban4);
    });
}

void SettingsPages::addTaxpayer()
{
    form.page("Přiz.DPH", [&] {
        // One column of captions, so that the boxes of the taxpayer line up.
        form.section([&] {
            form.row("Finančnímu úřadu:", text(dodn.dphfu), "č.:", text(dodn.dphcfu).mask("999"),
                     "Typ DS:", list(dodn.dphtyp, {"P", "F"}));
            addTaxpayerName(form, dodn);
            addTaxpayerAddress(form, dod, dodn);
        });
        form.group("Osoba oprávněná k podpisu za daňový subjekt:", [&] {
            form.row("Jméno:", text(dodn.dphjme).chars(16), "Přijímení:", text(dodn.dphprij).chars(20),
                     "Postavení:", text(dodn.dphoso).chars(20));
        });
        form.group("Zástupce:", [&] { addRepresentative(form, dodn); });
        // A section of its own keeps this long caption out of the caption column of the taxpayer's
        // rows.
        form.section([&] {
            form.row("Přiznání sestavil(a) - příjmení:", text(dodn.dphs_pri).chars(24), "Jméno:", text(dodn.dphs_jme));
        });
    });
}

} // namespace obrix::masterdata

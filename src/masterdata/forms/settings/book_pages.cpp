/*
 * Builds pages of the settings form, with boxes bound by reference to the fields of the shared
 * rows dod and dodn, so those rows must outlive the form. Typing changes the rows in memory. Two
 * actions go further and work on the books at once: a tick on the periods page that excludes
 * another is checked and stored in one transaction, and renumbering runs as soon as it is
 * confirmed. The enabling conditions are lambdas that read the same rows, so one box can govern
 * another.
 */
#include "masterdata/forms/settings/pages.h"

#include "masterdata/forms/boxes.h"
#include "masterdata/forms/offset_texts.h"
#include "masterdata/rules/renumbering.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

/// Takes a tick back when it contradicts another as stored, since another station may have set that one meanwhile. A
/// tick that stands is stored with the check, so that two stations cannot set both.
void refuseIf(Books& books, Dod& dod, bool Dod::*flag, const std::function<bool(const Dod&)>& contradicts,
              const QString& reason)
{
    // Only setting a flag can contradict another, so a cleared tick is neither checked nor stored
    // here.
    if (!(dod.*flag))
        return;
    books.transaction([&] {
        const Dod stored = books.dod.row();
        // The test looks at the stored record, not at dod, which may be older than another
        // station's change. On a contradiction the flag in dod is cleared before the throw, so
        // that the box shows the tick gone, and the throw skips the update below.
        if (contradicts(stored)) {
            dod.*flag = false;
            throw Refusal(reason, Refusal::Style::Stop);
        }
        // The copy starts from the stored record and differs from it in this flag alone, so the
        // other edits still pending in dod are not written along with the tick.
        Dod ticked = stored;
        ticked.*flag = true;
        books.dod.update(stored, ticked);
    });
}

// The box gets a function instead of a number, because the account can still change in the box
// beside it. The function reads through the reference, so `account` must be a field that lives as
// long as the box, not a temporary.
Box centreOf(Books& books, int& centre, const int& account)
{
    return str(books, centre, [&account] { return account; });
}

Box numbering(int& mode)
{
    // A mode of 0, not set yet, is shown as 1, the running numbering. The binding writes only what
    // is chosen, so merely showing the page leaves the 0 in place.
    const Binding runningWhenUnset(
        Field::of<int>({}), [&mode] { return std::max(mode, 1); },
        [&mode](const Value& chosen) { mode = chosen.to<int>(); });
    return options(runningWhenUnset, {"Postupně celý rok", "Měsíčně Mnn", "Měsíčně Mnnn", "Měsíčně Mnnnn"}).across();
}

Button offsetTextsButton(Books& books, const QString& caption, const QString& usualTitle, QString& title,
                         QString& above, QString& below)
{
    // The three texts are captured by reference, to be written when the button is pressed. The
    // usual title is copied, since callers pass a literal whose temporary QString is gone by then.
    // A blank title opens the editor with the usual one, which is kept if the user accepts;
    // without a result the texts stay as they were.
    const auto edit = [&, usualTitle] {
        if (const auto texts = edit_zap(books, {title.trimmed().isEmpty() ? usualTitle : title, above, below}))
            std::tie(title, above, below) = std::tie(texts->title, texts->above, texts->below);
    };
    return button(caption, edit).tip("Oprava textu zápočtu - dohoda o započtení pohledávek");
}

// Offers the types of one side that are not marked as deleted. The first part of a choice is the
// label and the second the code to store: type 1 named Domestic would read "1 - Domestic" and
// store just "1".
Choices invoiceTypes(Books& books, const QString& side)
{
    Choices choices;
    for (const Drufakt& type :
         books.drufakt.where(Drufakt::Smefa == side && !Drufakt::Zrusena).orderBy(Drufakt::Drufa).rows())
        choices.emplace_back(type.drufa + " - " + type.nazfa, type.drufa);
    return choices;
}

// Works like invoiceTypes, but over the tax-document kinds of one direction, and with no test for
// a deletion mark.
Choices taxKinds(Books& books, const QString& direction)
{
    Choices choices;
    for (const Dandok& kind : books.dandok.where(Dandok::Smedd == direction).orderBy(Dandok::Drudd).rows())
        choices.emplace_back(kind.drudd + " - " + kind.nazdd, kind.drudd);
    return choices;
}

} // namespace

void SettingsPages::addPeriods()
{
    // The ticks for separate periods and dneparovat exclude each other, and both sides check: here
    // a tick is refused while dneparovat is stored, and refuseWithPerUnit does the reverse. A new
    // tick of this kind must be added to that list as well.
    const auto perUnit = [&](bool Dod::*flag, const QString& caption) {
        return tick(dod.*flag, caption).onChange([this, flag] {
            refuseIf(
                books, dod, flag, [](const Dod& stored) { return stored.dneparovat; },
                "Nelze nastavit při zakázaném párování při různém období.");
        });
    };
    // The entry period can be typed only while it is allowed and the periods are not kept per
    // unit. The lambda holds references to the fields of dod, so ticking either box takes effect
    // without rebuilding the page.
    const auto addEntryPeriod = [&](bool& allowed, Period& entry, const bool& isPerUnit) {
        form.row("", tick(allowed, "povolit jiné pro pořízení"),
                 "pro pořízení:", period(entry).enabledIf([&allowed, &isPerUnit] { return allowed && !isPerUnit; }));
    };
    // One stored per-unit tick out of the four, for cash, bank, issued or received invoices, is
    // enough to refuse this one.
    const auto refuseWithPerUnit = [this] {
        refuseIf(
            books, dod, &Dod::dneparovat,
            [](const Dod& stored) { return stored.dobdjp || stored.dobdjb || stored.dobdjo || stored.dobdjd; },
            "Nelze nastavit při zvoleném období podle jednotlivých pokladen ...");
    };

    form.page("Období", [&] {
        form.group(" Aktuální období (RRRR/MM):", [&] {
            form.row("Pokladna:", period(dod.dobdp), perUnit(&Dod::dobdjp, "podle jednotlivých pokladen"));
            addEntryPeriod(dod.dpokl_por, dod.dobdp_por, dod.dobdjp);
            form.row("Banka:", period(dod.dobdb), perUnit(&Dod::dobdjb, "podle jednotlivých bank. účtů"));
            addEntryPeriod(dod.dbank_por, dod.dobdb_por, dod.dobdjb);
            form.row("Odběrat. FA:", period(dod.dobdo), perUnit(&Dod::dobdjo, "podle jednotlivých druhů faktur"));
            form.row("Dodavat. FA:", period(dod.dobdd), perUnit(&Dod::dobdjd, "podle jednotlivých druhů faktur"));
        });
        form.row(
            tick(dod.dneparovat, "Nepárovat faktury při různém období banky a faktur").onChange(refuseWithPerUnit));
        form.row(tick(dod.fd_obd, "Umožnit ukládání DF do následujícího období"));
        form.row(tick(dod.fo_obd, "Umožnit ukládání OF do následujícího období"));
        // These two switches can be seen but not changed here, and they appear only where they are
        // set.
        form.row(check(dod.po_obd, "Nekontrolovat obd.FA při účtování pokl.").readOnly().visibleIf(dod.po_obd));
        form.row(check(dod.pl_obd, "Nekontrolovat obd.FA při účtování banky").readOnly().visibleIf(dod.pl_obd));
    });
}

void SettingsPages::addCashAndBank()
{
    form.page("Pokl/Ba", [&] {
        form.group("Rozdíl mezi platbou a fakturou:", [&] {
            form.row("při automatickém účtování:", number(dod.dcaza), "Kč",
                     "při odloženém účtování:", number(dod.dcazr), "Kč");
            form.row("zaúčtovat na účet:", aucet(books, dod.ducz), "středisko:", centreOf(books, dod.dstz, dod.ducz));
        });
        form.row("Zaúčtování exportu pokladny:", aucet(books, dod.dexpp));
        form.row(tick(dod.dtpd, "Tisknout pokladní doklady"));
        form.row(tick(dod.dpoznpo, "Do poznámky deníku pokladny uložit 2.řádek"));
        form.row(tick(dod.duzp_po, "Zadávat DUZP na pokladní doklady"));
        form.row(tick(dod.pd_roz, "Povolit dodatečné rozepsání pokladních dokladů"));
        form.group("Účet kursových rozdílů", [&] {
            form.row("- do nákladů:", aucet(books, dod.ucetkr_n),
                     "středisko:", centreOf(books, dod.strkr_n, dod.ucetkr_n));
            form.row("- do výnosů:", aucet(books, dod.ucetkr_v),
                     "středisko:", centreOf(books, dod.strkr_v, dod.ucetkr_v));
        });
        form.row(tick(dod.platby_z, "Zaúčtovat při uzávěrce platby označené \"Z\" na účty:"));
        form.row("Přijaté platby:", aucet(books, dod.platby_zp), "Odeslané platby:", aucet(books, dod.platby_zv));
    });
}

void SettingsPages::addInvoiceNumbers()
{
    // Anything but a single capital A or N is refused on leaving the box, an empty text included.
    // The box converts to upper case, so a typed "a" passes.
    const auto demandYesOrNo = [this] {
        if (dod.dplfa != "A" && dod.dplfa != "N")
            throw Refusal("Zadejte A nebo N.", Refusal::Style::Passing);
    };
    form.page("Faktury", [&] {
        form.group("Číslování faktur - sborníková čísla:", [&] {
            form.row("Odběratelské faktury:", numbering(dod.of_cis));
            form.row("Dodavatelské faktury:", numbering(dod.df_cis));
        });
        form.group("Následující sborníková čísla u faktur, které se něčíslují vlastní řadou:", [&] {
            // The next number matters only for running numbering, so modes 0 and 1 enable the box
            // and the monthly modes 2 to 4 disable it. The test is <= 1, not == 1, because
            // numbering shows an unset 0 as the running mode.
            form.row("Násled. číslo OF:", number(dod.dsfao).enabledIf([this] { return dod.of_cis <= 1; }),
                     "Násled. číslo DF:", number(dod.dsfad).enabledIf([this] { return dod.df_cis <= 1; }));
            form.row(tick(dod.fix_dfcis, "Nepovolit změnu sb. čísla u DF v pořízení"));
        });
        form.row("Pro příkazy k úhradě zadávat automaticky:", text(dod.dplfa).upper().onLeave(demandYesOrNo), "(A/N)");
        form.row(tick(dod.dplruc, "Faktury z pořízení"));
        form.row(tick(dod.prik_tne, "Faktury netřídit podle data splatnosti"));
        form.row(separator());
        form.row(tick(dod.df_kzauct, "Nekontrolovat při uzávěrce, jestli jsou zaúčtované všechny DF"));
        form.row(tick(dod.of_kzauct, "Nekontrolovat při uzávěrce, jestli jsou zaúčtované všechny OF"));
    });
}

void SettingsPages::addInvoiceEntry()
{
    // The page is built from two lambdas, so that beside can set them next to each other: entry
    // fills one group, while saldo is a section with groups of its own.
    const auto entry = [&] {
        form.row(tick(dod.duzp_fa, "Zadávat DUZP "));
        form.row(tick(dod.zak_fa, "Zadávat zakázky k fakturám"));
        form.row(tick(dod.str_fa, "Zadávat  střediska k fakturám"));
        form.row(tick(dod.of_vs2, "Zadávat a evidovat u OF var.symbol 2"));
        form.row(tick(dod.por_of_ico, "Zadávat odbětatele podle IČO"));
        form.row(tick(dod.por_df_ico, "Zadávat dodavatele podle IČO"));
        form.row(tick(dod.of_ico, "Zobrazovat IČO u odběratelů"));
        form.row(tick(dod.df_ico, "Zobrazovat IČO u dodavatelů"));
        form.row(tick(dod.dozkc, "Zadávat odběratelské faktury do zahraničí v Kč"));
        form.row(tick(dod.dpozndf, "Do poznámky deníku DF uložit 1.řádek"));
        form.row(tick(dod.dpoznof, "Do poznámky deníku OF uložit 1.řádek"));
        form.row(tick(dod.dvs_df, "Kontrolovat v.s. DF při pořízení"));
        form.row(tick(dod.dvs_of, "Kontrolovat v.s. OF při pořízení"));
        form.row(tick(dod.df_ddobd, "Doplňovat období pro odpočet - přičíst dny:"),
                 number(dod.df_ddobdp).tip("Počet dnů. které se přičtou k datu vystavení / přijetí"));
    };
    const auto saldo = [&] {
        form.group("Další nastavení:", [&] {
            form.row(tick(dod.dzaplfas, "Umožnit napárování plateb na již uhrazené faktury"));
            form.row(tick(dod.dnep, "Středisko pro neplatiče z partnerů"));
        });
        form.group("Nastavení zápočtů:", [&] {
            form.row("Následující číslo zápočtu:", number(dod.dczapoc));
            form.row("Účtování zápočtů (AU/střed.):", aucet(books, dod.duzapoc),
                     centreOf(books, dod.dszapoc, dod.duzapoc));
            // The wording of both kinds of offset is kept in dodn, while the other fields on this
            // page belong to dod. Each button edits its own three texts: title, above and below.
            form.row("Oprava textů zápočtů:",
                     offsetTextsButton(books, "Dohoda", "Dohoda o započtení vzájemných pohledávek a závazků",
                                       dodn.dtzapocn, dodn.dtzapoc, dodn.dtzapocp),
                     offsetTextsButton(books, "Jednostranný", "Oznámení o započtení vzájemných pohledávek a závazků",
                                       dodn.zap2_nadp, dodn.zap2_hlava, dodn.zap2_pata));
        });
        form.group("Nastavení účtování AHOLD:", [&] {
            form.row("Odúčtování faktury (AU/střed.):", aucet(books, dod.aho_uct),
                     centreOf(books, dod.aho_str, dod.aho_uct));
            form.row("Odúčtování skonta (AU/střed.):", aucet(books, dod.ahos_uct),
                     centreOf(books, dod.ahos_str, dod.ahos_uct));
        });
    };
    form.page("Fakt.2", [&] {
        form.beside([&] {
            form.group("Zadávání faktur:", entry);
            form.section(saldo);
        });
    });
}

void SettingsPages::addDefaults()
{
    // Wide enough for a code and a name of twenty characters, so that the four lists line up.
    const auto choice = [](QString& code, const Choices& choices) { return list(code, choices).chars(25); };
    form.page("Hodnoty", [&] {
        form.row("Hlavní druh dodavatelských faktur:", choice(dod.def_df, invoiceTypes(books, "D")));
        form.row("Hlavní druh odběratelských faktur:", choice(dod.def_of, invoiceTypes(books, "O")));
        form.row("Daňový doklad - přijatá plnění (nákup):", choice(dod.def_ddn, taxKinds(books, "N")));
        form.row("Daňový doklad - uskutečněná plnění (prodej:", choice(dod.def_ddp, taxKinds(books, "P")));
    });
}

void SettingsPages::addLedger()
{
    // Read anew from dod, so ticking separate series disables the single next number and the
    // renumbering together.
    const auto hasOneSeries = [this] { return !dod.dcdokj; };
    // Nothing happens unless the question is confirmed. The result of renumberSeries then becomes
    // the next document number, so that the box for it follows on from the renumbered documents.
    const auto renumber = [this] {
        if (jistota(books, QString("Přečíslovat všechny doklady od čísla %1 ?").arg(firstDocumentNumber), true))
            dod.dcdok = static_cast<int>(renumberSeries(books, firstDocumentNumber));
    };
    const Part page = form.page("Účtování", [&] {
        form.table([&] {
            form.row(tick(dod.dstr, "Povolit středika"), tick(dod.dvstr, "vyžadovat"),
                     "Režijní:", str(books, dod.drez));
            form.row(tick(dod.dzak, "Povolit zakázky"), tick(dod.dvzak, "vyžadovat"));
        });
        form.row(tick(dod.dsparzn, "Zadávat spárovací znak"));
        form.row(tick(dod.ed_pozn, "Umožnit opravu poznámky při zaúčtování"));
        form.row(tick(dod.zaokr_dph, "Zaokrouhlovat DPH při zadávání dokladů"));
        form.row("Počet míst AU (0-5):", number(dod.dpau).readOnly());
        // A year moved on by its first month takes its last month along, twelve months on.
        const auto keepYearInOrder = [this] {
            // Moving 2024/01 - 2024/12 on to 2025/01 puts the first month after the last, so the
            // last becomes 2025/12; a year starting in 2025/04 would end in 2026/03. While either
            // month is empty, nothing is compared.
            if (!dod.dobdu1.isEmpty() && !dod.dobdu2.isEmpty() && dod.dobdu1 > dod.dobdu2)
                dod.dobdu2 = dod.dobdu1.plusMonths(11);
        };
        form.row("HOSPODÁŘSKÝ ROK:", period(dod.dobdu1).onLeave(keepYearInOrder), "-", period(dod.dobdu2));
        form.row("MINULÝ HOSP.ROK:", period(dod.dobds1), "-", period(dod.dobds2));
        form.group("Nastavení číslování ostatních účetních dokladů:", [&] {
            form.row(tick(dod.dcdokj, "Číslovat doklady jednotlivými řadami"));
            form.row("Číslo následujícího účetního dokladu:", number(dod.dcdok).enabledIf(hasOneSeries));
        });
        form.group("Přečíslovat doklady:", [&] {
            form.row("Od prvního čísla řady:", number(firstDocumentNumber, 5).enabledIf(hasOneSeries),
                     button("Přečíslovat", renumber).enabledIf(hasOneSeries));
        });
    });
    // Each visit to the page starts from 1 again, so a number typed earlier cannot slip into a
    // later renumbering. The number is a member and not a local, because its box and the button
    // use it after this method has returned.
    page.onEnter([this] { firstDocumentNumber = 1; });
}

} // namespace obrix::masterdata

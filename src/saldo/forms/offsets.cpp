/*
 * Keeps the register of offsets of receivables against payables, from composing an offset to
 * posting it. The register's window opens one form to compose, edit or view an offset and another
 * to ask how to post it. In the first, the partners and an optional range of due dates select
 * invoices into one list, which the grid, the difference, the print, the export and the saving
 * share. The rules do the storing, agreeing, posting and deleting, and the register's grid is
 * reloaded after them. The view chosen in the register decides which actions are open.
 */
#include "saldo/forms/offsets.h"

#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/offset_texts.h"
#include "saldo/rules/offsets.h"

namespace obrix::saldo {

using namespace ui;

namespace {

const QString agreementTitle = "Dohoda o započtení vzájemných pohledávek a závazků";
/// Supplier invoices and a difference in their favour.
constexpr QColor supplierRed(255, 192, 192);

// Kind 1 has texts of its own in the settings; any other kind gets the general ones.
masterdata::OffsetTexts defaultTexts(Books& books, int kind)
{
    const Dodn texts = books.dodn.row();
    if (kind == 1)
        return {texts.zap2_nadp, texts.zap2_hlava, texts.zap2_pata};
    return {texts.dtzapocn, texts.dtzapoc, texts.dtzapocp};
}

/// The address of the first partner, for the letter.
report::Values letterValues(Books& books, const ComposedOffset& offset, const Decimal& difference)
{
    // With no first partner, or with a number that is not in the register, an empty record leaves
    // the address blank and the letter can still be printed.
    const Afm partner = offset.first == 0 ? Afm{} : books.afm.find(Afm::Fcis == offset.first).value_or(Afm{});
    return {{"xczapoc", offset.number},
            {"xdzapoc", offset.date},
            {"q_druh", offset.kind},
            {"q_ke_dni", offset.asOf},
            {"xnadpis", offset.title},
            {"xtextz", offset.above},
            {"xtextp", offset.below},
            {"xrozdil", difference},
            {"qpart1", offset.first},
            {"qpart2", offset.second},
            {"pfna1", partnerName(books, offset.first)},
            {"pfna12", partnerName(books, offset.second)},
            {"pfna2", partner.fna2},
            {"pfuli", partner.fuli},
            {"pfobe", partner.fobe},
            {"pfpsc", partner.fpsc}};
}

// Gives copies, so that sorting them for the export leaves the grid's lines in their order.
std::vector<OffsetLine> tickedOf(const std::vector<OffsetLine>& lines)
{
    std::vector<OffsetLine> ticked;
    std::ranges::copy_if(lines, std::back_inserter(ticked), &OffsetLine::vyberfa);
    return ticked;
}

Dataset exportRows(std::vector<OffsetLine> lines)
{
    // False sorts before true, so the lines with "D" come first and each group runs by due date. A
    // "D" line due on 20 March stands before another line due on 1 March, and lines equal in both
    // keep their order.
    std::ranges::stable_sort(lines, [](const OffsetLine& a, const OffsetLine& b) {
        return std::pair(a.smefa != "D", a.datfa) < std::pair(b.smefa != "D", b.datfa);
    });
    using L = const OffsetLine&;
    // The function that reads the values holds its own copy of the lines, because the dataset
    // outlives this call.
    return Dataset({Field::of<QString>("DRUH"), Field::of<int>("SBORNIK"), Field::of<qint64>("VARS"),
                    Field::of<Decimal>("CASTKA"), Field::of<QDate>("DOSLO"), Field::of<QDate>("SPLATNO"),
                    Field::of<Decimal>("KUHRADE"), Field::of<QString>("CM_MENA"),
                    Field{.name = "CM_KURS", .type = FieldType::Number, .decimals = 3}, Field::of<Decimal>("CM_CASTKA"),
                    Field::of<Decimal>("CM_KUHR")},
                   int(lines.size()), [lines](int row, int field) -> Value {
                       L line = lines[row];
                       // The numbers are the positions in the list of fields above, so a field
                       // added or moved there must be added or moved here too.
                       switch (field) {
                       case 0:
                           return line.drufa;
                       case 1:
                           return line.sbofa;
                       case 2:
                           return line.cisfa;
                       case 3:
                           return line.casfa;
                       case 4:
                           return line.prifa;
                       case 5:
                           return line.datfa;
                       case 6:
                           return line.zbyfa;
                       case 7:
                           // A line without cizmfa gets three blanks as its currency, and zero for
                           // the rate and both foreign amounts.
                           return line.cizmfa ? line.menafa : QString(3, ' ');
                       case 8:
                           return line.cizmfa ? line.kursfa.round(3) : Decimal();
                       case 9:
                           return line.cizmfa ? line.casmfa : Decimal();
                       default:
                           return line.cizmfa ? line.zbyfam : Decimal();
                       }
                   });
}

// Only View makes a difference inside the form, by closing its fields. Whether the form starts
// empty or filled depends on the stored offset handed in, not on the mode.
enum class Mode { New, Edit, View };

/// `zapocet`: composes a new offset, or edits or shows a stored one. The offset as stored, when it was.
std::optional<Zapocty> compose(Books& books, Mode mode, const std::optional<Zapocty>& stored)
{
    ComposedOffset offset{.date = books.station.datum, .asOf = books.station.datum};
    std::vector<OffsetLine> lines;
    if (stored) {
        // A stored offset without a valid ke_dni takes its own date in its place. The record
        // number travels along to the saving.
        offset = {.number = stored->zcislo,
                  .recno = stored->recno,
                  .date = stored->zdatum,
                  .asOf = stored->ke_dni.isValid() ? stored->ke_dni : stored->zdatum,
                  .kind = stored->druh,
                  .first = stored->zcfm1,
                  .second = stored->zcfm2,
                  .title = stored->znadpis,
                  .above = stored->ztext,
                  .below = stored->ztextp};
        // The lines come from the offset's own record and not from a new selection, so the form
        // opens with what was stored.
        lines = decodeOffsetLines(books, stored->zfaktury);
    } else {
        const auto texts = defaultTexts(books, 0);
        offset.title = texts.title;
        offset.above = texts.above;
        offset.below = texts.below;
    }
    if (offset.title.isEmpty())
        offset.title = agreementTitle;
    // For a new offset this is a number to show and print, taken from the settings and at least 1,
    // so a counter of 0 shows 1. It is not put into the offset, and storeOffset gets the offset
    // without it.
    const qint64 shownNumber = stored ? offset.number : std::max<qint64>(books.dod.row().dczapoc, 1);
    const bool editable = mode != Mode::View;
    bool byDue = false;
    QDate firstDue(1990, 1, 1), lastDue = books.station.datum;
    // The partners that the present lines belong to. They start with the stored ones, so that
    // passing through a partner box without a change does not select again and lose the ticks.
    qint64 lastFirst = offset.first, lastSecond = offset.second;

    const Grid grid(lines);
    // Replaces the whole list, so ticks and amounts entered before are gone. The partners are
    // noted here, whichever way the selection was started.
    const auto select = [&] {
        lines = offsetCandidates(books, offset.first, offset.second,
                                 byDue ? std::optional(std::pair(firstDue, lastDue)) : std::nullopt);
        lastFirst = offset.first;
        lastSecond = offset.second;
        grid.reload();
    };
    const auto difference = [&] { return offsetDifference(lines); };
    const auto tick = [&](OffsetLine& line) {
        // The line already holds the new tick when this runs, so the tick is taken back before the
        // refusal. The offset's own number is passed along so that its own invoices can be
        // unticked and ticked again.
        if (const qint64 other = otherOffset(line, offset.number); line.vyberfa && other != 0) {
            line.vyberfa = false;
            throw Refusal(QString("Faktura je již použita v zápočtu č. %1 !").arg(other));
        }
    };
    grid.background([](const OffsetLine& line) { return line.smefa == "D" ? supplierRed : marks::cyan; });
    grid.column("Vyber", OffsetLine::Vyberfa).editable(editable).onChange(tick);
    grid.column("Druh", OffsetLine::Drufa).readOnly();
    grid.column("Var. symb", OffsetLine::Cisfa).readOnly().finds("Zadejte var. symbol:", "9999999999");
    grid.column("Dat. odesl.", OffsetLine::Prifa).readOnly();
    grid.column("Dat. splat.", OffsetLine::Datfa).readOnly();
    grid.column("Pův. částka", OffsetLine::Casfa, "999 999 999.99").readOnly();
    grid.column("K úhradě", OffsetLine::Zbyfa, "999 999 999.99").readOnly();
    grid.column("Započítat", OffsetLine::Zapocfa, "999 999 999.99")
        .editable(editable)
        .onRightClick([&](OffsetLine& line) {
            // A right click is not typing into the cell, so an offset that is only shown needs
            // this check of its own.
            if (editable)
                balanceLine(line, difference());
        });
    grid.editable(editable);

    // Makes the handler for leaving one of the partner boxes. A new first partner is copied to the
    // second: when the first changes from 0 to 15, both become 15 and the invoices are selected
    // once. Clearing the first selects nothing, while any change of the second selects again. The
    // flag is captured by value because the handler outlives this call.
    const auto partnerLeft = [&](bool isFirst) {
        return [&, isFirst](const std::optional<Afm>&) {
            if (isFirst && offset.first != 0 && offset.first != lastFirst) {
                offset.second = offset.first;
                select();
            } else if (!isFirst && offset.second != lastSecond) {
                select();
            }
        };
    };
    // Invoices used in another offset are passed over without a message, where a single tick would
    // be refused. They end up unticked in either case.
    const auto tickAll = [&](bool on) {
        for (OffsetLine& line : lines)
            line.vyberfa = on && otherOffset(line, offset.number) == 0;
        grid.reload();
    };
    const auto editTexts = [&] {
        if (const auto texts = masterdata::edit_zap(books, {offset.title, offset.above, offset.below})) {
            offset.title = texts->title;
            offset.above = texts->above;
            offset.below = texts->below;
        }
    };
    // Prints the form as it stands, saved or not, which is why the letter takes the number shown
    // and not the offset's own.
    const auto print = [&] {
        tiskw(books, "r0zapoc", Dataset::of(tickedOf(lines)),
              letterValues(books,
                           {.number = shownNumber,
                            .date = offset.date,
                            .asOf = offset.asOf,
                            .kind = offset.kind,
                            .first = offset.first,
                            .second = offset.second,
                            .title = offset.title,
                            .above = offset.above,
                            .below = offset.below},
                           difference()));
    };
    std::optional<Zapocty> saved;
    // The posting lock is requested at the moment of saving and not while the user is still
    // composing. If saving fails with an exception, the result stays empty.
    const auto save = [&] { saved = storeOffset(books, offset, lines, posting::zamkni_hkf(books, "F")); };

    // The list counts from 1 and the stored kind from 0, hence the shift here and back in the
    // handler.
    int kindChoice = offset.kind + 1;
    Form form(books, "Výběr pro tisk zápočtu");
    form.row("Číslo zápočtu:", shown([shownNumber] { return shownNumber; }),
             "ze dne:", date(offset.date).enabledIf(editable));
    form.row("Druh zápočtu:",
             list(kindChoice, {"Dohoda o započtení ...", "Jednostranný zápočet"})
                 .named("Druh zápočtu")
                 .enabledIf(editable)
                 .onChange([&] {
                     // Choosing the second entry gives kind 1 and its default texts. A change of
                     // kind replaces the title and both texts, including what the user has written
                     // into them.
                     offset.kind = kindChoice - 1;
                     const auto texts = defaultTexts(books, offset.kind);
                     offset.title = texts.title;
                     offset.above = texts.above;
                     offset.below = texts.below;
                 }),
             "ke dni:", date(offset.asOf).enabledIf(editable));
    form.row("Odběratel:", masterdata::cfm(books, offset.first, partnerLeft(true)).enabledIf(editable),
             shown([&] { return partnerName(books, offset.first); }));
    form.row("Dodavatel:", masterdata::cfm(books, offset.second, partnerLeft(false)).enabledIf(editable),
             shown([&] { return partnerName(books, offset.second); }));
    // Ticking the box or changing the dates does not select by itself. The range takes effect with
    // the button or with the next change of a partner.
    form.row(check(byDue, "Datum splatnosti:").tabStop().enabledIf(editable),
             orderedPair(date(firstDue).named("Počáteční datum").enabledIf([&] { return editable && byDue; }),
                         date(lastDue).named("Konečné datum").enabledIf([&] { return editable && byDue; })),
             button("Vybrat faktury", select).enabledIf(editable));
    form.row(grid.lines(12));
    // Grey while the offset balances, red while the payables exceed the receivables, cyan while the receivables do.
    form.row("Rozdíl:", shown(difference).ground([&] {
        const Decimal left = difference();
        return left.isZero() ? QColor() : left < Decimal() ? supplierRed : marks::cyan;
    }),
             iconButton("check-all", "Označit vše", [&] { tickAll(true); }).enabledIf(editable),
             iconButton("x-circle", "Odznačit vše", [&] { tickAll(false); }).enabledIf(editable),
             button("Oprava textu zápočtu", editTexts).enabledIf(editable));
    form.buttons(button("tisk", print).tip("Vytisknout zápočet"),
                 button("export",
                        [&] {
                            const QString file = ulozxls(books);
                            // Only ticked invoices are exported, and an empty file name writes
                            // nothing.
                            if (!file.isEmpty() && copytoxls(books, exportRows(tickedOf(lines)), file))
                                oznam(books, tx(books.station, "Uloženo do souboru") + ' ' + file);
                        })
                     .tip("Exportovat zápočet do souboru XLS."),
                 okButton("uložit", save).tip("Uložit zápočet.").enabledIf(editable),
                 cancelButton("konec").tip("Konec bez uložení zápočtu."));
    form.run();
    return saved;
}

/// `zapoc_dat`: how to post the offset. The counter account stays for the next offset of the run.
std::optional<OffsetPosting> askPosting(Books& books, const Zapocty& offset, posting::Allocation& counter)
{
    // Offset 12 is offered the mark "ZAP12", which the user may change below.
    OffsetPosting how{.date = books.station.datum, .mark = QString("ZAP%1").arg(offset.zcislo)};
    Form form(books, "Zaúčtování zápočtu");
    form.row(
        label(QString("Zaúčtovat zápočet %1 %2 ?").arg(offset.zcislo).arg(offset.zfna1.trimmed()), TextStyle::Bold));
    form.row("Jako datum úhrady faktur použít:", date(how.date));
    // The three boxes are kept by name so that the check can put the cursor into the one at fault.
    const Box account = masterdata::aucet(books, counter.account);
    const Box centre = masterdata::str(books, counter.centre, [&] { return counter.account; }).named("Středisko");
    const Box job = masterdata::zak(books, counter.job, [&] { return counter.account; }).named("Zakázka");
    // Moves to the box that the fault concerns before refusing, so the user sees at once what to
    // correct.
    const auto check = [&] {
        if (const auto fault = posting::checkAllocation(books, counter)) {
            using enum posting::AllocationFault::Part;
            (fault->part == Account ? account : fault->part == Centre ? centre : job).focus();
            throw Refusal(fault->message);
        }
    };
    form.row("Proti účtu /střed. /zak:", account, centre, job);
    form.row("Spárovací znak:", text(how.mark, 10).upper());
    form.buttons(okButton(" zaúčtovat", check), cancelButton(" konec"));
    if (!form.run())
        return std::nullopt;
    // The boxes write into the caller's counter account directly, so an account typed before
    // cancelling is offered again next time. The posting gets its copy only after the
    // confirmation.
    how.counter = counter;
    return how;
}

// The numbers follow the order of the list in the register's window. View 1 holds offsets neither
// agreed nor posted, view 2 those not posted, and view 3 the whole register. An offset agreed but
// not yet posted is therefore missing from view 1 and present in the other two.
struct RegisterView {
    int view = 1;

    bool operator()(const Zapocty& row) const
    {
        if (view == 1)
            return !row.zsou && !row.zuct;
        if (view == 2)
            return !row.zuct;
        return true;
    }
};

} // namespace

void showOffsets(Books& books)
{
    RegisterView chosen;
    const Grid grid(books.zapocty);
    // The filter refers to the chosen view, so after a change it has only to be set again. It is
    // also applied once before the window opens, to match the first entry of the list.
    const auto applyView = [&] { grid.filter([&chosen](const Zapocty& row) { return chosen(row); }); };
    applyView();
    grid.background([](const Zapocty& row) {
        // Posted is tested first, so an offset both agreed and posted shows the colour of the
        // posted ones.
        if (row.zuct)
            return QColor(255, 160, 160);
        return row.zsou ? QColor(176, 208, 255) : QColor();
    });
    grid.column("Číslo", Zapocty::Zcislo).readOnly();
    grid.column("Ze dne", Zapocty::Zdatum).editable();
    grid.column("Partner", Zapocty::Zcfm1).editable();
    grid.column("Název", Zapocty::Zfna1).editable();
    grid.column("Stav", Zapocty::Zstav).readOnly();

    // Tells the user when there is no row to work on, so the actions below can simply do nothing
    // then.
    const auto current = [&]() -> std::optional<Zapocty> {
        const auto row = grid.current();
        if (!row)
            oznam(books, "Soubor zápočtů je prázdný");
        return row;
    };
    const auto open = [&] {
        if (const auto row = current()) {
            // The record is read again by its number, so that the form starts from the stored
            // offset and not from the grid's row. Editing is possible in view 1 alone; the other
            // views open even an offset not yet agreed just for viewing.
            compose(books, chosen.view == 1 ? Mode::Edit : Mode::View, books.zapocty.read(row->recno));
            grid.reload();
        }
    };
    const auto add = [&] {
        const auto saved = compose(books, Mode::New, std::nullopt);
        // The reload must come first, so that the grid knows the new record before it is asked to
        // go there.
        grid.reload();
        if (saved)
            grid.goTo(saved->recno);
    };
    const auto remove = [&] {
        if (const auto row = current())
            if (jistota(books, QString("Vymazat zápočet %1 %2 ?").arg(row->zcislo).arg(row->zfna1.trimmed()))) {
                deleteOffset(books, *row, posting::zamkni_hkf(books, "F"));
                grid.reload();
            }
    };
    const auto agree = [&] {
        if (const auto row = current())
            if (jistota(books, QString("Odsouhlasit zápočet %1 %2 ?").arg(row->zcislo).arg(row->zfna1.trimmed()))) {
                agreeOffset(books, *row);
                grid.reload();
            }
    };

    const Dod company = books.dod.row();
    // Starts from the company's settings and lives as long as the window, outside the action that
    // changes it.
    posting::Allocation counter{company.duzapoc, company.dszapoc};
    const auto post = [&] {
        if (const auto row = current())
            if (const auto how = askPosting(books, *row, counter)) {
                postOffset(books, *row, *how, posting::zamkni_hkf(books, "F"));
                grid.reload();
            }
    };

    Form form(books, "Seznam zápočtů");
    form.row(list(chosen.view, {"Neodsouhlasené", "Nezaúčtované", "Všechny"}).named("Výběr").onChange(applyView));
    form.row(grid.lines(15));
    // View 3 also lists posted offsets, so deleting and posting are closed there. Agreeing is open
    // in view 1 alone, where no offset is agreed yet, and a new offset can be added in views 1 and
    // 3.
    form.buttons(
        button("oprav", open)
            .captioned([&] { return chosen.view == 1 ? "oprav" : "opiš"; })
            .tip("Oprava zápočtu")
            .returnsFocus(),
        button("novy", add).tip("Zadání nového zápočtu").enabledIf([&] { return chosen.view != 2; }).returnsFocus(),
        button("vymazat", remove).tip("Vymazání zápočtu").enabledIf([&] { return chosen.view != 3; }).returnsFocus(),
        button("odsouhlasit", agree)
            .tip("Zápočet byl odsouhlasen partnerem")
            .enabledIf([&] { return chosen.view == 1; })
            .returnsFocus(),
        button("zaúčtovat", post).tip("Zaúčtovat zápočet").enabledIf([&] { return chosen.view != 3; }).returnsFocus(),
        closeButton("konec").tip("Konec."));
    form.run();
}

} // namespace obrix::saldo

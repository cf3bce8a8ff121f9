/*
 * Prepares, prints, stores and reloads invoices and proformas in a foreign currency. foreignRun
 * settles the rate and its units, newForeign starts a document on them, and the partner, prepared
 * items and line amounts are then filled in. storeForeign checks that the settings the form
 * counted with still hold, then writes the copy, pending row, marks and counter in one
 * transaction. foreignOf turns a stored copy back into a document. A proforma is recognised by its
 * marker row among the prepared items, not by a field of its copy.
 */
#include "issuing/rules/foreign_invoice.h"

#include "framework/values/text.h"
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/issued_parts.h"
#include "issuing/rules/preparation.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/vat_balance.h"

#include <algorithm>
#include <array>

namespace obrix::issuing {

namespace {

/// The text of the marker that a proforma leaves among the prepared items.
const QString proformaMark = QStringLiteral("PROFORMAFAKTURA");

std::optional<Meny> currencyOf(Books& books, const QString& code)
{
    // The code is trimmed because it may come padded with spaces; an unknown currency gives no
    // value.
    return books.meny.find(Meny::Mena == code.trimmed());
}

int unitsOf(Books& books, const QString& code)
{
    return masterdata::meny_mno(books, code.trimmed());
}

} // namespace

ForeignRun foreignRun(Books& books, const Faktvz& form)
{
    ForeignRun run;
    run.form = form;
    // The form's own rate goes first. Where it is 0, the currency list supplies one, rounded to
    // three decimals; if that has none either, the rate stays 0 and needsRate decides whether the
    // document can be stored.
    run.rate = form.kursfak;
    if (run.rate.isZero())
        if (const auto currency = currencyOf(books, form.napmena))
            run.rate = currency->kurs.round(3);
    run.units = unitsOf(books, form.napmena);
    const auto type = books.drufakt.find(Drufakt::Drufa == form.drufak);
    // A type that is not in the list counts as an ordinary one.
    run.advanceType = type && type->zalohova;
    return run;
}

ForeignDocument newForeign(Books& books, const ForeignRun& run, QDate today)
{
    const Dodf settings = books.dodf.row();
    ForeignDocument document;
    document.run = run;
    IssuedDocument& head = document.head;
    head.fakp = settings.dfac;
    head.lltyp = Invoice;
    head.lltxt.clear();
    head.lldat = books.station.clock.today();
    head.datpl = head.datvy = head.datod = today;
    head.llna1 = head.llna2 = QString(30, u' ');
    head.lluli = head.llobe = head.llzeme = QString(20, u' ');
    head.lldic = QString(14, u' ');
    head.lluct = QString(23, u' ');
    head.llsml = head.llobj = QString(30, u' ');
    head.llspl = settings.dspl;
    // The texts come from the chosen form, not from the general settings, and storeForeign writes
    // most of them back there for the next document.
    head.pdfa1 = run.form.napdfa1;
    head.pdfap1 = run.form.napdfap1;
    head.llpata1 = run.form.nappat1;
    head.llpata2 = run.form.nappat2;
    head.llpata3 = run.form.nappat3;
    head.pp_mena = run.form.napmena;
    head.pp_kurs = run.rate;
    // Starts with a fixed number of empty rows, which takeGroup fills before it adds new ones.
    head.items.assign(blankRows, {});
    return document;
}

QString foreignLayout(const Faktvz& form)
{
    // A form with an empty faktfrx gets the bare name FAKTC; the trimming keeps padding out of the
    // layout's name.
    return "FAKTC" + form.faktfrx.trimmed();
}

void foreignLine(const Dodf& settings, IssuedItem& item)
{
    // A quantity of 0 means that the price is the amount of the whole line. For 3 pieces at 10.00
    // with a rate of 21, the line is 30.00 when ddphf is set and 30 * 121 / 100 = 36.30 when it is
    // not.
    const Decimal value = item.zmno.isZero() ? item.zcen : item.zmno * item.zcen;
    item.zcas = settings.ddphf ? value.round(2) : divide(value * Decimal(100 + item.zsaz), Decimal(100), 2);
}

void takeForeignPartner(ForeignDocument& document, const Afm& partner)
{
    IssuedDocument& head = document.head;
    head.llcfm = partner.fcis;
    head.llna1 = partner.fna1;
    head.llna2 = partner.fna2;
    head.lluli = partner.fuli;
    head.llpsc = partner.fpsc;
    head.llobe = partner.fobe;
    head.lldic = partner.fdic;
    head.llico = partner.fico;
    head.llzeme = partner.fzeme;
    // A partner with 0 here has no term of its own, so the one from the settings stays.
    if (partner.fspl != 0)
        head.llspl = partner.fspl;
}

std::vector<PreparedGroup> preparedGroups(Books& books)
{
    // The set drops repeats. Three open rows of customer 5 without a proforma and one marker of
    // its proforma 12 give two groups, {5, 0} and {5, 12}.
    std::set<PreparedGroup> groups;
    books.vstup.where(Vstup::Zsou == false).forEach([&](const Vstup& row) { groups.insert({row.zcfm, row.zcis}); });
    return {groups.begin(), groups.end()};
}

// Takes a group over in one of two ways. A proforma replaces the document's items with those of
// its stored copy, while loose prepared items are added to the rows already there. In both cases
// the source rows are only remembered here; storeForeign marks them as used.
void takeGroup(Books& books, ForeignDocument& document, const PreparedGroup& group)
{
    IssuedDocument& head = document.head;
    const auto rows =
        books.vstup.where(Vstup::Zsou == false && Vstup::Zcfm == group.customer && Vstup::Zcis == group.proforma)
            .rows();
    if (group.proforma != 0) {
        const auto copies = books.opisy.where(Opisy::Cis == group.proforma && Opisy::Dru == "C").rows();
        if (!copies.empty()) {
            // Should several copies carry the number, the last of them is used.
            const Opisy& copy = copies.back();
            std::vector<IssuedItem> items = decodeItems(copy.ozbozi, copy.cis);
            for (IssuedItem& item : items) {
                // Names are cut to 30 characters here, although a copy's column holds 40.
                item.znar = item.znar.left(30);
                // encodeForeignItems stores the line amount in the column that decodeItems returns
                // as zcastka, so it has to be moved back to zcas.
                item.zcas = item.zcastka;
                item.zcastka = 0;
                item.zaloha.clear();
                item.zcis = 0;
            }
            head.pdfa1 = copy.odfa1;
            head.pdfap1 = copy.odfap1;
            head.items = std::move(items);
            // The items of an earlier proforma have just been replaced, so its markers must not be
            // marked as used with this document.
            document.markers.clear();
        }
        // The markers are collected even when no copy was found, and then the document's items
        // stay as they were.
        for (const Vstup& marker : rows)
            document.markers.push_back(marker.recno);
    } else {
        for (const Vstup& prepared : rows) {
            // Free rows are used up first, and a row is appended when none is left.
            auto free = std::ranges::find_if(head.items, isFree);
            IssuedItem& item = free != head.items.end() ? *free : head.items.emplace_back();
            // The whole row is overwritten. zvstup ties it to the prepared record, and
            // storeForeign needs that link to mark the record as used.
            item = {.znar = prepared.znar,
                    .zmno = prepared.zmno,
                    .zcen = prepared.zcen,
                    .zjme = prepared.zjme,
                    .zsaz = 0,
                    .zvstup = prepared.recno};
            // The rate was just set to 0, so the amount is quantity times price with no VAT added,
            // whatever ddphf says.
            item.zcas = item.zmno.isZero() ? item.zcen : (item.zmno * item.zcen).round(2);
        }
    }
    document.takenCustomer = group.customer;
    document.takenProforma = group.proforma;
}

Decimal foreignPrintTotal(const Dodf& settings, const IssuedDocument& head)
{
    Decimal total;
    for (const IssuedItem& item : head.items)
        total += item.zcas;
    // The sum is rounded once, at the end. With dzaokrc at 0, lines of 38.12 and 10.20 make 48.32
    // and print as 48, and foreignPrintValues shows the difference of -0.32 as zaokrouhleni.
    return total.round(settings.dzaokrc);
}

std::vector<IssuedItem> foreignPrintRows(const IssuedDocument& head)
{
    // The longer the two texts around the items, the fewer rows are needed to fill the page: if
    // the usual body were 30 lines, texts of 2 and 3 lines would leave 25. Long texts bring this
    // down to 0, not below.
    const qsizetype least = std::max<qsizetype>(usualBodyLines - linesOf(head.pdfa1) - linesOf(head.pdfap1), 0);
    std::vector<IssuedItem> rows = head.items;
    if (std::ssize(rows) < least)
        rows.resize(least);
    // Becomes the count of rows up to the last one with a name, quantity or price. Blank rows
    // between filled ones therefore stay, and only trailing ones beyond the least number are
    // dropped. A name counts by its first 20 characters.
    qsizetype last = 0;
    for (qsizetype i = 0; i < std::ssize(rows); ++i)
        if (!rows[i].znar.left(20).trimmed().isEmpty() || !rows[i].zmno.isZero() || !rows[i].zcen.isZero())
            last = i + 1;
    last = std::max(last, least);
    std::vector<IssuedItem> shown;
    for (qsizetype i = 0; i < std::ssize(rows); ++i)
        if (i < last || !rows[i].zcen.isZero())
            shown.push_back(rows[i]);
    return shown;
}

std::map<QString, Value> foreignPrintValues(Books& books, const ForeignDocument& document)
{
    const Dodf settings = books.dodf.row();
    const Dod company = books.dod.row();
    const IssuedDocument& head = document.head;
    const Faktvz& form = document.run.form;
    // Rounded, while the sum of the lines below is not; the printed rounding line is the
    // difference of the two.
    const Decimal total = foreignPrintTotal(settings, head);
    Decimal listed;
    for (const IssuedItem& item : head.items)
        listed += item.zcas;
    // An invoice deducts the advance paid; a proforma asks for the advance named on it, or for the whole without one.
    const Decimal toPay = !document.proforma ? total - head.llzal : head.llzal.isZero() ? total : head.llzal;
    // The keys are the names under which a layout reads the values, so renaming one here empties
    // it there. Most texts are trimmed because an unfilled field may hold nothing but spaces.
    std::map<QString, Value> values{{"fakp", Decimal(head.fakp)},
                                    {"lltyp", head.lltyp},
                                    {"lltxt", head.lltxt},
                                    {"llcis", Decimal(head.llcis)},
                                    {"lldat", Value(head.lldat)},
                                    {"llcfm", Decimal(head.llcfm)},
                                    {"lluct", head.lluct.trimmed()},
                                    {"lltext", QString()},
                                    {"llspl", head.llspl},
                                    {"llpla", head.llpla},
                                    {"datpl", Value(head.datpl)},
                                    {"vybafm", Decimal(document.takenCustomer)},
                                    {"vybcis", Decimal(document.takenProforma)},
                                    {"fakc", total},
                                    // What the rounding of the total adds to the sum of the printed lines.
                                    {"zaokrouhleni", total - listed},
                                    {"k_uhrade", toPay},
                                    {"llzal", head.llzal},
                                    {"llprof", document.proforma},
                                    {"llsml", head.llsml.trimmed()},
                                    {"llobj", head.llobj.trimmed()},
                                    {"datvy", Value(head.datvy)},
                                    {"datod", Value(head.datod)},
                                    {"datsp", Value(head.datod.addDays(head.llspl))},
                                    {"pdfa1", head.pdfa1},
                                    {"pdfap1", head.pdfap1},
                                    {"llpata1", head.llpata1.trimmed()},
                                    {"llpata2", head.llpata2.trimmed()},
                                    {"llpata3", head.llpata3.trimmed()},
                                    {"pp_fak", form.napfak.trimmed()},
                                    {"pp_dod", form.napdod.trimmed()},
                                    {"pp_cis", form.napcis.trimmed()},
                                    {"pp_odb", form.napodb.trimmed()},
                                    {"pp_bank", form.napbank.trimmed()},
                                    {"pp_bank2", form.napbank2.trimmed()},
                                    {"pp_swift", form.napswift.trimmed()},
                                    {"pp_payf", form.nappayf.trimmed()},
                                    {"pp_uct", form.napuct.trimmed()},
                                    {"pp_dic", form.napdic.trimmed()},
                                    {"pp_ico", form.napico.trimmed()},
                                    {"pp_tel", form.naptel.trimmed()},
                                    {"pp_fax", form.napfax.trimmed()},
                                    {"pp_email", form.napemail.trimmed()},
                                    {"pp_dor1", form.napdor1.trimmed()},
                                    {"pp_dor2", form.napdor2.trimmed()},
                                    {"pp_dico", form.napdico.trimmed()},
                                    {"pp_dato", form.napdato.trimmed()},
                                    {"pp_dats", form.napdats.trimmed()},
                                    {"pp_ozn1", form.napozn1.trimmed()},
                                    {"pp_ozn2", form.napozn2.trimmed()},
                                    {"pp_ozn3", form.napozn3.trimmed()},
                                    {"pp_ozn4", form.napozn4.trimmed()},
                                    {"pp_ozn5", form.napozn5.trimmed()},
                                    {"pp_ozn6", form.napozn6.trimmed()},
                                    {"pp_ozn7", form.napozn7.trimmed()},
                                    {"pp_ozn8", form.napozn8.trimmed()},
                                    {"pp_pat1", form.nappat1.trimmed()},
                                    {"pp_pat2", form.nappat2.trimmed()},
                                    {"pp_pat3", form.nappat3.trimmed()},
                                    {"pp_mena", head.pp_mena.trimmed()},
                                    {"pp_kurs", head.pp_kurs},
                                    {"pp_frx", foreignLayout(form)},
                                    // The company number bare, under the form's own caption.
                                    {"dico", company.dico == 0 ? QString() : zeroFilled(company.dico, 8)},
                                    {"bank", company.dban.trimmed()},
                                    {"ucet", company.duct.trimmed()},
                                    {"iban", company.diban.trimmed()},
                                    {"swift", company.dswift.trimmed()},
                                    {"dtlf", company.dtlf.trimmed()},
                                    {"dfax", company.dfax.trimmed()},
                                    {"demail", company.demail.trimmed()},
                                    {"cftmp", std::max(settings.dpock, 1)},
                                    {"d3des", settings.d3des}};
    // std::map::merge adds only keys that are not there yet, so a value set above wins over a
    // merged one, and an earlier merge wins over a later one.
    values.merge(supplierSeat(company));
    values.merge(customerValues(head));
    values.merge(userLayoutFooters(settings));
    return values;
}

namespace {

// Sums the lines without VAT, each rounded to two decimals first. It differs from the sum of zcas
// when ddphf is off: 3 pieces at 10.00 with a rate of 21 count as 30.00 here and 36.30 there.
Decimal netOf(const IssuedDocument& head)
{
    Decimal net;
    for (const IssuedItem& item : head.items)
        if (!item.zcen.isZero())
            net += item.zmno.isZero() ? item.zcen : (item.zmno * item.zcen).round(2);
    return net;
}

Opisy foreignCopy(const Dodf& settings, const ForeignDocument& document)
{
    const IssuedDocument& head = document.head;
    const Faktvz& form = document.run.form;
    Opisy copy = partnerCopy(head);
    copy.dru = "C";
    copy.sobe.clear();
    copy.suli.clear();
    // The rate and the form's captions go into the copy itself, so foreignOf can rebuild the print
    // without the form, which may have changed by then.
    copy.onapkurs = head.pp_kurs;
    copy.onapfak = form.napfak;
    copy.onapdod = form.napdod;
    copy.onapcis = form.napcis;
    copy.onapodb = form.napodb;
    copy.onapbank = form.napbank;
    copy.onapbank2 = form.napbank2;
    copy.onapswift = form.napswift;
    copy.onappayf = form.nappayf;
    copy.onapuct = form.napuct;
    copy.onapdic = form.napdic;
    copy.onaptel = form.naptel;
    copy.onapfax = form.napfax;
    copy.onapemail = form.napemail;
    copy.onapdico = form.napdico;
    copy.onapico = form.napico;
    // These two captions are kept to 35 characters, so a reprint shows them at that length.
    copy.onapdor1 = form.napdor1.left(35);
    copy.onapdor2 = form.napdor2.left(35);
    copy.onapdato = form.napdato;
    copy.onapdats = form.napdats;
    copy.onapozn1 = form.napozn1;
    copy.onapozn2 = form.napozn2;
    copy.onapozn3 = form.napozn3;
    copy.onapozn4 = form.napozn4;
    copy.onapozn5 = form.napozn5;
    copy.onapozn6 = form.napozn6;
    copy.onapozn7 = form.napozn7;
    copy.onapozn8 = form.napozn8;
    copy.onapmena = form.napmena;
    copy.ofaktfrx = form.faktfrx;
    // Refuses a value too wide for its column, and with it the whole store.
    copy.ozbozi = encodeForeignItems(head.items);
    Decimal listed;
    for (const IssuedItem& item : head.items)
        listed += item.zcas;
    // The advance is taken off before the rounding. With dzaokrc at 0, 100.60 less 50.30 is 50.30
    // and gives 50; rounding the sum first would give 50.70.
    copy.ocastka = (listed - head.llzal).round(settings.dzaokrc);
    return copy;
}

/// The captions, currency and layout that a copy keeps from its first store.
void keepFirstCaptions(const Opisy& before, Opisy& copy)
{
    // With the identity of the stored row, the update changes that row and adds none.
    copy.recno = before.recno;
    copy.id = before.id;
    // The list takes members of a single type, so the numeric onapkurs is not in it: a correction
    // keeps the old captions but stores the document's rate.
    for (auto field :
         {&Opisy::onapfak,   &Opisy::onapdod,  &Opisy::onapcis,  &Opisy::onapodb,  &Opisy::onapbank, &Opisy::onapbank2,
          &Opisy::onapswift, &Opisy::onappayf, &Opisy::onapuct,  &Opisy::onapdic,  &Opisy::onaptel,  &Opisy::onapfax,
          &Opisy::onapemail, &Opisy::onapdico, &Opisy::onapico,  &Opisy::onapdor1, &Opisy::onapdor2, &Opisy::onapdato,
          &Opisy::onapdats,  &Opisy::onapozn1, &Opisy::onapozn2, &Opisy::onapozn3, &Opisy::onapozn4, &Opisy::onapozn5,
          &Opisy::onapozn6,  &Opisy::onapozn7, &Opisy::onapozn8, &Opisy::onapmena, &Opisy::ofaktfrx})
        copy.*field = before.*field;
}

/// The fields of an invoice's pending row that a correction rewrites as well.
void invoiceAmounts(Books& books, const ForeignDocument& document, Fakturyr& row)
{
    const Dodf settings = books.dodf.row();
    const IssuedDocument& head = document.head;
    const int units = document.run.units;
    // Goes first, so that the fields set below have the last word.
    pendingHead(head, row);
    // The date of the taxable supply goes with the row, for a company that keeps it in the register.
    row.duzpfa = head.datpl;
    // The pending row belongs to the month of datpl, not to that of the issue date.
    row.obdfa = Period(head.datpl.year(), head.datpl.month());
    const Decimal net = netOf(head);
    // With dodectz set, the pending amount is what remains after the advance; otherwise it is the
    // full net sum.
    row.casmfa = (settings.dodectz ? net - head.llzal : net).round(settings.dzaokrc);
    // The rate is for a number of units of the currency: 5000 at 17.5 for 100 units makes 875.00
    // crowns.
    row.casfa = divide(row.casmfa * head.pp_kurs, Decimal(units), 2);
    row.cizmfa = true;
    row.menafa = head.pp_mena.trimmed().left(3);
    row.kursfa = head.pp_kurs;
    row.ad2fa = ("fa " + QString::number(head.fakp)).left(20);
    if (books.station.cfdph) {
        // The advance at the invoice's rate, so that the untaxed amount and the advance make up the amount.
        row.zalfa = settings.dodectz ? -divide(head.llzal * head.pp_kurs, Decimal(units), 2) : Decimal();
        // For a net of 1000, an advance of 300 and a rate of 25 for one unit, casfa is 17500 and
        // zalfa -7500, so casfa0 is 25000 and the two add up to casfa again.
        row.casfa0 = row.casfa - row.zalfa;
        // Cleared explicitly, since a correction comes here with a row loaded from the register
        // that may still hold amounts.
        row.casfa1 = row.casfa2 = row.danfa1 = row.danfa2 = 0;
        row.mdd = true;
    }
}

/// A proforma's pending row: the advance that it asks for, in the invoice's currency, and in crowns at its rate, as
/// the invoice's own row counts its amount.
void proformaAmounts(Books& books, const ForeignDocument& document, bool marks, Fakturyr& row)
{
    const IssuedDocument& head = document.head;
    // Fills the row as for an advance in crowns; the currency, the rate and the converted amount
    // then replace its figures, so the order matters.
    advancePending(books, head, marks, row);
    row.casmfa = head.llzal;
    row.casfa = divide(head.llzal * head.pp_kurs, Decimal(document.run.units), 2);
    row.cizmfa = true;
    row.menafa = head.pp_mena.trimmed().left(3);
    row.kursfa = head.pp_kurs;
    // For a payer the whole advance stands as untaxed.
    if (posting::isVatPayer(books))
        row.casfa0 = row.casfa;
}

/// Whether every total that the store rounds comes out as the form rounded it, at the decimals set now: the total
/// shown, the copy's amount and the pending row's, with the advance or without.
bool roundsAsShown(const Dodf& settings, const ForeignDocument& document)
{
    // Nothing to compare when the form noted no rounding or the setting has not changed since.
    if (!document.roundedTo || *document.roundedTo == settings.dzaokrc)
        return true;
    const IssuedDocument& head = document.head;
    Decimal listed;
    for (const IssuedItem& item : head.items)
        listed += item.zcas;
    const Decimal net = netOf(head);
    // Going from 0 to 2 decimals, a sum of 100.00 stays the same and passes, while 100.40 was
    // shown as 100 and makes the store refuse. One differing sum is enough.
    return std::ranges::all_of(std::array{listed, listed - head.llzal, net, net - head.llzal}, [&](const Decimal& sum) {
        return sum.round(*document.roundedTo) == sum.round(settings.dzaokrc);
    });
}

} // namespace

namespace {

/// The marker rows that a proforma's copy left, taken over or not.
Query<Vstup> markersOf(Books& books, const Opisy& copy)
{
    // The text tells a marker from an ordinary prepared item that has the same customer and
    // number.
    return books.vstup.where(Vstup::Zcfm == copy.ocfm && Vstup::Zcis == copy.cis && Vstup::Znar == proformaMark);
}

} // namespace

bool isProformaCopy(Books& books, const Opisy& copy)
{
    // Holds as long as the marker carries the copy's customer and number, so it has to be asked
    // before a correction moves the marker.
    return markersOf(books, copy).exists();
}

bool needsRate(const Dodf& settings, const ForeignDocument& document, bool proforma)
{
    // An invoice always needs a rate. A proforma needs one only if a pending row will be written
    // and it asks for an advance: with llzal at 0 it can be stored without a rate.
    const bool counted = !proforma || (settings.dulozf && !document.head.llzal.isZero());
    return counted && document.head.pp_kurs.sign() <= 0;
}

// Stores a new document or the correction of a copy. The checks come first and run in the same
// transaction as the writes, so a refusal comes before any row is changed. A correction then
// rewrites the copy, its marker and its pending row and returns early; the rest, with the marks on
// prepared items, the counter and the form's texts, is for new documents.
IssueOutcome storeForeign(Books& books, const ForeignDocument& document, const std::optional<Opisy>& corrected)
{
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    const IssuedDocument& head = document.head;
    // A corrected proforma stays one: its pending row, when it has one, stays the advance that it asks for.
    const bool proforma = corrected ? isProformaCopy(books, *corrected) : document.proforma;
    checkSending(head);
    return books.transaction([&] {
        // The form worked out the VAT of the items for a payer, or left it out, as this station took the company.
        posting::requireVatSettingsAsShown(books);
        const Decimal net = netOf(head);
        // These are the sums that may be converted to crowns: the net, the net less the advance
        // when dodectz is set, and the advance alone for a proforma.
        posting::requireUnitsAsShown(books, head.pp_mena, document.run.units, head.pp_kurs,
                                     {net, net - head.llzal, head.llzal});
        // Read inside the transaction, so the checks and the amounts written go by the same
        // settings.
        const Dodf settings = books.dodf.row();
        // An amount in crowns comes from the rate: without a rate above zero it would be nothing or negative.
        if (needsRate(settings, document, proforma))
            throw Refusal(rateMissing);
        if (!roundsAsShown(settings, document))
            throw Refusal(roundingChanged);
        IssueOutcome outcome;
        Opisy copy = foreignCopy(settings, document);
        if (corrected) {
            // The row as it is stored now; the comparisons and lookups below go by it, since the
            // marker and the pending row still carry its old customer and number.
            const Opisy before = copyToCorrect(books, *corrected);
            // The partner that the copy names already stays, even one that the register has lost since.
            if (copy.ocfm != before.ocfm)
                masterdata::requirePartner(books, copy.ocfm);
            // Has to follow foreignCopy, which filled the captions from the document.
            keepFirstCaptions(before, copy);
            outcome.copy = books.opisy.update(before, copy);
            // Tells the caller that a pending row was expected, so an outcome without one can be
            // told from a proforma that keeps none.
            outcome.seeksPending = !proforma || settings.dulozf;
            const auto own = outcome.seeksPending ? ownPendingRow(books, before) : std::nullopt;
            // The marker tells the proforma by its customer and number: it follows them, so that the copy still
            // reprints and corrects as a proforma and the customer's next invoice takes it over.
            if (proforma && (copy.ocfm != before.ocfm || copy.cis != before.cis))
                markersOf(books, before).edit([&](Vstup& marker) {
                    marker.zcfm = copy.ocfm;
                    marker.zcis = copy.cis;
                });
            // Leaves only after the marker was moved, because a proforma without a pending row
            // needs its marker to follow as well.
            if (!own)
                return outcome;
            invoices::BufferedInvoice invoice = invoices::loadInvoice(books, buffer, *own);
            // A corrected proforma keeps the advance flag its row already has, whereas a new one
            // takes the flag of the form's invoice type.
            if (proforma)
                proformaAmounts(books, document, invoice.row.zalohova, invoice.row);
            else
                invoiceAmounts(books, document, invoice.row);
            // The loaded lines belong to the amounts before the correction.
            invoice.lines.clear();
            outcome.pending = invoices::saveInvoice(books, buffer, invoice);
            return outcome;
        }

        masterdata::requirePartner(books, copy.ocfm);
        outcome.copy = books.opisy.append(copy);
        const Faktvz& form = document.run.form;
        // An invoice gets a pending row in any case, a proforma only where the settings keep
        // advances among the unsaved invoices.
        if (!proforma || settings.dulozf) {
            // The form's centre goes onto the invoice's postings, and another station may have deleted it since.
            refuseGoneCentre(books, form.strfak);
            invoices::BufferedInvoice invoice;
            Fakturyr& row = invoice.row;
            // Type, tax kind and centre come from the form here; a correction leaves them as the
            // row has them.
            pendingKind(books, {form.drufak, form.danfak, form.strfak}, row);
            if (proforma)
                proformaAmounts(books, document, document.run.advanceType, row);
            else
                invoiceAmounts(books, document, row);
            if (books.station.cfdph)
                taxKindOf(books, form.danfak, row);
            outcome.pending = invoices::saveInvoice(books, buffer, invoice);
        }
        // Both the prepared items used in the rows and the markers of proformas taken over are
        // marked with this number, a marker found twice just once.
        std::vector<RecordNumber> taken = head.preparedItems();
        for (const RecordNumber marker : document.markers)
            if (std::ranges::find(taken, marker) == taken.end())
                taken.push_back(marker);
        markPrepared(books, taken, head.fakp);
        // This row makes the document a proforma from now on. Number 12 for customer 5 is then
        // offered by preparedGroups as {5, 12}, takeGroup loads its copy by that number, and
        // storing the final invoice marks the row as used.
        if (proforma)
            books.vstup.append({.zcfm = head.llcfm, .zcis = head.fakp, .znar = proformaMark});
        // Invoices and proformas draw on the same counter, so this runs for both.
        books.dodf.edit([&](Dodf& changed) {
            changed.dfac = numberAfter(books, Dodf::Dfac.field(), head.fakp, "C", "faktur v cizí měně");
        });
        // A form with record number 0 has no stored row to write to. Otherwise the texts of this
        // document become the ones newForeign offers next time.
        if (form.recno != 0)
            books.faktvz.edit(form.recno, [&](Faktvz& changed) {
                changed.napdfa1 = head.pdfa1;
                changed.nappat1 = head.llpata1;
                changed.nappat2 = head.llpata2;
                changed.nappat3 = head.llpata3;
            });
        return outcome;
    });
}

ForeignDocument foreignOf(Books& books, const Opisy& copy)
{
    ForeignDocument document;
    IssuedDocument& head = document.head;
    // Replaces the whole head, so the fields below have to be set after it.
    head = documentOf(copy);
    head.lltyp = Invoice;
    // Its title line stays empty, as on its first print: the goods invoice's Czech title is not its own.
    head.lltxt.clear();
    // The copy's amount column holds zcas, and documentOf returns it as zcastka; printing and
    // storing both count with zcas.
    for (IssuedItem& item : head.items)
        item.zcas = item.zcastka;
    head.pp_mena = copy.onapmena;
    head.pp_kurs = copy.onapkurs;
    // Rebuilt from the copy, not read from the form's own row. It has no record number, type, tax
    // kind or centre; a correction does without them because the pending row keeps its own.
    Faktvz& form = document.run.form;
    form.napfak = copy.onapfak;
    form.napdod = copy.onapdod;
    form.napcis = copy.onapcis;
    form.napodb = copy.onapodb;
    form.napbank = copy.onapbank;
    form.napbank2 = copy.onapbank2;
    form.napswift = copy.onapswift;
    form.nappayf = copy.onappayf;
    form.napuct = copy.onapuct;
    form.napdic = copy.onapdic;
    form.napico = copy.onapico;
    form.naptel = copy.onaptel;
    form.napfax = copy.onapfax;
    form.napemail = copy.onapemail;
    form.napdor1 = copy.onapdor1;
    form.napdor2 = copy.onapdor2;
    form.napdico = copy.onapdico;
    form.napdato = copy.onapdato;
    form.napdats = copy.onapdats;
    form.napozn1 = copy.onapozn1;
    form.napozn2 = copy.onapozn2;
    form.napozn3 = copy.onapozn3;
    form.napozn4 = copy.onapozn4;
    form.napozn5 = copy.onapozn5;
    form.napozn6 = copy.onapozn6;
    form.napozn7 = copy.onapozn7;
    form.napozn8 = copy.onapozn8;
    form.napmena = copy.onapmena;
    form.faktfrx = copy.ofaktfrx;
    // The form's footer lines were the invoice's own when it was stored, and went back into the form from it.
    form.nappat1 = copy.onappat1;
    form.nappat2 = copy.onappat2;
    form.nappat3 = copy.onappat3;
    document.run.rate = copy.onapkurs;
    // The copy does not hold the units, so they come from the currency list as it is now, while
    // the rate is the stored one.
    document.run.units = unitsOf(books, copy.onapmena);
    // A proforma prints as one again, whether it is reprinted or corrected.
    document.proforma = isProformaCopy(books, copy);
    return document;
}

} // namespace obrix::issuing

/*
 * Carries an issued document into the columns of its copy, into its pending row, into fixed-width
 * text and into maps of named values, and finds the pending row again when the copy is corrected.
 * The pending row is filled in steps, its head, kind and tax each by a function of its own.
 * `ownPendingRow` later searches by the number, partner and sending date that `pendingHead` wrote,
 * and tells rows apart by the purpose text and currency flag. What one side writes and the other
 * looks for must therefore change together.
 */
#include "issuing/rules/issued_parts.h"

#include "framework/values/errors.h"
#include "issuing/rules/foreign_invoice.h"
#include "masterdata/rules/centres.h"
#include "posting/rules/allocation.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

// A closing line break counts as one more line: "a\nb\n" gives 3.
qsizetype linesOf(const QString& text)
{
    return text.isEmpty() ? 0 : text.count(u'\n') + 1;
}

// Only a missing name becomes 20 blanks; a name that is present but empty stays empty.
QString nameOr20(const std::optional<QString>& name)
{
    return name.value_or(QString(20, u' '));
}

// `llcfm`, `llzeme`, `lluct` and `llspl` are left as they were, so a caller that changes the
// partner must set them itself.
void takeCustomer(IssuedDocument& document, const Afm& partner)
{
    document.llna1 = partner.fna1;
    document.llna2 = partner.fna2;
    document.lluli = partner.fuli;
    document.llpsc = partner.fpsc;
    document.llobe = partner.fobe;
    document.lldic = partner.fdic;
    document.llico = partner.fico;
    document.llsuli = partner.fsuli;
    document.llsobe = partner.fsobe;
}

// Fills what the document says of its partner, dates and texts. The kind `dru`, the items
// `ozbozi`, the rate `onapkurs` and the user's type `onast_vf` are left at their defaults for the
// caller to set.
Opisy partnerCopy(const IssuedDocument& document)
{
    Opisy copy;
    copy.cis = document.fakp;
    copy.dat = copy.odatvy = document.datvy;
    copy.odatod = document.datod;
    copy.odatpl = document.datpl;
    copy.adr1 = document.llna1.left(30);
    copy.onapmena = document.pp_mena;
    copy.otyp = document.lltyp;
    copy.ocisd = document.llcis;
    copy.odatd = document.lldat;
    copy.ocfm = document.llcfm;
    copy.ona1 = document.llna1;
    copy.ona2 = document.llna2;
    copy.ouli = document.lluli;
    copy.oobe = document.llobe;
    copy.opsc = document.llpsc;
    copy.ozeme = document.llzeme;
    copy.oico = document.llico;
    copy.odic = document.lldic;
    copy.ouct = document.lluct;
    copy.suli = document.llsuli;
    copy.sobe = document.llsobe;
    copy.ozal = document.llzal;
    copy.ospl = document.llspl;
    copy.opla = document.llpla;
    // The text goes in whole, line breaks included, while `documentOf` joins `odfa1` to `odfa3`
    // again.
    copy.odfa1 = document.pdfa1;
    copy.odfap1 = document.pdfap1;
    copy.onapsml = document.llsml;
    copy.onapobj = document.llobj;
    copy.onappat1 = document.llpata1;
    copy.onappat2 = document.llpata2;
    copy.onappat3 = document.llpata3;
    return copy;
}

// The due date is counted from the sending date, so without a valid one it would be invalid too.
void checkSending(const IssuedDocument& document)
{
    if (!document.datod.isValid())
        throw Refusal(sendingMissing);
}

// Where the books keep no centres, any centre number passes unchecked.
void refuseGoneCentre(Books& books, int centre, int before)
{
    if (posting::keepsCentres(books))
        masterdata::refuseNewUnknownCentres(books, {before}, {centre});
}

// The codes of the type and centre are written even when their lists do not have them; only the
// name then falls back to 20 blanks.
void pendingKind(Books& books, const DocumentSettings& kind, Fakturyr& row)
{
    row.drufa = kind.drufa;
    const auto type = books.drufakt.find(Drufakt::Drufa == kind.drufa);
    row.nazdfa = nameOr20(type ? std::optional(type->nazfa) : std::nullopt);
    row.strfa = kind.str;
    const auto centre = posting::keepsCentres(books) ? books.str.find(Str::Scis == kind.str) : std::nullopt;
    row.stnfa = nameOr20(centre ? std::optional(centre->snaz) : std::nullopt);
}

// `smefa`, `cisfa`, `prifa` and `cfmfa` are the four fields `ownPendingRow` searches by. A
// document sent on 10 March with `llspl` 14 is due on 24 March.
void pendingHead(const IssuedDocument& document, Fakturyr& row)
{
    row.sbofa = 0;
    row.smefa = "O";
    row.cisfa = document.fakp;
    row.prifa = document.datod;
    row.datfa = document.datod.addDays(document.llspl);
    row.plcfa = true;
    row.ad1fa = document.llna1.left(20);
    row.uctfa = document.lluct;
    row.zrufa = row.zucfa = row.muc = false;
    row.cfmfa = document.llcfm;
}

void taxKindOf(Books& books, const QString& kind, Fakturyr& row)
{
    const auto taxKind = books.dandok.find(Dandok::Drudd == kind);
    row.dddfa = kind;
    row.ddnfa = nameOr20(taxKind ? std::optional(taxKind->nazdd) : std::nullopt);
}

// The purpose in `ad2fa` is what later marks the row as an advance. For a VAT payer an advance of
// 5000 stands whole in `casfa0`, with the other bases and the VAT at zero; for others those fields
// and `mdd` are not touched.
void advancePending(Books& books, const IssuedDocument& document, bool marks, Fakturyr& row)
{
    pendingHead(document, row);
    row.obdfa = books.dod.row().dobdo;
    row.casfa = document.llzal;
    row.ad2fa = advancePurpose(document.fakp);
    row.zalohova = marks;
    if (posting::isVatPayer(books)) {
        row.casfa0 = document.llzal;
        row.casfa1 = row.casfa2 = row.danfa1 = row.danfa2 = 0;
        row.mdd = true;
    }
}

// The kind comes from the same split as the amounts, so the row cannot name one tax kind and carry
// the sums of another.
void taxOf(Books& books, const VatSplit& split, Fakturyr& row)
{
    row.vat() = split;
    taxKindOf(books, split.kind, row);
    row.mdd = true;
}

// A value too long is refused rather than cut, and a shorter one is padded on the right, so the
// columns after it keep their places.
void FixedLine::text(const QString& value, int width)
{
    if (value.size() > width)
        refuse();
    out_ += value.leftJustified(width);
}

// The minus sign takes a place too: -120 needs a width of 4.
void FixedLine::number(qint64 value, int width)
{
    const QString digits = QString::number(value);
    if (digits.size() > width)
        refuse();
    out_ += digits.rightJustified(width);
}

void FixedLine::amount(const Decimal& value, int width, int decimals)
{
    if (value.round(decimals) != value)
        refuse();
    const QString digits = value.toString(decimals);
    if (digits.size() > width)
        refuse();
    out_ += digits.rightJustified(width);
}

// The blank form is ten characters wide, the same as a written date.
void FixedLine::date(QDate value)
{
    out_ += value.isValid() ? value.toString("dd.MM.yyyy") : QString("  .  .    ");
}

void FixedLine::refuse() const
{
    // `row_` counts from 0, while the message counts rows from 1.
    throw Refusal(QString("Řádek %1 dokladu má hodnotu, která se do opisu nevejde.").arg(row_ + 1));
}

} // namespace obrix::issuing

namespace obrix::issuing {

// `pendingMarkOf` builds this text again and compares it, so with a changed wording rows stored
// earlier would no longer be known as advances. Number 123 gives "zál.fa 123"; the cut leaves room
// for 13 digits.
QString advancePurpose(qint64 number)
{
    return ("zál.fa " + QString::number(number)).left(20);
}

// Compared in the same way as the advance's purpose, with room for 12 digits.
QString taxCorrectionPurpose(qint64 number)
{
    return ("DD-§44: " + QString::number(number)).left(20);
}

// The purpose is tested before the currency, so an advance in another currency is still marked as
// an advance. A row whose purpose was rewritten falls through to its currency.
PendingMark pendingMarkOf(const Fakturyr& row)
{
    const QString purpose = row.ad2fa.trimmed();
    if (purpose == advancePurpose(row.cisfa))
        return PendingMark::Advance;
    if (purpose == taxCorrectionPurpose(row.cisfa))
        return PendingMark::TaxCorrection;
    return row.cizmfa ? PendingMark::Currency : PendingMark::Crowns;
}

namespace {

/// The mark that the store of a copy gives its pending row.
PendingMark pendingMarkOf(Books& books, const Opisy& copy)
{
    const QString kind = copy.dru.trimmed();
    if (kind == "Z")
        return PendingMark::Advance;
    if (kind == "I")
        return PendingMark::TaxCorrection;
    // The kind "C" covers both proformas and invoices, so the letter alone does not settle the
    // mark.
    if (kind == "C")
        return isProformaCopy(books, copy) ? PendingMark::Advance : PendingMark::Currency;
    // A goods invoice in another currency is marked as one; a penalty is always in crowns.
    const bool inCrowns = kind == "P" || IssuedDocument{.pp_mena = copy.onapmena}.isCzk();
    return inCrowns ? PendingMark::Crowns : PendingMark::Currency;
}

/// The invoice type that the store of a copy gives its pending row, as the settings stand; none for a foreign-language
/// invoice, whose form chooses it.
std::optional<QString> pendingTypeOf(Books& books, const Opisy& copy)
{
    const QString kind = copy.dru.trimmed();
    const Dodf settings = books.dodf.row();
    if (kind == "F") {
        // A user's type that is gone falls back to the type the settings give goods invoices.
        const auto userType = copy.onast_vf > 0 ? books.nast_vf.find(NastVf::Cis == copy.onast_vf) : std::nullopt;
        return (userType ? userType->drufa : settings.ddrf).trimmed();
    }
    if (kind == "P")
        return settings.ddrp.trimmed();
    if (kind == "Z")
        return settings.ddrz.trimmed();
    if (kind == "I")
        return settings.ddri.trimmed();
    return std::nullopt;
}

} // namespace

// Finds the one pending row that surely belongs to the copy, or none when another copy could own
// it. `before` must hold the number, partner and sending date as stored, not as newly edited,
// since the row still carries those.
std::optional<Fakturyr> ownPendingRow(Books& books, const Opisy& before)
{
    const PendingMark mark = pendingMarkOf(books, before);
    const auto sameKey = Opisy::Cis == before.cis && Opisy::Ocfm == before.ocfm && Opisy::Odatod == before.odatod;
    // Rivals are the other copies with the same key and mark, any of which may have left one of
    // the rows found below.
    std::vector<Opisy> rivals = books.opisy.where(sameKey).rows();
    std::erase_if(
        rivals, [&](const Opisy& other) { return other.recno == before.recno || pendingMarkOf(books, other) != mark; });
    auto rows = books.fakturyr
                    .where(Fakturyr::Smefa == "O" && Fakturyr::Cisfa == before.cis && Fakturyr::Cfmfa == before.ocfm &&
                           Fakturyr::Prifa == before.odatod)
                    .rows();
    std::erase_if(rows, [&](const Fakturyr& row) { return pendingMarkOf(row) != mark; });
    // With no rival and a single row the invoice type is not compared, so a type changed in the
    // settings since the store does no harm here.
    if (rivals.empty() && rows.size() == 1)
        return rows.front();
    // Rows that another copy may have left too, or several, are told apart by their invoice type, as a goods invoice
    // from a penalty: only where no other copy leaves rows of the same type.
    const auto type = pendingTypeOf(books, before);
    if (!type || type->isEmpty())
        return std::nullopt;
    // A rival of the same type, or of one that cannot be told, might own the row just as well, so
    // none is given.
    for (const Opisy& other : rivals)
        if (const auto otherType = pendingTypeOf(books, other); !otherType || *otherType == *type)
            return std::nullopt;
    // When a goods invoice and a penalty share number, partner and day, both in crowns, two rows
    // are found; if the settings give them types A and B, correcting the invoice keeps the row of
    // type A.
    std::erase_if(rows, [&](const Fakturyr& row) { return row.drufa.trimmed() != *type; });
    if (rows.size() != 1)
        return std::nullopt;
    return rows.front();
}

// Reads the copy afresh by its record number, since the one the form holds may be out of date or
// deleted by now.
Opisy copyToCorrect(Books& books, const Opisy& corrected)
{
    const Opisy before = books.opisy.read(corrected.recno);
    if (before.deleted)
        throw Refusal("Opis dokladu mezitím smazal jiný uživatel.");
    return before;
}

} // namespace obrix::issuing

namespace obrix::issuing {

// The due date `datsp` is worked out as in `pendingHead`, so the two must change together. `cftmp`
// is at least 1, even when the setting is 0.
std::map<QString, Value> headValues(Books& books, const IssuedDocument& document)
{
    const Dod company = books.dod.row();
    std::map<QString, Value> values{{"fakp", Decimal(document.fakp)},
                                    {"lltyp", document.lltyp},
                                    {"llcfm", Decimal(document.llcfm)},
                                    {"llsuli", document.llsuli.trimmed()},
                                    {"llsobe", document.llsobe.trimmed()},
                                    {"llsml", document.llsml.trimmed()},
                                    {"llobj", document.llobj.trimmed()},
                                    {"llspl", document.llspl},
                                    {"datpl", Value(document.datpl)},
                                    {"datvy", Value(document.datvy)},
                                    {"datod", Value(document.datod)},
                                    {"datsp", Value(document.datod.addDays(document.llspl))},
                                    {"pdfa1", document.pdfa1.trimmed()},
                                    {"pdfap1", document.pdfap1.trimmed()},
                                    {"llpata1", document.llpata1.trimmed()},
                                    {"llpata2", document.llpata2.trimmed()},
                                    {"llpata3", document.llpata3.trimmed()},
                                    {"banka", company.dban.trimmed()},
                                    {"ucet", company.duct.trimmed()},
                                    {"iban", company.diban.trimmed()},
                                    {"swift", company.dswift.trimmed()},
                                    {"cftmp", std::max(books.dodf.row().dpock, 1)},
                                    {"lluct", document.lluct.trimmed()},
                                    {"llpla", document.llpla},
                                    {"llcis", Decimal(document.llcis)},
                                    {"lldat", Value(document.lldat)},
                                    {"llzal", document.llzal}};
    // `merge` keeps the value already there when a name repeats, so a name added to both maps
    // would silently keep the one above.
    values.merge(supplierSeat(company));
    values.merge(customerValues(document));
    return values;
}

// `llpsc` and `llico` go in as numbers, so an empty one arrives as 0, not as blank text.
std::map<QString, Value> customerValues(const IssuedDocument& document)
{
    return {{"llna1", document.llna1.trimmed()}, {"llna2", document.llna2.trimmed()},
            {"lluli", document.lluli.trimmed()}, {"llobe", document.llobe.trimmed()},
            {"llpsc", document.llpsc},           {"llzeme", document.llzeme.trimmed()},
            {"llico", document.llico},           {"lldic", document.lldic.trimmed()}};
}

// `headValues` does not include these, so a caller that needs them adds them itself from the
// settings row it has read.
std::map<QString, Value> userLayoutFooters(const Dodf& settings)
{
    return {{"dpata11", settings.dpata11.trimmed()},   {"dpata12", settings.dpata12.trimmed()},
            {"dpata13", settings.dpata13.trimmed()},   {"dpata11c", settings.dpata11c.trimmed()},
            {"dpata12c", settings.dpata12c.trimmed()}, {"dpata13c", settings.dpata13c.trimmed()}};
}

std::map<QString, Value> supplierSeat(const Dod& company)
{
    return {{"duli", company.duli.trimmed()}, {"dpsc", company.dpsc},           {"dobe", company.dobe.trimmed()},
            {"ddic", company.ddic.trimmed()}, {"dor1", company.dor1.trimmed()}, {"dor2", company.dor2.trimmed()}};
}

} // namespace obrix::issuing

#include "issuing/rules/issue_store.h"

#include "invoices/rules/entry.h"
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issued_parts.h"
#include "issuing/rules/preparation.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/allocation.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/vat_balance.h"

#include <tuple>

namespace obrix::issuing {

namespace {

Decimal roundedUp(const Decimal& vat)
{
    return (vat + Decimal::fromScaled(45, 3)).round(1);
}

/// The settings of the document's kind: the fixed kinds take the issuing settings, a user's type its own.
struct KindSettings {
    QString drufa, dddfa;
    int str = 0;
    int otyp = Invoice;
    int userType = 0;
    bool ownSeries = false;
    /// The user's type is no longer kept: only the correction of a copy issued under it gets here.
    bool gone = false;
};

KindSettings kindOf(Books& books, const IssuedDocument& document, const Dodf& settings)
{
    KindSettings kind{settings.ddrf, settings.dddf, settings.dstf, document.lltyp};
    if (document.lltypp > UserType) {
        const int number = document.lltypp - UserType;
        if (const auto type = books.nast_vf.find(NastVf::Cis == number)) {
            kind = {type->drufa, type->dddfa, type->str, type->typd, number, type->vl_rada};
        } else {
            // The copy keeps naming the type it was issued under, as the other copies of that type do.
            kind.userType = number;
            kind.gone = true;
        }
    }
    return kind;
}

QString cut(const QString& text, int width)
{
    return text.left(width);
}

} // namespace

std::optional<IssueFault> issueFault(const Station& station, const IssuedDocument& document)
{
    if (!document.isCzk() && document.pp_kurs.sign() <= 0)
        return IssueFault{{Refusal(rateMissing), IssueBox::CurrencyRate}};
    if (!document.datpl.isValid())
        return IssueFault{{Refusal("Zadejte datum zdanitelného plnění."), IssueBox::Supply}};
    if (!document.datod.isValid())
        return IssueFault{{Refusal(sendingMissing), IssueBox::Sending}};
    for (qsizetype i = 0; i < std::ssize(document.items); ++i) {
        const IssuedItem& item = document.items[i];
        if (!item.zcen.isZero() && !isKnownRate(station, item.zsaz))
            return IssueFault{
                {Refusal(QString("Řádek %1 má sazbu DPH %2 %, kterou firma neuplatňuje.").arg(i + 1).arg(item.zsaz)),
                 IssueBox::Rate},
                i};
    }
    return std::nullopt;
}

void checkIssue(const Station& station, const IssuedDocument& document)
{
    if (const auto fault = issueFault(station, document))
        throw fault->refusal;
}

void requirePricesAsShown(Books& books, const IssuedDocument& document)
{
    // Only a row with VAT of its own is counted otherwise: a reverse charge and a row at 0 % keep their amounts.
    const auto taxed = [](const IssuedItem& item) { return item.zsaz != 0 && !item.zcen.isZero(); };
    if (document.pricesWithVat && *document.pricesWithVat != books.dodf.row().ddphf && !document.lbrezim_pdp &&
        std::ranges::any_of(document.items, taxed))
        throw Refusal(pricesChanged);
}

void requireKindAsShown(Books& books, const IssuedDocument& document)
{
    if (document.lltypp <= UserType)
        return;
    const auto type = books.nast_vf.find(NastVf::Cis == document.lltypp - UserType);
    if (!type) {
        if (!document.iopisy)
            throw Refusal(kindGone);
        return;
    }
    if (std::clamp(type->typd, 1, 3) != document.lltyp)
        throw Refusal(kindChanged);
}

void requireSeriesAsNumbered(Books& books, const IssuedDocument& document)
{
    if (!document.iopisy && document.ownSeries && *document.ownSeries != numbersOwnSeries(books, document))
        throw Refusal(seriesChanged);
}

namespace {

IssueAmounts amountsUnder(Books& books, const IssuedDocument& document, const Dodf& settings)
{
    const Station& station = books.station;
    const bool crowns = document.isCzk();
    const int units = crowns ? 1 : document.currencyUnits.value_or(posting::unitsShownFor(books, document.pp_mena));
    IssueAmounts sums;
    for (const IssuedItem& item : document.items) {
        if (item.zcen.isZero())
            continue;
        Decimal a = item.zmno.isZero() ? item.zcen : (item.zmno * item.zcen).round(2);
        Decimal v;
        if (!document.lbrezim_pdp) {
            if (settings.ddphf) {
                const Decimal coefficient = divide(Decimal(item.zsaz), Decimal(100 + item.zsaz), 4);
                v = (a * coefficient).round(2);
                a -= v;
            } else {
                v = divide(a * Decimal(item.zsaz), Decimal(100), 2);
            }
        }
        sums.foreign += a + v;
        if (!crowns && document.pp_kurs != Decimal(1)) {
            a = posting::convertedUnder(document.pp_mena, a, document.pp_kurs, units);
            v = posting::convertedUnder(document.pp_mena, v, document.pp_kurs, units);
        }
        // The check refuses a rate the company does not have; the print counts one at the standard rate.
        if (item.zsaz == 0) {
            sums.base0 += a;
        } else if (item.zsaz == station.cfsd1 || item.zsaz == station.cfsd3) {
            sums.base1 += a;
            sums.vat1 += v;
        } else {
            sums.base2 += a;
            sums.vat2 += v;
        }
        if (item.zcis != 0)
            if (const auto entry = books.ccenik.find(Ccenik::Ccis == item.zcis); entry && entry->cucet != 0)
                sums.revenue[{entry->cucet, entry->cstr}] += a;
    }
    if (document.lltyp == CreditNote) {
        for (Decimal* sum : {&sums.base0, &sums.base1, &sums.base2, &sums.vat1, &sums.vat2, &sums.foreign})
            *sum = -*sum;
        for (auto& [where, amount] : sums.revenue)
            amount = -amount;
    }
    // The VAT goes up to tenths of a crown only on a document totalled in crowns, as its print rounds it: one in
    // another currency states the VAT that its items convert to, and the books keep what the document states.
    if (!document.lbrezim_pdp && !settings.dzaokrd && (crowns || document.pp_kurs == Decimal(1))) {
        sums.vat1 = roundedUp(sums.vat1);
        sums.vat2 = roundedUp(sums.vat2);
    }
    return sums;
}

/// The sums that the rounding decides: the pending row's amount and VAT, and the copy's amount.
std::tuple<Decimal, Decimal, Decimal, Decimal> roundedSums(Books& books, const IssuedDocument& document,
                                                           const Dodf& settings)
{
    const IssueAmounts sums = amountsUnder(books, document, settings);
    Decimal total = sums.base0 + sums.base1 + sums.base2 + sums.vat1 + sums.vat2;
    if (settings.dodectz)
        total -= document.llzal;
    Decimal listed;
    for (const IssuedItem& item : document.items)
        listed += item.zcastka;
    return {total.round(settings.dzaokrc), sums.vat1, sums.vat2, (listed - document.llzal).round(settings.dzaokrc)};
}

} // namespace

IssueAmounts amountsOf(Books& books, const IssuedDocument& document)
{
    return amountsUnder(books, document, books.dodf.row());
}

void requireRoundingAsShown(Books& books, const IssuedDocument& document)
{
    if (!document.roundedAs)
        return;
    const Dodf now = books.dodf.row();
    if (IssuedDocument::Rounding{now.dzaokrc, now.dzaokrd} == *document.roundedAs)
        return;
    Dodf shown = now;
    shown.dzaokrc = document.roundedAs->decimals;
    shown.dzaokrd = document.roundedAs->vatAsIs;
    if (roundedSums(books, document, shown) != roundedSums(books, document, now))
        throw Refusal(roundingChanged);
}

void requireUnitsAsShown(Books& books, const IssuedDocument& document)
{
    if (!document.currencyUnits || document.isCzk() || document.pp_kurs == Decimal(1))
        return;
    const auto now = posting::unitsChangedFrom(books, document.pp_mena, *document.currencyUnits);
    if (!now)
        return;
    // Each item converts on its own: a total that comes out the same, or at nothing, says nothing of the bases.
    IssuedDocument under = document;
    under.currencyUnits = now;
    const IssueAmounts shown = amountsOf(books, document);
    const IssueAmounts listed = amountsOf(books, under);
    if (std::tie(shown.base0, shown.base1, shown.base2, shown.vat1, shown.vat2, shown.revenue) !=
        std::tie(listed.base0, listed.base1, listed.base2, listed.vat1, listed.vat2, listed.revenue))
        throw Refusal(posting::currencyUnitsChanged);
}

namespace {

Opisy copyOf(const IssuedDocument& document, const KindSettings& kind, const Dodf& settings)
{
    Opisy copy = partnerCopy(document);
    copy.dru = "F";
    copy.adr1 = cut(document.llna1, 30);
    copy.onast_vf = kind.userType;
    copy.otyp = kind.otyp;
    // Only a debit or credit note names the invoice it corrects.
    if (copy.otyp <= 1) {
        copy.ocisd = {};
        copy.odatd = {};
    }
    copy.okprijemce = document.llkprijemce;
    copy.obank_ucet = document.llbank_ucet;
    copy.oduvod = document.llduvod;
    copy.onapkurs = document.pp_kurs;
    copy.onapjazyk = document.pp_jazyk;
    copy.rezim_pdp = document.lbrezim_pdp;
    copy.ozbozi = encodeItems(document.items);
    Decimal listed;
    for (const IssuedItem& item : document.items)
        listed += item.zcastka;
    copy.ocastka = (listed - document.llzal).round(settings.dzaokrc);
    return copy;
}

QString nameOf(const std::optional<QString>& name)
{
    return name.value_or(QString(20, u' '));
}

/// A correction rewrites what the document decides in its pending row, its date of the taxable supply with the period
/// that follows from it. What the invoice ledger has added there (a job, a specific symbol, a mark) stays, and so does
/// the tax-document kind the row was issued with, and its invoice type and centre when its user's type is gone.
void rewriteIssued(const Fakturyr& issued, bool taxed, bool keepsType, Fakturyr& row)
{
    const QString kind = row.dddfa, kindName = row.ddnfa;
    row.obdfa = issued.obdfa;
    row.sbofa = issued.sbofa;
    if (!keepsType) {
        row.drufa = issued.drufa;
        row.nazdfa = issued.nazdfa;
        row.strfa = issued.strfa;
        row.stnfa = issued.stnfa;
    }
    row.smefa = issued.smefa;
    row.cisfa = issued.cisfa;
    row.casfa = issued.casfa;
    row.cizmfa = issued.cizmfa;
    row.menafa = issued.menafa;
    row.kursfa = issued.kursfa;
    row.casmfa = issued.casmfa;
    row.prifa = issued.prifa;
    row.duzpfa = issued.duzpfa;
    row.datfa = issued.datfa;
    row.plcfa = issued.plcfa;
    row.ad1fa = issued.ad1fa;
    row.ad2fa = issued.ad2fa;
    row.uctfa = issued.uctfa;
    row.zrufa = issued.zrufa;
    row.cfmfa = issued.cfmfa;
    row.icofa = issued.icofa;
    if (taxed) {
        row.vat() = issued.vat();
        row.mdd = issued.mdd;
    }
    row.dddfa = kind;
    row.ddnfa = kindName;
}

} // namespace

IssuePlan planIssue(Books& books, const IssuedDocument& document, const std::optional<Opisy>& corrected)
{
    checkIssue(books.station, document);
    requirePricesAsShown(books, document);
    requireRoundingAsShown(books, document);
    requireKindAsShown(books, document);
    requireSeriesAsNumbered(books, document);
    const Station& station = books.station;
    const Dodf settings = books.dodf.row();
    KindSettings kind = kindOf(books, document, settings);
    // A correction under a type that is gone stays of the invoice type, tax kind and centre its pending row was issued
    // with, and its pre-posting goes to that type's accounts.
    if (kind.gone && corrected)
        if (const auto own = ownPendingRow(books, *corrected)) {
            kind.drufa = own->drufa;
            kind.dddfa = own->dddfa;
            kind.str = own->strfa;
        }
    const IssueAmounts sums = amountsOf(books, document);

    IssuePlan plan;
    plan.userType = kind.userType;
    plan.ownSeries = kind.ownSeries;
    plan.typeGone = kind.gone;
    plan.copy = copyOf(document, kind, settings);

    Fakturyr& row = plan.pending.row;
    row.obdfa = Period(document.datpl.year(), document.datpl.month());
    row.drufa = kind.drufa;
    const auto type = books.drufakt.find(Drufakt::Drufa == kind.drufa);
    row.nazdfa = nameOf(type ? std::optional(type->nazfa) : std::nullopt);
    row.strfa = kind.str;
    if (posting::keepsCentres(books)) {
        const auto centre = books.str.find(Str::Scis == kind.str);
        row.stnfa = nameOf(centre ? std::optional(centre->snaz) : std::nullopt);
    } else {
        row.stnfa = QString(20, u' ');
    }
    // The posting confirmation shows this centre, so one gone from the list is refused here as the store refuses it.
    if (!corrected)
        refuseGoneCentre(books, row.strfa);
    else if (const auto own = ownPendingRow(books, *corrected))
        refuseGoneCentre(books, row.strfa, own->strfa);
    row.smefa = "O";
    row.cisfa = document.fakp;
    Decimal total = sums.base0 + sums.base1 + sums.base2 + sums.vat1 + sums.vat2;
    if (settings.dodectz)
        total -= document.llzal;
    row.casfa = total.round(settings.dzaokrc);
    row.cizmfa = !document.isCzk();
    if (row.cizmfa) {
        row.menafa = document.pp_mena;
        row.kursfa = document.pp_kurs;
        row.casmfa = sums.foreign;
    }
    row.prifa = document.datod;
    row.duzpfa = document.datpl;
    row.datfa = document.datod.addDays(document.llspl);
    row.plcfa = true;
    row.ad1fa = cut(document.llna1, 20);
    row.ad2fa = cut("fa " + QString::number(document.fakp), 20);
    row.uctfa = document.lluct;
    row.cfmfa = document.llcfm;
    row.icofa = document.llico;
    if (station.cfdph) {
        const auto taxKind = books.dandok.find(Dandok::Drudd == kind.dddfa);
        row.ddnfa = nameOf(taxKind ? std::optional(taxKind->nazdd) : std::nullopt);
        row.vat() = VatSplit{.kind = kind.dddfa,
                             .base0 = sums.base0,
                             .base1 = sums.base1,
                             .base2 = sums.base2,
                             .vat1 = sums.vat1,
                             .vat2 = sums.vat2,
                             .rest = settings.dodectz ? -document.llzal : Decimal()};
        row.mdd = true;
    }

    plan.posts = settings.uctfakt;
    if (plan.posts) {
        const Drufakt accounts = type.value_or(Drufakt{});
        posting::PrePosting& lines = plan.proposal;
        posting::vlozdok(station, lines, {.ucet = accounts.uctfa, .str = row.strfa, .md = row.casfa, .zamk = true});
        posting::vlozdok(station, lines, {.ucet = accounts.ud1fa, .str = row.strfa, .dal = row.danfa1});
        posting::vlozdok(station, lines, {.ucet = accounts.ud2fa, .str = row.strfa, .dal = row.danfa2});
        for (const auto& [where, amount] : sums.revenue)
            posting::vlozdok(station, lines, {.ucet = where.first, .str = where.second, .dal = amount});
        posting::vlozdok(station, lines,
                         {.ucet = accounts.prefa, .str = row.strfa, .dal = posting::differenceOf(lines)});
    }
    return plan;
}

IssueOutcome storeIssue(Books& books, const IssuedDocument& document, IssuePlan plan,
                        const std::optional<Opisy>& corrected)
{
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    return books.transaction([&] {
        checkIssue(books.station, document);
        // The plan and the document's amounts took the VAT settings as the form showed them.
        posting::requireVatSettingsAsShown(books);
        requirePricesAsShown(books, document);
        requireRoundingAsShown(books, document);
        requireUnitsAsShown(books, document);
        requireKindAsShown(books, document);
        requireSeriesAsNumbered(books, document);
        IssueOutcome outcome;
        if (plan.marksPrepared)
            markPrepared(books, document.preparedItems(), document.fakp);
        if (corrected) {
            const Opisy before = books.opisy.read(corrected->recno);
            if (before.deleted)
                throw Refusal("Opis dokladu mezitím smazal jiný uživatel.");
            // The customer that the copy names already stays, even one that the register has lost since.
            if (plan.copy.ocfm != before.ocfm)
                masterdata::requirePartner(books, plan.copy.ocfm);
            Opisy copy = plan.copy;
            copy.recno = before.recno;
            copy.id = before.id;
            outcome.copy = books.opisy.update(before, copy);

            const auto own = ownPendingRow(books, before);
            if (!own)
                return outcome;
            invoices::BufferedInvoice invoice = invoices::loadInvoice(books, buffer, *own);
            rewriteIssued(plan.pending.row, books.station.cfdph, plan.typeGone, invoice.row);
            // The centre that the row was issued with stays, even one that the list has lost since.
            refuseGoneCentre(books, invoice.row.strfa, own->strfa);
            // Without posting at issue the row keeps the pre-posting that the invoice ledger may have given it, as
            // long as that still carries the amount.
            if (plan.posts) {
                invoice.row.muc = plan.pending.row.muc;
                invoice.lines = invoice.row.muc ? plan.pending.lines : posting::PrePosting{};
            } else if (invoice.row.muc && !invoices::postsAmount(buffer, invoice)) {
                invoice.row.muc = false;
                invoice.lines.clear();
            }
            invoice.row.zucfa = invoice.row.muc;
            outcome.pending = invoices::saveInvoice(books, buffer, invoice);
            return outcome;
        }

        // The customer box took the customer from the register, from which another station may have deleted it since,
        // and the centre of the settings or of the user's type may have left the list meanwhile.
        masterdata::requirePartner(books, plan.copy.ocfm);
        refuseGoneCentre(books, plan.pending.row.strfa);
        Opisy copy = plan.copy;
        outcome.copy = books.opisy.append(copy);
        if (!document.iopisy) {
            if (plan.ownSeries) {
                books.nast_vf.where(NastVf::Cis == plan.userType).edit([&](NastVf& type) {
                    type.ncislo = numberAfter(books, NastVf::Ncislo.field(), document.fakp, "F",
                                              "vydaných faktur typu " + QString::number(type.cis),
                                              [&](const Opisy& other) { return other.onast_vf == plan.userType; });
                });
            } else {
                books.dodf.edit([&](Dodf& settings) {
                    // Types of a series of their own number apart from the goods invoices.
                    settings.dfak = numberAfter(books, Dodf::Dfak.field(), document.fakp, "F", "faktur za zboží",
                                                [&](const Opisy& other) {
                                                    const auto type = books.nast_vf.find(NastVf::Cis == other.onast_vf);
                                                    return other.onast_vf == 0 || !type || !type->vl_rada;
                                                });
                });
            }
            books.dodf.edit([&](Dodf& settings) {
                settings.dfa1 = document.pdfa1;
                settings.dpata1 = document.llpata1;
                settings.dpata2 = document.llpata2;
                settings.dpata3 = document.llpata3;
            });
        }
        invoices::BufferedInvoice invoice = plan.pending;
        invoice.row.zucfa = invoice.row.muc;
        if (!invoice.row.muc)
            invoice.lines.clear();
        outcome.pending = invoices::saveInvoice(books, buffer, invoice);
        return outcome;
    });
}

} // namespace obrix::issuing

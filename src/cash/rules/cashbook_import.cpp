#include "cash/rules/cashbook_import.h"

#include "cash/rules/row_writer.h"
#include "framework/values/errors.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/matching.h"
#include "posting/rules/other_year.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

#include <algorithm>
#include <map>
#include <set>

namespace obrix::cash {

namespace {

using posting::Side;
using Type = FieldType;

constexpr auto taken = "VUKw ";

/// The positions of the fields of VUKw's row file that the import uses.
struct RowColumns {
    explicit RowColumns(const ForeignTable& file)
        : exported(file.column(u"EXPORT", {Type::Logical})), desk(file.column(u"OZNPO", {Type::Text})),
          period(file.column(u"OBDPO", {Type::Number})), row(file.column(u"CVUPO", {Type::Number})),
          type(file.column(u"TYPPO", {Type::Text})), date(file.column(u"DATPO", {Type::Date})),
          before(file.column(u"CASPOZ", {Type::Number})), receipt(file.column(u"CASPOP", {Type::Number})),
          expense(file.column(u"CASPOV", {Type::Number})), partner(file.column(u"CFMPO", {Type::Number})),
          name(file.column(u"NAZPO", {Type::Text, Type::Memo})),
          description(file.optionalColumn(u"NAZ2PO", {Type::Text, Type::Memo})),
          taxKind(file.column(u"DDDPO", {Type::Text})), base0(file.column(u"CASPO0", {Type::Number})),
          base1(file.column(u"CASPO1", {Type::Number})), base2(file.column(u"CASPO2", {Type::Number})),
          vat1(file.column(u"DANPO1", {Type::Number})), vat2(file.column(u"DANPO2", {Type::Number})),
          advance(file.optionalColumn(u"ZALPO", {Type::Number})), symbol(file.column(u"CISPO", {Type::Number})),
          kind(file.column(u"DRUHP", {Type::Text, Type::Number})), counterCentre(file.column(u"STRVUK", {Type::Number}))
    {
        // Written when a row is taken.
        file.column(u"ZRUPO", {Type::Logical});
        file.column(u"ZBYPO", {Type::Number});
        file.column(u"ZBYPOM", {Type::Number});
    }

    int exported, desk, period, row, type, date, before, receipt, expense, partner, name, description, taxKind, base0,
        base1, base2, vat1, vat2, advance, symbol, kind, counterCentre;
};

ForeignCashBook::Row rowOf(const ForeignTable& file, const RowColumns& at, const formats::DbfRecord& record)
{
    ForeignCashBook::Row row{.recno = record.recno, .exported = record.values[at.exported].toLogical()};
    if (row.exported)
        return row;
    Pokladna& document = row.document;
    const auto amount = [&](int column) { return file.number(record, column, Pokladna::Caspop.field()); };
    document.oznpo = record.values[at.desk].toString().trimmed();
    document.obdpo = Period(file.whole<int>(record, at.period, Pokladna::Cvupo.field()));
    if (!document.obdpo.isCalendarMonth() || document.obdpo.year() < 1900)
        file.refuse(record, "pole OBDPO má nepřípustnou hodnotu.");
    document.cvupo = file.whole<qint64>(record, at.row, Pokladna::Cvupo.field());
    document.typpo = file.text(record, at.type, Pokladna::Typpo.field());
    document.datpo = record.values[at.date].toDate();
    // A date of no day, such as the 29th of February of a year without one, is read as none: a document needs one.
    if (!document.datpo.isValid())
        file.refuse(record, "pole DATPO má nepřípustnou hodnotu.");
    document.caspoz = amount(at.before);
    document.caspop = amount(at.receipt);
    document.caspov = amount(at.expense);
    // Our desk keeps a row as a receipt or an expense: the journal would take the receipt, the balance the difference.
    if (!document.caspop.isZero() && !document.caspov.isZero())
        file.refuse(record, "řádek má příjem i výdej.");
    document.cfmpo = file.whole<qint64>(record, at.partner, Pokladna::Cfmpo.field());
    document.nazpo = file.text(record, at.name, Pokladna::Nazpo.field());
    document.naz2po = file.text(record, at.description, Pokladna::Naz2po.field());
    document.dddpo = file.text(record, at.taxKind, Pokladna::Dddpo.field());
    document.caspo0 = amount(at.base0);
    document.caspo1 = amount(at.base1);
    document.caspo2 = amount(at.base2);
    document.danpo1 = amount(at.vat1);
    document.danpo2 = amount(at.vat2);
    document.zalpo = amount(at.advance);
    document.cispo = file.whole<qint64>(record, at.symbol, Pokladna::Cispo.field());
    row.kind = record.values[at.kind].isNull() ? QString() : keyOf(record.values[at.kind]);
    row.counterCentre = file.whole<int>(record, at.counterCentre, Pokladna::Strpo.field());
    return row;
}

std::map<QString, ForeignCashBook::Kind> kindsOf(const ForeignTable& file)
{
    const int code = file.column(u"OZN", {Type::Text, Type::Number});
    const int account = file.column(u"UCET", {Type::Number});
    const int taxKind = file.column(u"DDD", {Type::Text});
    std::map<QString, ForeignCashBook::Kind> kinds;
    for (const formats::DbfRecord& record : file.records)
        kinds.try_emplace(keyOf(record.values[code]),
                          ForeignCashBook::Kind{.account = file.whole<int>(record, account, Pokladna::Anupo.field()),
                                                .taxKind = file.text(record, taxKind, Pokladna::Dddpo.field()),
                                                .recno = record.recno});
    return kinds;
}

/// The sources that stored rows name, with the receipt and expense stored, of the rows that the book has not marked
/// yet. A row goes into a period no earlier than its source's, so each desk's rows are looked for from the earliest
/// period of its unmarked ones.
using TakenSources = std::multimap<QString, std::pair<Decimal, Decimal>>;
TakenSources takenSources(Books& books, const ForeignCashBook& book)
{
    std::map<QString, Period> earliest;
    for (const ForeignCashBook::Row& row : book.rows)
        if (!row.exported) {
            const auto [at, added] = earliest.try_emplace(row.document.oznpo, row.document.obdpo);
            at->second = std::min(at->second, row.document.obdpo);
        }
    TakenSources sources;
    const auto collect = [&](Books& year) {
        for (const auto& [desk, period] : earliest)
            year.pokladna
                .where(Pokladna::Oznpo == desk && Pokladna::Obdpo >= period && startsWith(Pokladna::Tip, taken))
                .forEach([&](const Pokladna& row) { sources.emplace(row.tip, std::pair(row.caspop, row.caspov)); });
    };
    collect(books);
    // Rows of late December whose marks a broken run did not write are not taken again in the new year's folder.
    if (earliest.empty())
        return sources;
    if (const auto lastYear = posting::openLastYear(books); lastYear && lastYear->pokladna.exists())
        collect(*lastYear);
    return sources;
}

bool isReceipt(const Pokladna& document)
{
    return !document.caspop.isZero();
}

/// The row as our desk keeps it, open for its whole amount.
Pokladna takenRow(const ForeignCashBook::Row& source, const Pokl& desk, Period period)
{
    Pokladna row = source.document;
    row.obdpo = period;
    row.zbypo = row.caspop - row.caspov;
    row.zrupo = false;
    row.anupo = desk.uctpo;
    row.strpo = desk.strpo;
    row.drfpo = row.zbypo.isZero() ? "UC" : "";
    row.menapo = "Kč";
    row.caspozm = row.caspoz;
    row.caspopm = row.caspop;
    row.caspovm = row.caspov;
    row.kurspo = 1;
    row.zbykpo = 1;
    row.zbypom = row.zbypo;
    row.tip = sourceOf(source.document);
    return row;
}

/// Posts the whole row to the counter account of its kind, a tax document's VAT to the desk's VAT accounts.
void postByKind(Books& books, const Pokl& desk, const Pokladna& row, const ForeignCashBook::Kind& kind,
                int counterCentre, const posting::PostingLocks& locks)
{
    const bool isTax = row.typpo == "D";
    requirePostingAccounts(books, desk, row, isTax);
    const Period period = row.obdpo;
    const posting::Allocation cash{row.anupo, row.strpo};
    posting::Posting lines = posting::uctpoklp(books, row);
    if (isReceipt(row)) {
        lines.add(period, Side::Md, cash, row.caspop);
        if (isTax)
            lines.add(period, Side::Dal, {desk.ud1pop, row.strpo}, row.danpo1)
                .add(period, Side::Dal, {desk.ud2pop, row.strpo}, row.danpo2);
        lines.add(period, Side::Dal, {kind.account, counterCentre}, lines.difference());
    } else {
        lines.add(period, Side::Dal, cash, row.caspov);
        if (isTax)
            lines.add(period, Side::Md, {desk.ud1pov, row.strpo}, row.danpo1)
                .add(period, Side::Md, {desk.ud2pov, row.strpo}, row.danpo2);
        lines.add(period, Side::Md, {kind.account, counterCentre}, -lines.difference());
    }
    lines.commit(locks);
    books.pokladna.edit(row, [&](Pokladna& posted) {
        posted.zrupo = true;
        posted.zbypo = 0;
        posted.zbypom = 0;
        posted.drfpo = "UC";
        if (isTax)
            posted.dddpo = kind.taxKind;
    });
}

/// Settles the first open invoice of the row's symbol whose remainder is within the tolerance of the row's. A pairing
/// that a setting is missing for, such as the desk's interim account or a cash account in the chart, or that the
/// company forbids while the cash period is not the invoice book's, leaves the row open for the user to pair, as the
/// statement import leaves its item.
void pairWithInvoice(Books& books, const Pokladna& row, const posting::PostingLocks& locks)
{
    const posting::Payment payment = posting::Payment::of(row);
    const auto invoice = posting::findPaidInvoice(books, payment);
    if (!invoice || posting::periodsForbidPairingByHand(books.dod.row(), posting::Book::Cash, *invoice) ||
        !masterdata::findAccount(books, row.anupo))
        return;
    const posting::Settlement settlement = posting::Settlement::of(books, payment, *invoice);
    if (!posting::settlementFault(books, payment, *invoice, settlement, row.obdpo))
        posting::settle(books, payment, *invoice, settlement, row.obdpo, locks);
}

} // namespace

ForeignCashBook readForeignCashBook(const QString& rowFile, const QString& kindFile)
{
    ForeignCashBook book{.rowFile = rowFile, .kindFile = kindFile, .rows = {}, .kinds = {}};
    ForeignTable rows = ForeignTable::read(rowFile, u"EXPORT", ForeignTable::Access::Mark);
    if (indexOf(rows.fields, u"NAZ2PO") < 0)
        rows = ForeignTable::read(rowFile, u"EXPORT", ForeignTable::Access::Mark, formats::CodePage::Dos852);
    const RowColumns columns(rows);
    for (const formats::DbfRecord& record : rows.records)
        book.rows.push_back(rowOf(rows, columns, record));
    book.kinds = kindsOf(ForeignTable::read(kindFile, u"OZN"));
    return book;
}

QString sourceOf(const Pokladna& source)
{
    return taken + source.oznpo + " " + QString::number(source.obdpo.number()) + " " + (isReceipt(source) ? "P" : "V") +
           " " + QString::number(source.cvupo);
}

namespace {

enum class Taken { No, Yes, OtherAmounts };

/// Whether a stored row holds the source, with its receipt and expense, or only its number.
Taken takenAs(const TakenSources& sources, const ForeignCashBook::Row& row)
{
    const auto [first, last] = sources.equal_range(sourceOf(row.document));
    if (first == last)
        return Taken::No;
    return std::any_of(
               first, last,
               [&](const auto& stored) { return stored.second == std::pair(row.document.caspop, row.document.caspov); })
               ? Taken::Yes
               : Taken::OtherAmounts;
}

/// Whether a stored row holds the source. A row of a taken number with other amounts is another row that the other
/// program numbered as a taken one: skipped it would be lost, stored it could be a taken row stored twice, so it is
/// refused at its record.
bool isTaken(const TakenSources& sources, const ForeignCashBook& book, const ForeignCashBook::Row& row)
{
    const Taken state = takenAs(sources, row);
    if (state != Taken::OtherAmounts)
        return state == Taken::Yes;
    throw Refusal("Soubor " + book.rowFile + ", věta " + QString::number(row.recno) + ": řádek " +
                      QString::number(row.document.cvupo) + " je v pokladně už nahrán s jinými částkami.",
                  Refusal::Style::Stop);
}

} // namespace

std::optional<CashBookRun> nextRun(Books& books, const ForeignCashBook& book)
{
    const TakenSources sources = takenSources(books, book);
    const auto isNew = [&](const ForeignCashBook::Row& row) { return !row.exported && !isTaken(sources, book, row); };
    std::optional<CashBookRun> run;
    for (std::size_t at = 0; at < book.rows.size(); ++at) {
        const ForeignCashBook::Row& row = book.rows[at];
        if (!isNew(row))
            continue;
        if (!run) {
            if (!books.pokl.find(Pokl::Drupo == row.document.oznpo))
                continue;
            const Period period = posting::obd_pokl(books, row.document.oznpo);
            if (row.document.obdpo > period)
                continue;
            run = CashBookRun{.desk = row.document.oznpo, .period = period, .rows = {}};
        }
        if (row.document.oznpo == run->desk && row.document.obdpo <= run->period)
            run->rows.push_back(at);
    }
    return run;
}

void requireNotLoaded(Books& books, const ForeignCashBook& book, const CashBookRun& run)
{
    const Pokladna& first = book.rows[run.rows.front()].document;
    if (books.pokladna
            .where(Pokladna::Oznpo == run.desk && Pokladna::Obdpo >= first.obdpo && Pokladna::Cvupo == first.cvupo &&
                   Pokladna::Caspop == first.caspop && Pokladna::Caspov == first.caspov)
            .exists())
        throw Refusal("Data do pokladny " + run.desk + " řádek: " + QString::number(first.cvupo) +
                      "#již byla do pokladny nahrána. Import nelze provést.");
}

int storeCashBookRun(Books& books, const ForeignCashBook& book, const CashBookRun& run,
                     const posting::PostingLocks& locks, const std::function<void(const Pokladna&)>& onRow)
{
    return books.transaction([&] {
        const TakenSources sources = takenSources(books, book);
        const Pokl before = requireDesk(books, run.desk);
        requireRowsInDeskCurrency(before, "Kč", book.rowFile);
        // The period was asked about before the locks; a closing may have moved it since.
        if (posting::obd_pokl(books, run.desk) != run.period)
            throw Refusal("Pokladna " + run.desk + " nemohla být nahrána.");
        Pokl desk = before;
        int stored = 0;
        // The rows stored by this run: a file that holds a row twice brings it once, and refuses two that differ.
        std::map<QString, const Pokladna*> storedNow;
        for (const std::size_t at : run.rows) {
            const ForeignCashBook::Row& source = book.rows[at];
            if (isTaken(sources, book, source))
                continue;
            const QString rowOrigin = "Soubor " + book.rowFile + ", věta " + QString::number(source.recno);
            if (const auto earlier = storedNow.find(sourceOf(source.document)); earlier != storedNow.end()) {
                if (*earlier->second == source.document)
                    continue;
                throw Refusal(rowOrigin + ": řádek " + QString::number(source.document.cvupo) +
                                  " je v souboru už dříve s jinými údaji.",
                              Refusal::Style::Stop);
            }
            storedNow.emplace(sourceOf(source.document), &source.document);
            if (onRow)
                onRow(source.document);
            requireVatPayerFor(books, source.document, rowOrigin);
            const Pokladna row = appendRow(books, takenRow(source, desk, run.period), locks);
            const bool byKind = (row.typpo == "D" || row.typpo == "U") && !source.kind.isEmpty();
            const auto kind = book.kinds.find(source.kind);
            if (byKind && kind != book.kinds.end() && kind->second.account != 0) {
                const QString kindOrigin = "Soubor " + book.kindFile + ", věta " + QString::number(kind->second.recno);
                if (!masterdata::findAccount(books, kind->second.account))
                    throw Refusal(kindOrigin + ": účet " + QString::number(kind->second.account) +
                                      " není v účtovém rozvrhu.",
                                  Refusal::Style::Stop);
                requireKnownCentre(books, kind->second.account, source.counterCentre, rowOrigin);
                // A tax document posted by its kind takes the kind's tax-document kind.
                Pokladna posted = row;
                posted.dddpo = kind->second.taxKind;
                requireKnownTaxKind(books, posted, kindOrigin);
                requireBalancedTaxDocument(books, posted, rowOrigin);
                postByKind(books, desk, row, kind->second, source.counterCentre, locks);
            } else if (!byKind && !row.zbypo.isZero())
                pairWithInvoice(books, row, locks);

            followRow(desk, row);
            requireBalanceNotBelowZero(desk, rowOrigin);
            ++stored;
        }
        books.pokl.update(before, desk);
        return stored;
    });
}

int markTakenRows(Books& books, const ForeignCashBook& book)
{
    const TakenSources sources = takenSources(books, book);
    Marks marks;
    for (const ForeignCashBook::Row& row : book.rows)
        if (!row.exported && takenAs(sources, row) == Taken::Yes)
            marks.push_back(
                {row.recno, {{"EXPORT", true}, {"ZRUPO", false}, {"ZBYPO", Decimal()}, {"ZBYPOM", Decimal()}}});
    mark(book.rowFile, marks);
    return static_cast<int>(marks.size());
}

} // namespace obrix::cash

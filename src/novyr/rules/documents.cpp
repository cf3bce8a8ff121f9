#include "novyr/rules/documents.h"

#include "framework/data/books.h"
#include "framework/data/year_end_balances.h"
#include "framework/store/sql.h"
#include "framework/values/text.h"
#include "framework/values/unique_names.h"
#include "novyr/rules/table_copy.h"

#include <QCryptographicHash>

#include <map>
#include <span>

namespace obrix::novyr {

namespace {

/// The old journal lines that the step "Faktury" carries in the new year's periods.
Where<Hlaknif> invoiceLine()
{
    return startsWith(Hlaknif::Dtyp, "F");
}

/// The old journal lines that the step "Banka" carries in the new year's periods: an item of the old year stays there,
/// so what was posted or paired of it in the new year's periods comes over as it is.
Where<Hlaknif> bankLine(Period first)
{
    return startsWith(Hlaknif::Dtyp, "B") && Hlaknif::Dobdobi < first;
}

/// Where the old journal surely has none of the lines that `found` seeks, carryJournal() would carry none.
bool surelyNone(std::optional<std::future<bool>>& found)
{
    if (!found)
        return false;
    std::future<bool> sought = std::move(*found);
    found.reset();
    try {
        return !sought.get();
    } catch (const std::exception&) {
        // carryJournal() reads the old journal again, and tells what is wrong with it.
        return false;
    }
}

/// The rows of an old table, deleted ones aside, in the layout of Row. None when the old folder lacks the table.
/// Where the old table has the period field, only the rows of the new year's periods are read, and of those only the
/// ones whose type begins with `type` where it has that field.
template <class Row>
std::vector<Row> oldRows(const Carrying& carrying, const QString& name, std::optional<Column<Row, Period>> period = {},
                         std::optional<Column<Row, QString>> type = {}, const QStringList& typesBegin = {})
{
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, name, Access::ReadOnly);
    std::vector<Row> rows;
    if (!old.exists())
        return rows;
    const Structure& structure = Row::structure();
    Selection newYear;
    if (period && old.hasField(period->field().name))
        newYear.condition = (*period >= carrying.firstPeriod).condition;
    if (type && old.hasField(type->field().name) && !typesBegin.isEmpty()) {
        Condition types = startsWith(*type, typesBegin.front()).condition;
        for (const QString& begins : typesBegin.sliced(1))
            types = types || startsWith(*type, begins).condition;
        newYear.condition = newYear.condition && types;
    }
    // Rows bind by field name, once no stored value is one that its new field cannot hold.
    refuseMisfits(old, newYear, structure.fields());
    rows = Table<Row>(old).where(Where<Row>(newYear.condition)).rows();
    const RowMapping mapping(old, structure.fields());
    for (const Row& row : rows)
        mapping.check(structure, &row, row.recno);
    return rows;
}

/// A remainder computed for an old cash document is refused as a value of its old row would be.
void requireFits(const Pokladna& document, const Column<Pokladna, Decimal>& column, const Decimal& value)
{
    if (!column.field().fits(value))
        refuseMisfit("POKLADNA", {.recno = document.recno, .field = column.field().name});
}

QString newId(QChar letter)
{
    return letter + uniqueName();
}

/// Fields of a row by their names, and where the row's structure has each.
struct NamedFields {
    template <class Row>
    static NamedFields of(QStringList names)
    {
        NamedFields fields{.names = std::move(names)};
        for (const QString& name : fields.names) {
            fields.at.push_back(indexOf(Row::structure().fields(), name));
            fields.named.push_back(name.toUtf8() + '=');
        }
        return fields;
    }

    QStringList names;
    std::vector<int> at;
    /// How each begins in a row's content.
    std::vector<QByteArray> named;
};

/// The fields that say what an old document is, as a person typed it: not those that the carry sets, nor those that
/// its posting, pairing, ordering or reminding in the old year changes between two runs. A cash document's type and
/// symbol are among the latter: the list of unposted documents sets them as it posts one.
const NamedFields& identifyingFields(const Pokladna&)
{
    static const NamedFields fields =
        NamedFields::of<Pokladna>({"OBDPO",  "CVUPO",   "OZNPO",   "DPOR",   "HLAV",   "IDH",   "DATPO",  "CASPOP",
                                   "CASPOV", "CASPOPM", "CASPOVM", "MENAPO", "CFMPO",  "NAZPO", "NAZ2PO", "DDDPO",
                                   "CASPO0", "CASPO1",  "CASPO2",  "DANPO1", "DANPO2", "ZALPO", "TIP"});
    return fields;
}
const NamedFields& identifyingFields(const Faktury&)
{
    static const NamedFields fields = NamedFields::of<Faktury>(
        {"OBDFA", "SBOFA",  "DRUFA", "SMEFA",  "CISFA",  "CASFA",  "CASMFA", "MENAFA", "CFMFA", "ICOFA", "DATFA",
         "PRIFA", "DUZPFA", "DDDFA", "CASFA0", "CASFA1", "CASFA2", "DANFA1", "DANFA2", "AD1FA", "AD2FA"});
    return fields;
}

/// The fields that the previous version made those IDs of: a cash document's type and symbol among them.
const NamedFields& earlierIdentifyingFields(const Pokladna&)
{
    static const NamedFields fields = NamedFields::of<Pokladna>(
        {"OBDPO",  "CVUPO",   "OZNPO",   "DPOR",   "HLAV",   "IDH",   "TYPPO",  "DATPO", "CASPOP",
         "CASPOV", "CASPOPM", "CASPOVM", "MENAPO", "CFMPO",  "NAZPO", "NAZ2PO", "CISPO", "DDDPO",
         "CASPO0", "CASPO1",  "CASPO2",  "DANPO1", "DANPO2", "ZALPO", "TIP"});
    return fields;
}
const NamedFields& earlierIdentifyingFields(const Faktury& invoice)
{
    return identifyingFields(invoice);
}

/// What an old document without an ID says in those fields, as its copy holds it.
template <class Row>
QByteArray contentOf(const Row& row, const NamedFields& fields)
{
    const Structure& structure = Row::structure();
    QByteArray content;
    content.reserve(384);
    for (std::size_t each = 0; each < fields.at.size(); ++each) {
        const int at = fields.at[each];
        if (at < 0)
            continue;
        const Field& field = structure.fields()[at];
        const QString text = structure.get(&row, at).toString();
        QStringView said(text);
        if (field.type == FieldType::Text && field.width > 0)
            said = said.left(field.width);
        while (said.endsWith(u' '))
            said.chop(1);
        content += fields.named[each];
        content += said.toUtf8();
        content += '\x1f';
    }
    return content;
}

/// Gives old documents without an ID the IDs that their copies take: made of what each says, so that a later run
/// knows its copy by the ID alone, however the copy was corrected since. Old documents alike in every field take them
/// in their order, each its own.
class CarriedIds {
public:
    template <class Row>
    QString of(QChar letter, const Row& row)
    {
        return of(letter, contentOf(row, identifyingFields(row)));
    }

    QString of(QChar letter, const QByteArray& content) { return nth(letter, content, seen_[content]++); }

    /// The ID of the old document of that content that has `occurrence` documents alike without an ID before it.
    static QString nth(QChar letter, const QByteArray& content, int occurrence)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(content);
        hash.addData(QByteArray::number(occurrence));
        const QByteArray digest = hash.result();
        quint64 number = 0;
        for (int at = 0; at < 8; ++at)
            number = number << 8 | quint8(digest[at]);
        // Nine capitals or digits after the underscore, as every document's ID has.
        QString id(10, u'0');
        id[0] = u'_';
        for (int at = 9; at > 0; --at, number /= 36)
            id[at] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36];
        return letter + id;
    }

private:
    QHash<QByteArray, int> seen_;
};

/// The first character of a cash document's fingerprint, which no document key or ID has.
constexpr QChar fingerprintMark = u'=';

/// What a first run that copies the cash documents whole keeps of each beside its ID, in the record's KLIC: its kind,
/// desk, period, number and amount in haléře. Where the next run knows nothing else of an old document with an ID
/// unknown to it, they tell one that the old year's repair of IDs gave another from a new one. `decimals` scales the
/// amount otherwise, as a first run of an earlier version kept it of a table that stored amounts so.
QString fingerprintOf(const Pokladna& document, int decimals = 2)
{
    const QString fingerprint = fingerprintMark + QString(document.caspop.isZero() ? u'V' : u'P') +
                                rtrim(document.oznpo) + u'.' + QString::number(document.obdpo.number()) + u'.' +
                                QString::number(document.cvupo) + u'.' +
                                QString::number((document.caspop - document.caspov).toScaled(decimals));
    return fingerprint.left(Prevedene::Klic.field().width);
}

/// The fingerprint within the database, over a row of the copied table laid out as `stored`, cut to KLIC's width on
/// the way. The copied table may keep the amounts with other decimals: their difference, exact, is then rounded to
/// haléře half away from zero, as fingerprintOf() rounds it over the row read with those decimals.
std::string cashFingerprintSql(const Fields& stored)
{
    const auto decimalsOf = [&](QStringView name) {
        const int at = indexOf(stored, name);
        return at < 0 ? 2 : stored[at].decimals;
    };
    const auto power = [](int exponent) {
        qint64 scale = 1;
        for (; exponent > 0; --exponent)
            scale *= 10;
        return scale;
    };
    const int receipt = decimalsOf(u"CASPOP"), expense = decimalsOf(u"CASPOV");
    const int decimals = std::max(receipt, expense);
    const auto scaled = [&](const char* cell, int own) {
        return own == decimals ? std::string(cell)
                               : "(" + std::string(cell) + " * " + std::to_string(power(decimals - own)) + ")";
    };
    std::string amount = "(" + scaled("CASPOP", receipt) + " - " + scaled("CASPOV", expense) + ")";
    if (decimals < 2)
        amount = "(" + amount + " * " + std::to_string(power(2 - decimals)) + ")";
    else if (decimals > 2) {
        const qint64 divisor = power(decimals - 2);
        const std::string scale = std::to_string(divisor), half = std::to_string(divisor / 2);
        amount = "((" + amount + " + iif(" + amount + " < 0, -" + half + ", " + half + ")) / " + scale + ")";
    }
    return "'=' || iif(CASPOP = 0, 'V', 'P') || ifnull(rtrim(OZNPO), '') || '.' || OBDPO || '.' || CVUPO || '.' || " +
           amount;
}

/// Only the cash step keeps fingerprints.
QString fingerprintOf(const Platby&, int = 2)
{
    return {};
}
QString fingerprintOf(const Faktury&, int = 2)
{
    return {};
}

QChar idLetter(const Pokladna&)
{
    return u'P';
}
QChar idLetter(const Faktury& invoice)
{
    return invoice.smefa == "D" ? u'D' : u'O';
}

/// The IDs of the copies of old documents without one, by the old rows' record numbers.
struct GivenIds {
    /// The ID that the copy takes.
    QHash<RecordNumber, QString> now;
    /// The one that the previous version gave a copy, where it differs: a copy under it is known by it too.
    QHash<RecordNumber, QString> before;
    /// For an old document with an ID, the one that its copy took while it had none: the old year may have given it
    /// one since, as its repair of IDs does, and its copy is known by the earlier one.
    QHash<RecordNumber, QString> former;
};

/// The IDs that the copies of old documents without one take (`now`), and of the rows with one the ID that each took
/// while it had none (`former`). Rows alike are counted in `among`, every row of the old table that may come over, so
/// that one that stays behind, as it was settled since, leaves the others their IDs. A row that has gained its ID since
/// the last run, which `carried` records, was one without an ID then, where that run carried the ID that it would have
/// taken: it counts among those, so that the rows alike after it, with or without an ID, are known by their own copies.
template <class Row>
GivenIds givenIdsOf(const std::vector<Row>& among, const std::set<QString>& carried)
{
    GivenIds given;
    QHash<QByteArray, int> seen;
    for (const Row& row : among) {
        const QByteArray content = contentOf(row, identifyingFields(row));
        int& occurrence = seen[content];
        const QString id = CarriedIds::nth(idLetter(row), content, occurrence);
        if (row.id.isEmpty()) {
            given.now.insert(row.recno, id);
            ++occurrence;
            continue;
        }
        given.former.insert(row.recno, id);
        if (!carried.contains(row.id) && carried.contains(id))
            ++occurrence;
    }
    return given;
}

/// The previous version counted rows alike in `carried`, the rows that come over, and made a cash document's ID of its
/// type and symbol too. An ID that another of those rows takes now stands for that one.
template <class Row>
QHash<RecordNumber, QString> earlierIdsOf(const std::vector<Row>& carried, const QHash<RecordNumber, QString>& now)
{
    QSet<QString> taken;
    for (const Row& row : carried)
        if (row.id.isEmpty())
            taken.insert(now.value(row.recno));
    QHash<RecordNumber, QString> ids;
    CarriedIds carriedIds;
    for (const Row& row : carried)
        if (row.id.isEmpty())
            if (const QString id = carriedIds.of(idLetter(row), contentOf(row, earlierIdentifyingFields(row)));
                !taken.contains(id))
                ids.insert(row.recno, id);
    return ids;
}

/// Whether a row of the new table lies before the new year's periods, where only old documents come.
bool isBeforeNewYear(const Faktury& invoice, Period first)
{
    return invoice.obdfa < first;
}
bool isBeforeNewYear(const Pokladna&, Period)
{
    return false;
}

/// Every invoice of the new table gets an ID, the new folder's own too; a cash document or bank item only as it is
/// carried.
void giveId(Faktury& invoice)
{
    if (invoice.id.isEmpty())
        invoice.id = newId(idLetter(invoice));
}
void giveId(Pokladna&) {}
void giveId(Platby&) {}

/// The first letter of the journal types of the step's documents.
QChar bookOf(const Pokladna&)
{
    return u'P';
}
QChar bookOf(const Platby&)
{
    return u'B';
}
QChar bookOf(const Faktury&)
{
    return u'F';
}

/// Whether a row of the new folder is the old document under an ID of its own. A bank item is a line of the bank's
/// statement: where a statement was loaded into both years, the new folder's item of its line, date, amount, symbol and
/// counter account is that item. Cash documents are numbered by each folder on its own, and two typed alike in every
/// field are two movements of the desk. But where a desk's month from another installation's file was taken into both
/// years, each giving it an ID of its own, the import kept in `TIP` which row of which file each came from: one of the
/// same source, kind, date, amounts, VAT, symbol, partner and texts is the same movement. An older import kept no
/// source, but the sender's place in the desk, and the mark of a row taken from a file. A row of a split document is
/// held only with its whole document (see holdSplitDocuments()): its header and lines would otherwise be held apart,
/// one by the new folder's and another not, leaving a line without its header. Invoices are numbered by each folder on
/// its own.
bool isSameDocument(const Platby& there, const Platby& old)
{
    return there.datpl == old.datpl && there.caspl == old.caspl && there.casplm == old.casplm &&
           there.cispl == old.cispl && there.uctpl.trimmed() == old.uctpl.trimmed();
}

bool isOfSplit(const Pokladna& row)
{
    return row.hlav || !row.idh.isEmpty();
}

/// Whether the row was taken from a file: every import of a crown desk's rows gives their remainder the rate 1, which
/// nothing else writes, also where an older import of a desk's month from another installation kept no source.
bool isTakenFromFile(const Pokladna& row)
{
    return row.zbykpo == 1;
}

/// Whether both were taken from the same row of a file: typed ones name no source. Of two rows taken alike, one in
/// each folder, where either kept no source, the desk's place and all else they say tell that they are one.
bool isOfSameSource(const Pokladna& there, const Pokladna& old)
{
    const QString source = there.tip.trimmed(), oldSource = old.tip.trimmed();
    if (!source.isEmpty() && !oldSource.isEmpty())
        return source == oldSource;
    return isTakenFromFile(there) && isTakenFromFile(old);
}

/// Whether their amounts in currency are alike. A crown document's are its crown ones as the desk's entry and imports
/// write them, or none where a repair cleared them: they tell nothing.
bool isAlikeInCurrency(const Pokladna& there, const Pokladna& old)
{
    return (!there.cizmpo && !old.cizmpo) || (there.caspopm == old.caspopm && there.caspovm == old.caspovm);
}

/// Whether they say alike all that a person types, wherever they came from.
bool isAlikeButSource(const Pokladna& there, const Pokladna& old)
{
    return there.dpor == old.dpor && there.datpo == old.datpo && there.caspop == old.caspop &&
           there.caspov == old.caspov && isAlikeInCurrency(there, old) && there.cispo == old.cispo &&
           there.cfmpo == old.cfmpo && there.nazpo.trimmed() == old.nazpo.trimmed() &&
           there.naz2po.trimmed() == old.naz2po.trimmed() && there.typpo == old.typpo &&
           there.dddpo.trimmed() == old.dddpo.trimmed() && there.caspo0 == old.caspo0 && there.caspo1 == old.caspo1 &&
           there.caspo2 == old.caspo2 && there.danpo1 == old.danpo1 && there.danpo2 == old.danpo2 &&
           there.zalpo == old.zalpo;
}

bool isAlike(const Pokladna& there, const Pokladna& old)
{
    return isAlikeButSource(there, old) && isOfSameSource(there, old);
}

bool isSameDocument(const Pokladna& there, const Pokladna& old)
{
    return !isOfSplit(there) && !isOfSplit(old) && isAlike(there, old);
}

/// Whether a document alike in those fields must be the only one of its kind on either side to be held: a cash
/// document has nothing else to tell it apart, so where two of either folder are alike, none is taken for another.
bool isAlikeOnlyOnce(const Platby&)
{
    return false;
}
bool isAlikeOnlyOnce(const Pokladna&)
{
    return true;
}
bool isAlikeOnlyOnce(const Faktury&)
{
    return false;
}
bool isSameDocument(const Faktury&, const Faktury&)
{
    return false;
}

/// Whether a row of the new folder of an old document's key, where that document has no ID and no run kept what it
/// carried, is the copy that a version before the IDs made of what a document says carried of it under an ID that it
/// drew, before the old year posted the document: posting it from the list of unposted documents sets its type and
/// symbol, so the copy, unposted, says all else that the posted document says.
bool isCopyPostedSince(const Pokladna& there, const Pokladna& old)
{
    return !there.zrupo && old.zrupo && (there.typpo != old.typpo || there.cispo != old.cispo) &&
           contentOf(there, identifyingFields(there)) == contentOf(old, identifyingFields(old));
}
bool isCopyPostedSince(const Platby&, const Platby&)
{
    return false;
}
bool isCopyPostedSince(const Faktury&, const Faktury&)
{
    return false;
}

/// What a carried old document and one of the new folder's own that stay beside it share where they may be one
/// document, which nothing here tells: cash documents of a place, alike in all they say, where either names no row of a
/// file that it came from (as an older import into a foreign-currency desk named none, and left no other mark) or both
/// name one (where a folder holds two of it, which of them is the other's is not known), or where one unposted says
/// all that the other, posted since, says but its type and symbol; an invoice stored in both years, of one sign. Empty
/// where nothing needs telling.
QString likeness(const Pokladna& document)
{
    return isOfSplit(document) ? QString() : documentKey(document);
}
QString likeness(const Platby&)
{
    return {};
}
QString likeness(const Faktury& invoice);

bool mayBeOne(const Pokladna& there, const Pokladna& old)
{
    const QString source = there.tip.trimmed(), oldSource = old.tip.trimmed();
    return (isAlikeButSource(there, old) && (source.isEmpty() || oldSource.isEmpty() || source == oldSource)) ||
           isCopyPostedSince(there, old);
}
bool mayBeOne(const Platby&, const Platby&)
{
    return false;
}
bool mayBeOne(const Faktury&, const Faktury&)
{
    return true;
}

/// How the box after the run names such a document.
QString named(const Pokladna& document)
{
    return "pokladna " + document.oznpo.trimmed() + ", doklad " + QString::number(document.cvupo) + " ze dne " +
           document.datpo.toString("dd.MM.yyyy") + ", " +
           (document.caspop.isZero() ? document.caspov : document.caspop).grouped();
}
QString named(const Platby&)
{
    return {};
}
QString named(const Faktury& invoice)
{
    return "faktura " + invoice.drufa.trimmed() + " " + QString::number(invoice.sbofa) + " období " +
           invoice.obdfa.toString() + ", VS " + QString::number(invoice.cisfa) + ", " + invoice.casfa.grouped();
}

/// Whether a row of the new folder of an old document's key, where that document has no ID, is the copy that an earlier
/// run carried of it: the new folder numbers its own documents, so one of the same desk or type, period and number may
/// be another. What the carry changes (remainders, marks, the ID) and what a person mends (texts) tell nothing; a
/// bank item's key is its statement line, which only the bank numbers. A copy whose amount was corrected since is still
/// known by the rest of what it says: its date, kind, symbol and partner, where an invoice's symbol, or a cash
/// document's source, names what it is. A partner and a day alone do not: a partner may pay or be billed twice a day.
/// Nor does a cash document's symbol, which names the invoice that it pays: two part payments of one invoice on one day
/// share it, and differ in their amounts alone.
bool isCarriedCopy(const Platby&, const Platby&)
{
    return true;
}
bool isCarriedCopy(const Pokladna& there, const Pokladna& old)
{
    // A line of a split document is carried with its header's ID, which another folder's header has not.
    if (there.hlav != old.hlav || there.idh != old.idh || there.dpor != old.dpor || there.datpo != old.datpo)
        return false;
    // What the carry leaves as it was: the new folder's own takings of the day of that number and amount, from
    // another partner or for another invoice, are another document.
    const bool samePayer = there.typpo == old.typpo && there.cispo == old.cispo && there.cfmpo == old.cfmpo;
    const bool sameAmounts =
        samePayer && there.caspop == old.caspop && there.caspov == old.caspov && isAlikeInCurrency(there, old);
    // Only the row of a file that a document was taken from tells it apart from a desk's other takings of the day.
    const bool tellsAnything = old.datpo.isValid() && !old.tip.trimmed().isEmpty();
    return sameAmounts || (tellsAnything && samePayer && there.nazpo.trimmed() == old.nazpo.trimmed() &&
                           there.tip.trimmed() == old.tip.trimmed());
}
bool isCarriedCopy(const Faktury& there, const Faktury& old)
{
    // One of the new folder's own of that number and amount billed to another partner, or under another symbol, is
    // another invoice.
    if (there.casfa == old.casfa && there.casmfa == old.casmfa && there.cisfa == old.cisfa &&
        there.cfmfa == old.cfmfa && there.icofa == old.icofa)
        return true;
    const bool tellsAnything = old.cisfa != 0 && (old.duzpfa.isValid() || old.prifa.isValid() || old.datfa.isValid());
    return tellsAnything && there.cisfa == old.cisfa && there.cfmfa == old.cfmfa && there.icofa == old.icofa &&
           there.duzpfa == old.duzpfa && there.prifa == old.prifa && there.datfa == old.datfa &&
           there.menafa.trimmed() == old.menafa.trimmed();
}

/// Whether a row of the new folder may be the old document under an ID of its own, repaired since it was loaded: the
/// repair of a bank item changes its date, symbol, text and counter account, but not its statement line or amount.
bool isSameLine(const Platby& there, const Platby& old)
{
    return there.caspl == old.caspl && there.casplm == old.casplm;
}
bool isSameLine(const Pokladna&, const Pokladna&)
{
    return false;
}
bool isSameLine(const Faktury&, const Faktury&)
{
    return false;
}

/// Tells, after the run, of the carried old documents that may be one with a document of the new folder's own that
/// stays beside them: neither goes, lest a document vanish, and the user says which of them is the one.
template <class Row>
void noteKeptBoth(Carrying& carrying, const std::vector<const Row*>& carried, std::span<const Row> own)
{
    if (std::is_same_v<Row, Platby> || carried.empty() || own.empty())
        return;
    QHash<QString, std::vector<const Row*>> ownBy;
    for (const Row& row : own)
        if (const QString like = likeness(row); !like.isEmpty())
            ownBy[like].push_back(&row);
    if (ownBy.isEmpty())
        return;
    for (const Row* row : carried)
        for (const Row* there : ownBy.value(likeness(*row)))
            if (mayBeOne(*there, *row)) {
                const QString name = named(*row), other = named(*there);
                carrying.keptBoth[bookOf(*row)] << (other == name ? name : name + " a " + other);
                break;
            }
}

/// Adds a box of the heading and the documents it names, as many as a box shows.
void tell(Carrying& carrying, const QString& heading, QStringList documents)
{
    // Documents named alike are one line to the reader.
    documents.removeDuplicates();
    if (documents.isEmpty())
        return;
    constexpr int shown = 20;
    QStringList lines = documents.mid(0, shown);
    if (documents.size() > shown)
        lines << "a " + QString::number(documents.size() - shown) + " dalších";
    carrying.notices << heading + "\n\n" + lines.join(u'\n');
}

/// The old documents of the book that the last run carried or held. Asked once the step has written its own, it would
/// tell this run's.
const CarriedBefore& carriedBefore(Carrying& carrying, QChar book)
{
    ensure(!carrying.keptNow.contains(book), "what the last run kept is read before the step replaces it");
    if (!carrying.lastKept) {
        carrying.lastKept.emplace();
        if (Table<Prevedene>& kept = carrying.fresh.prevedene; kept.exists())
            kept.all().forEach([&](const Prevedene& row) {
                CarriedBefore& before = (*carrying.lastKept)[rtrim(row.druh)];
                if (row.id.isEmpty())
                    before.keys.insert(row.klic);
                else
                    before.ids.insert(row.id);
                if (!row.id.isEmpty() && row.klic.startsWith(fingerprintMark))
                    before.fingerprints.insert(rtrim(row.klic));
            });
    }
    static const CarriedBefore none;
    const auto found = carrying.lastKept->find(QString(book));
    return found == carrying.lastKept->end() ? none : found->second;
}

/// Keeps what the step of the book carried or held for the next run, in place of what the last one kept: a document
/// that this run left behind is none of them, and comes over again should it be carried again. The rows of the other
/// books stay as they are; the structure repair packs away the deleted ones.
void keepCarried(Carrying& carrying, QChar book, const std::vector<Prevedene>& carried)
{
    Books& fresh = carrying.fresh;
    if (carrying.keptNow.contains(book) || !carriedBefore(carrying, book).empty())
        fresh.prevedene.where(Prevedene::Druh == QString(book)).remove();
    carrying.keptNow.insert(book);
    std::vector<Prevedene> rows;
    QSet<QString> kept;
    for (const Prevedene& row : carried)
        if (const QString known = row.id.isEmpty() ? u'#' + row.klic : row.id; !kept.contains(known)) {
            kept.insert(known);
            rows.push_back(row);
        }
    fresh.prevedene.appendAll(rows);
}

/// Notes whether an old document of the step's book still has an ID that the last run kept, the rows of a split
/// document held under the new folder's own IDs aside. The old year's repair of IDs gives every row of every book
/// another, so one such document in any book tells that it has not run since.
template <class Row>
void noteIdsKept(Carrying& carrying, const std::vector<Row>& old, const CarriedBefore& carriedEarlier)
{
    if (!carrying.idsKeptSinceLastRun)
        carrying.idsKeptSinceLastRun = std::ranges::any_of(old, [&](const Row& row) {
            return !row.id.isEmpty() && carriedEarlier.ids.contains(row.id) &&
                   !carrying.heldUnderOwnIds.contains(row.id);
        });
}

/// noteIdsKept() for a book whose step has not run, as this run leaves it out or it comes later, by its old table's IDs
/// alone: its old documents tell the repair of IDs all the same.
template <class Row>
void noteIdsKeptBefore(Carrying& carrying, QChar book, const QString& name, const Column<Row, QString>& id)
{
    if (carrying.idsKeptSinceLastRun || carrying.keptNow.contains(book))
        return;
    const CarriedBefore& carriedEarlier = carriedBefore(carrying, book);
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, name, Access::ReadOnly);
    if (carriedEarlier.ids.empty() || !old.exists() || !old.hasField(id.field().name))
        return;
    Sql("SELECT DISTINCT ID FROM documents WHERE ID <> ''").with("documents", old).forEach([&](const SqlRow& row) {
        if (carriedEarlier.ids.contains(row.get(0, id)))
            carrying.idsKeptSinceLastRun = true;
    });
}

/// A cash document that stays deleted leaves its desk's balance without it.
void noteDeleted(Carrying& carrying, const Pokladna& document)
{
    carrying.desksOfDeleted.insert(document.oznpo);
}
void noteDeleted(Carrying&, const Platby&) {}
void noteDeleted(Carrying&, const Faktury&) {}

/// Replaces the table's rows by the old documents, each carried by `carry` unless the table holds it already, then
/// by the table's own documents `own` that are kept. Registers them in that order, the own ones for invoices alone:
/// the old journal lines of cash documents and bank items belong to none of the new folder's own. An old document is
/// held wherever the table has it: one that an earlier run carried may lie in a period before the new year's. An old
/// document without an ID is carried under the one that `givenIds` holds for its record number, and known by either.
template <class Row>
void placeDocuments(Carrying& carrying, Table<Row>& table, const std::vector<Row>& old, const std::vector<Row>& own,
                    const GivenIds& givenIds, const std::function<void(Row&)>& carry,
                    const std::function<void(Row&, const Row&)>& keep = {})
{
    const std::vector<Row> there = table.rows();
    // A damaged old year may hold two documents of one ID or key: each meets its own row, in their order.
    QHash<QString, std::vector<const Row*>> byId, byKey;
    for (const Row& row : there) {
        if (!row.id.isEmpty())
            byId[row.id].push_back(&row);
        byKey[documentKey(row)].push_back(&row);
    }
    std::set<RecordNumber> placed;
    const auto unplaced = [&](const std::vector<const Row*>& candidates) -> const Row* {
        for (const Row* candidate : candidates)
            if (!placed.contains(candidate->recno))
                return candidate;
        return nullptr;
    };
    // A row of the new folder that is an old document under an ID of its own is held for it, unless another old
    // document has that ID, or gives it to its copy: that row is the other's, even where this one misses its own.
    std::set<QString> oldIds;
    for (const Row& row : old)
        if (!row.id.isEmpty())
            oldIds.insert(row.id);
    for (const auto* ids : {&givenIds.now, &givenIds.before})
        oldIds.insert(ids->cbegin(), ids->cend());
    // The old documents by their keys, read only where a cash document finds its like.
    std::optional<QHash<QString, int>> oldByKey;
    const auto sameUnderOwnId = [&](const Row& row) -> const Row* {
        const QString key = documentKey(row);
        if (!isAlikeOnlyOnce(row)) {
            for (const Row* candidate : byKey.value(key))
                if (!placed.contains(candidate->recno) && !oldIds.contains(candidate->id) &&
                    isSameDocument(*candidate, row))
                    return candidate;
            return nullptr;
        }
        // Two alike in one folder are two documents, and the other folder's one may be either or a third: all stay.
        const Row* found = nullptr;
        for (const Row* candidate : byKey.value(key))
            if (!oldIds.contains(candidate->id) && isSameDocument(*candidate, row)) {
                if (found || placed.contains(candidate->recno))
                    return nullptr;
                found = candidate;
            }
        if (!found)
            return nullptr;
        if (!oldByKey) {
            oldByKey.emplace();
            for (const Row& other : old)
                ++(*oldByKey)[documentKey(other)];
        }
        if (oldByKey->value(key) > 1 && std::ranges::count_if(old, [&](const Row& other) {
                                            return documentKey(other) == key && isSameDocument(*found, other);
                                        }) != 1)
            return nullptr;
        return found;
    };
    // Failing that, a row of its line repaired since, where the line and amount tell one old document and one row of
    // the new folder apart from all others: where they do not, both stay.
    const auto repairedUnderOwnId = [&](const Row& row) -> const Row* {
        const auto alike = [&](const Row& other) { return isSameLine(other, row); };
        const QString key = documentKey(row);
        const Row* found = nullptr;
        for (const Row* candidate : byKey.value(key))
            if (!oldIds.contains(candidate->id) && alike(*candidate)) {
                if (found || placed.contains(candidate->recno))
                    return nullptr;
                found = candidate;
            }
        // Only a row that is found at all has the old documents read for others of its line.
        if (found && std::ranges::count_if(
                         old, [&](const Row& other) { return alike(other) && documentKey(other) == key; }) != 1)
            return nullptr;
        return found;
    };
    std::vector<Row> rows;
    rows.reserve(old.size() + own.size());
    // An old document without an ID is known by its key alone.
    const auto carriedCopy = [&](const Row& row) -> const Row* {
        for (const Row* candidate : byKey.value(documentKey(row)))
            if (!placed.contains(candidate->recno) && !oldIds.contains(candidate->id) && isCarriedCopy(*candidate, row))
                return candidate;
        return nullptr;
    };
    const QChar book = bookOf(Row{});
    const CarriedBefore& carriedEarlier = carriedBefore(carrying, book);
    std::vector<Prevedene> carriedNow;
    // What the old documents with an ID say, as the last run kept it of each, tells one that the old year's repair of
    // IDs gave another since: unless an old document still under the ID that the last run kept says the same.
    QHash<QString, int> saidUnderKeptIds;
    for (const Row& row : old)
        if (!row.id.isEmpty() && carriedEarlier.ids.contains(row.id))
            if (const auto said = givenIds.former.find(row.recno); said != givenIds.former.end())
                ++saidUnderKeptIds[*said];
    // Where the last run, one that copied the cash documents whole, kept of such a document only its ID and its
    // fingerprint, the fingerprint tells it: unless an old document still under an ID that the last run kept shows
    // the same. One of another amount under its number is another document.
    std::optional<QHash<QString, int>> fingerprintsUnderKeptIds;
    const std::optional<int> keptDecimals = std::is_same_v<Row, Pokladna> ? carrying.cashAmountDecimals : std::nullopt;
    // The repair gives every document another ID: while an old document of any book still has one that the last run
    // kept, none was given since, and one of an ID unknown to that run is new, also where the old year typed it under
    // the number and amount of one that it deleted.
    const auto mayBeRenamed = [&] {
        noteIdsKeptBefore(carrying, u'B', "PLATBY", Platby::Id);
        noteIdsKeptBefore(carrying, u'F', "FAKTURY", Faktury::Id);
        return !carrying.idsKeptSinceLastRun;
    };
    const auto fingerprintedSince = [&](const Row& row, const QString& said) {
        if (carriedEarlier.fingerprints.empty() || row.id.isEmpty() || carriedEarlier.ids.contains(row.id) ||
            carriedEarlier.keys.contains(said) || !mayBeRenamed())
            return false;
        QString fingerprint = fingerprintOf(row);
        if (!fingerprint.isEmpty() && !carriedEarlier.fingerprints.contains(fingerprint) && keptDecimals)
            fingerprint = fingerprintOf(row, *keptDecimals);
        if (fingerprint.isEmpty() || !carriedEarlier.fingerprints.contains(fingerprint))
            return false;
        if (!fingerprintsUnderKeptIds) {
            fingerprintsUnderKeptIds.emplace();
            for (const Row& other : old)
                if (!other.id.isEmpty() && carriedEarlier.ids.contains(other.id)) {
                    ++(*fingerprintsUnderKeptIds)[fingerprintOf(other)];
                    if (keptDecimals)
                        ++(*fingerprintsUnderKeptIds)[fingerprintOf(other, *keptDecimals)];
                }
        }
        return !fingerprintsUnderKeptIds->contains(fingerprint);
    };
    const auto renamedSince = [&](const Row& row, const QString& said) {
        return (!said.isEmpty() && carriedEarlier.keys.contains(said) &&
                saidUnderKeptIds.value(said) == int(carriedEarlier.ids.contains(row.id))) ||
               fingerprintedSince(row, said);
    };
    // Its copy is the one of its key under an ID that the last run kept, or that a version before the IDs made of what
    // a document says drew for it, which no old document has or gives: where the last run kept the old document, or
    // what it said, or where the copy still says all that it says. Only the old year's documents lie here before the
    // new year's periods. A bank item is known by its statement line alone.
    const auto copyUnderFormerId = [&](const Row& row, bool kept) -> const Row* {
        if constexpr (std::is_same_v<Row, Platby>)
            return nullptr;
        else {
            const NamedFields& fields = identifyingFields(row);
            std::optional<QByteArray> said;
            for (const Row* candidate : byKey.value(documentKey(row)))
                if (!placed.contains(candidate->recno) && !candidate->id.isEmpty() && !oldIds.contains(candidate->id) &&
                    (carriedEarlier.ids.contains(candidate->id) || isBeforeNewYear(*candidate, carrying.firstPeriod))) {
                    if (kept)
                        return candidate;
                    if (!said)
                        said = contentOf(row, fields);
                    if (contentOf(*candidate, fields) == *said)
                        return candidate;
                }
            return nullptr;
        }
    };
    // The keys of the old documents of no ID, read only where one with an ID meets a key that the last run kept.
    std::optional<std::set<QString>> oldKeysWithoutId;
    // The documents by their keys for the journal lines that lack an ID, in the order of the rows.
    std::vector<std::pair<QString, QString>> registered;
    std::vector<const Row*> carried;
    for (const Row& row : old) {
        // None for a bank item: its key is its statement line, which tells its copy already.
        const QString given = row.id.isEmpty() ? givenIds.now.value(row.recno) : QString();
        const QString known = row.id.isEmpty() ? given : row.id;
        // One that another old document has, or gives its copy, is that one's.
        QString former = row.id.isEmpty() ? QString() : givenIds.former.value(row.recno);
        if (oldIds.contains(former))
            former.clear();
        const QString key = documentKey(row);
        const QString said = row.id.isEmpty() ? QString() : givenIds.former.value(row.recno);
        if (!said.isEmpty())
            carriedNow.push_back({.druh = QString(book), .klic = said});
        const bool renamed = renamedSince(row, said);
        // Held under the new folder's ID, it is known by the old folder's too, which names it so once the new folder's
        // copy is deleted.
        if (const auto oldId = carrying.heldUnderOwnIds.constFind(known); oldId != carrying.heldUnderOwnIds.cend())
            carriedNow.push_back({.druh = QString(book), .id = *oldId, .klic = key});
        const Row* held = unplaced(byId.value(known));
        // One whose copy took an ID while it had none stays known by that one alone, so that the next run counts it
        // again among those alike that had none (see givenIdsOf()).
        bool byFormer = false;
        if (!held && !former.isEmpty()) {
            held = unplaced(byId.value(former));
            byFormer = held != nullptr;
        }
        if (const auto before = givenIds.before.find(row.recno); !held && before != givenIds.before.end())
            held = unplaced(byId.value(*before));
        if (!held && row.id.isEmpty())
            held = carriedCopy(row);
        if (!held && row.id.isEmpty() && carriedEarlier.empty())
            for (const Row* candidate : byKey.value(key))
                if (!placed.contains(candidate->recno) && !oldIds.contains(candidate->id) &&
                    isCopyPostedSince(*candidate, row)) {
                    held = candidate;
                    break;
                }
        // One that the last run kept, whose copy no longer tells it.
        bool underFormerId = false;
        if (!held && row.id.isEmpty() && carriedEarlier.ids.contains(known)) {
            held = copyUnderFormerId(row, true);
            underFormerId = held != nullptr;
        }
        if (!held && !row.id.isEmpty())
            held = sameUnderOwnId(row);
        if (!held && !row.id.isEmpty())
            held = repairedUnderOwnId(row);
        // One that the old year's repair of IDs gave another since, or gave one where it had none.
        if (!held && !row.id.isEmpty() && (renamed || !carriedEarlier.ids.contains(row.id))) {
            held = copyUnderFormerId(row, renamed || carriedEarlier.ids.contains(former));
            underFormerId = held != nullptr;
        }
        // One known by its key alone before, as a bank item of no ID is, that the old year gave an ID since.
        const auto keyedBefore = [&] {
            if (row.id.isEmpty() || !carriedEarlier.keys.contains(key))
                return false;
            if (!oldKeysWithoutId) {
                oldKeysWithoutId.emplace();
                for (const Row& other : old)
                    if (other.id.isEmpty())
                        oldKeysWithoutId->insert(documentKey(other));
            }
            return !oldKeysWithoutId->contains(key);
        };
        if (!held && !carriedEarlier.contains(known, key) && carriedEarlier.ids.contains(former))
            byFormer = true;
        carriedNow.push_back({.druh = QString(book), .id = byFormer ? former : known, .klic = key});
        if (!held &&
            (carriedEarlier.contains(known, key) || carriedEarlier.ids.contains(former) || renamed || keyedBefore())) {
            // Carried or held before and deleted here since: it stays deleted, and its lines stay behind with it.
            if (!known.isEmpty()) {
                registered.emplace_back(key, known);
                carrying.held.insert(known);
            }
            carrying.heldBooks.insert(book);
            noteDeleted(carrying, row);
            continue;
        }
        if (held && placed.insert(held->recno).second) {
            giveId(rows.emplace_back(*held));
            registered.emplace_back(documentKey(rows.back()), rows.back().id);
            if (keep)
                keep(rows.back(), row);
            if (!rows.back().id.isEmpty()) {
                carrying.held.insert(rows.back().id);
                carrying.heldBooks.insert(bookOf(row));
            }
            // The next run knows a copy that took none of the old document's IDs by its own again.
            if (rows.back().id != known && (underFormerId || row.id.isEmpty()))
                carriedNow.push_back({.druh = QString(book), .id = rows.back().id, .klic = key});
            // Held under an ID of its own, the old document's lines stay behind with it: the new folder's are there.
            if (!row.id.isEmpty() && row.id != rows.back().id)
                carrying.held.insert(row.id);
            // An earlier run's copy is told of as often as the run is made.
            else
                carried.push_back(&row);
            continue;
        }
        Row& copy = rows.emplace_back(row);
        carry(copy);
        if (!given.isEmpty())
            copy.id = given;
        registered.emplace_back(documentKey(copy), copy.id);
        carried.push_back(&row);
    }
    const std::size_t oldPlaced = rows.size();
    for (const Row& row : own)
        if (!placed.contains(row.recno)) {
            giveId(rows.emplace_back(row));
            if (std::is_same_v<Row, Faktury>)
                registered.emplace_back(documentKey(rows.back()), rows.back().id);
        }
    noteKeptBoth(carrying, carried, std::span<const Row>(rows).subspan(oldPlaced));

    table.zap();
    for (Row& row : rows)
        row.recno = 0;
    table.appendAll(rows);
    for (const auto& [key, id] : registered)
        carrying.keys.add(key, id);
    keepCarried(carrying, book, carriedNow);
}

/// A line's fields as the journal holds them: an old line's text longer than its field is stored cut, and so is alike
/// its carried copy.
QString lineText(const Hlaknif& line)
{
    const Structure& structure = Hlaknif::structure();
    QStringList values;
    for (int field = 0; field < int(structure.fields().size()); ++field)
        values << structure.fields()[field].fitted(structure.get(&line, field)).toString();
    return values.join(u'\x1f');
}

/// The old table of that name, to be copied within the database: none where its rows must pass through here, because
/// it is missing, lies in a DBF file, lacks the period field or is laid out otherwise.
std::optional<AnyTable> copiedTable(const Carrying& carrying, const QString& name, const AnyTable& into,
                                    QStringView period)
{
    AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, name, Access::ReadOnly);
    if (!old.exists() || !old.hasField(period) || !into.canCopyFrom(old))
        return std::nullopt;
    return old;
}

/// How copyJournal() finds the ID of a line's document.
struct Lookup {
    /// The SQL expression that gives it, over the old line as `source`.
    std::string id;
    /// The table of documents that the expression reads as `documents`. Without it given() asks `keys`.
    std::optional<AnyTable> documents;
    /// The IDs by the old lines' record numbers, found before the copy: where they are given, nothing else is asked.
    std::shared_ptr<const AnyTable::TextsByRecord> ids;
};

/// Whether the new journal holds a line that `belongs` of the new year's periods whose document is not among
/// `documents`: one that an earlier run carried for a document that stayed behind.
bool holdsLinesOfOtherDocuments(Carrying& carrying, const Where<Hlaknif>& belongs, const AnyTable& documents)
{
    bool found = false;
    Sql("SELECT 1 FROM lines WHERE NOT EXISTS (SELECT 1 FROM documents WHERE documents.ID = lines.DID) LIMIT 1")
        .with("lines", carrying.fresh.hlaknif.where(Hlaknif::Obdobi >= carrying.firstPeriod && belongs))
        .with("documents", documents)
        .forEach([&](const SqlRow&) { found = true; });
    return found;
}

/// carryJournal() where no line of the new folder lacks its document's ID, names a document that the new folder
/// lacks, or belongs to a document of the step's `book` that was held: the lines are copied within the database, each
/// given the ID of its document on the way. A held document of another book has no line among these.
std::optional<int> copyJournal(Carrying& carrying, QChar book, const Where<Hlaknif>& belongs, const Lookup& lookup,
                               const AnyTable& documents)
{
    Table<Hlaknif>& journal = carrying.fresh.hlaknif;
    const auto old = copiedTable(carrying, "HLAKNIF", journal, Hlaknif::Obdobi.field().name);
    if (!old || carrying.oldLines || carrying.heldBooks.contains(book) || journal.where(Hlaknif::Did == "").exists() ||
        holdsLinesOfOtherDocuments(carrying, belongs, documents))
        return std::nullopt;
    // An old year's journal is read by its index of periods, where the new year's lines are few beside the rest.
    AnyTable::Copying copying{.soughtBy = (Hlaknif::Obdobi >= carrying.firstPeriod).condition,
                              .misfit = [&](const AnyTable::Misfit& misfit) { refuseMisfit(old->name(), misfit); }};
    if (lookup.ids) {
        copying.computed = {{"DID", "iif(DID = '', coalesce(found(_recno), ''), DID)"}};
        copying.found = lookup.ids;
    } else if (lookup.documents) {
        copying.computed = {{"DID", "iif(DID = '', coalesce(" + lookup.id + ", ''), DID)"}};
        copying.with = {{"documents", *lookup.documents}};
    } else {
        copying.computed = {{"DID", "iif(DID = '', given(DTYP, DOBDOBI, DDRUH, DINTCIS), DID)"}};
        copying.given = [&](const QStringList& key) {
            return carrying.keys.find(documentKey(key[0], Period(key[1].toInt()), key[2], key[3].toLongLong()))
                .value_or("");
        };
    }
    const auto [first, last] = journal.appendCopies(
        *old, {.condition = (Hlaknif::Obdobi >= carrying.firstPeriod && belongs).condition}, copying);
    // Copies into an empty journal are first already, and no copy leaves the journal as it was.
    if (first > 1 && last >= first) {
        std::vector<RecordNumber> order;
        order.reserve(std::size_t(std::max<RecordNumber>(last - first + 1, 0)));
        for (RecordNumber recno = first; recno <= last; ++recno)
            order.push_back(recno);
        journal.reorder(order);
    }
    // No line lacked its ID before.
    return int(journal.where(Hlaknif::Did == "").count());
}

/// The cash documents that copyCashDocuments() placed are registered in the keys only when a journal step needs them.
void registerCashDocuments(Carrying& carrying)
{
    if (!carrying.cashKeysPending)
        return;
    carrying.cashKeysPending = false;
    Sql("SELECT ID, OBDPO, OZNPO, CVUPO, CASPOP FROM documents ORDER BY recno")
        .with("documents", carrying.fresh.pokladna.all())
        .forEach([&](const SqlRow& row) {
            carrying.keys.add(documentKey(row.get(4, Pokladna::Caspop).isZero() ? "PV" : "PP",
                                          row.get(1, Pokladna::Obdpo), row.get(2, Pokladna::Oznpo),
                                          row.get(3, Pokladna::Cvupo)),
                              row.get(0, Pokladna::Id));
        });
}

/// Carries the old journal lines that `belongs` picks, each with the ID of its document, before the new folder's
/// lines. A line of a document that the new folder held already is there with it, and any other line that the new
/// journal holds already, alike in every field, comes over no more than the new journal lacks it: so the lines whose
/// document was not found, or stayed behind, come over once. Gives the number of carried lines whose document was not
/// found. `documents` is the new folder's table of the step's documents, whose journal types begin with `book`.
int carryJournal(Carrying& carrying, QChar book, const Where<Hlaknif>& belongsWhere,
                 const std::function<bool(const Hlaknif&)>& belongs, const Lookup& lookup, const AnyTable& documents)
{
    if (const auto misses = copyJournal(carrying, book, belongsWhere, lookup, documents))
        return *misses;
    registerCashDocuments(carrying);
    Table<Hlaknif>& journal = carrying.fresh.hlaknif;
    QHash<QString, int> there;
    journal.where(Hlaknif::Obdobi >= carrying.firstPeriod && belongsWhere).forEach([&](const Hlaknif& line) {
        if (!carrying.held.contains(line.did))
            ++there[lineText(line)];
    });

    int misses = 0;
    std::vector<Hlaknif> carried;
    if (!carrying.oldLines)
        carrying.oldLines =
            oldRows<Hlaknif>(carrying, "HLAKNIF", Hlaknif::Obdobi, Hlaknif::Dtyp, carrying.journalTypes);
    for (Hlaknif line : *carrying.oldLines) {
        if (line.obdobi < carrying.firstPeriod || !belongs(line))
            continue;
        if (line.did.isEmpty())
            line.did = carrying.keys.find(line).value_or(QString());
        if (carrying.held.contains(line.did))
            continue;
        line.recno = 0;
        if (const auto alike = there.find(lineText(line)); alike != there.end() && *alike > 0) {
            --*alike;
            continue;
        }
        misses += line.did.isEmpty();
        carried.push_back(std::move(line));
    }
    journal.appendAll(carried);
    std::vector<RecordNumber> order;
    order.reserve(carried.size());
    for (const Hlaknif& line : carried)
        order.push_back(line.recno);
    journal.reorder(order);
    return misses;
}

/// The name of an old year's cash document or bank item by its book's letter and its ID, or by its place where it has
/// none.
QString oldPaymentName(QChar book, const QString& id, const QString& code, Period period, qint64 number)
{
    return id.trimmed().isEmpty()
               ? book + u'/' + code.trimmed() + u'/' + period.toString() + u'/' + QString::number(number)
               : book + u'|' + id.trimmed();
}

/// The old year's cash documents and bank items that the new journal holds lines of in the new year's periods, by
/// both their names.
QSet<QString> oldPaymentsWithLines(Books& fresh, Period first)
{
    QSet<QString> payments;
    if (!fresh.hlaknif.exists())
        return payments;
    const auto lines = Hlaknif::Obdobi >= first && Hlaknif::Dobdobi < first &&
                       (startsWith(Hlaknif::Dtyp, "P") || startsWith(Hlaknif::Dtyp, "B"));
    fresh.hlaknif.where(lines).forEach([&](const Hlaknif& line) {
        const QChar book = line.dtyp.front();
        if (!line.did.trimmed().isEmpty())
            payments.insert(oldPaymentName(book, line.did, {}, {}, 0));
        payments.insert(oldPaymentName(book, {}, line.ddruh, line.dobdobi, line.dintcis));
    });
    return payments;
}

/// The old year's payments whose lines the new journal holds before the steps write it.
void notePaymentLines(Carrying& carrying)
{
    if (!carrying.paymentLinesBefore)
        carrying.paymentLinesBefore = oldPaymentsWithLines(carrying.fresh, carrying.firstPeriod);
}

/// What the old pairing log took off each cash document, in crowns and in its currency: by the document's ID, or
/// by its period, desk and number where it has none.
class Paired {
public:
    explicit Paired(const std::vector<Plafa>& pairings)
    {
        const auto add = [](std::pair<Decimal, Decimal>& sums, const Plafa& pairing) {
            sums.first += pairing.zcaspl;
            sums.second += pairing.zcasplm;
        };
        for (const Plafa& pairing : pairings) {
            if (pairing.zplatba != "P")
                continue;
            add(byPlace_[placeOf(pairing.zobdpl, pairing.zoznpl, pairing.zcvupl)], pairing);
            if (!pairing.zidpl.isEmpty())
                add(byId_[pairing.zidpl], pairing);
        }
    }

    std::pair<Decimal, Decimal> of(const Pokladna& document) const
    {
        return of(document.id, document.obdpo, document.oznpo, document.cvupo);
    }
    std::pair<Decimal, Decimal> of(const QString& id, Period period, const QString& desk, qint64 number) const
    {
        return id.isEmpty() ? byPlace_.value(placeOf(period, desk, number)) : byId_.value(id);
    }
    bool isEmpty() const { return byPlace_.isEmpty(); }

private:
    static QString placeOf(Period period, const QString& desk, qint64 number)
    {
        return period.toString() + u'|' + desk + u'|' + QString::number(number);
    }

    QHash<QString, std::pair<Decimal, Decimal>> byId_, byPlace_;
};

} // namespace

bool isCarriedCashCopy(const Pokladna& there, const Pokladna& old)
{
    return isCarriedCopy(there, old);
}

QStringList cashTables()
{
    return {"POKLADNA", "HLAKNIF", "PLAFA"};
}

QStringList bankTables()
{
    return {"PLATBY", "HLAKNIF"};
}

QStringList invoiceTables()
{
    return {"FAKTURY", "HLAKNIF", "PLAFA",    "FAKTURYR", "DOKLFR", "PDP_FR", "FAKTURYD",
            "DOKLFD",  "PDP_FD",  "FAKTURYN", "DOKLFN",   "PDP_FN", "OPISY"};
}

QStringList documentWarnings(Books& old, Period firstPeriod, bool cash, bool invoices)
{
    QStringList warnings;
    if (cash && old.pokladna.exists() && old.pokladna.where(!Pokladna::Zrupo && !Pokladna::Stapo).exists())
        warnings << "V pokladně jsou nazaúčtované platby a neproběhla uzáverka !";
    if (invoices && old.faktury.exists() && old.faktury.where(!Faktury::Zucfa && Faktury::Obdfa < firstPeriod).exists())
        warnings << "Ve fakturách jsou nezaúčtované faktury !";
    return warnings;
}

namespace {

/// A universal document that a pairing used is opened again by what it took.
void reopen(Pokladna& document, const std::pair<Decimal, Decimal>& taken)
{
    const auto& [crowns, currency] = taken;
    if (crowns.isZero() && currency.isZero())
        return;
    const int sign = document.caspop.isZero() ? -1 : 1;
    document.zbypo += crowns.abs() * sign;
    // A crown document owes in its currency what it owes in crowns: the pairing log keeps no currency of its pairings.
    document.zbypom = document.cizmpo ? document.zbypom + currency.abs() * sign : document.zbypo;
    document.zrupo = false;
}

/// The old journal lines that the step "Pokladna" carries: those that paired a payment of the new year with an invoice
/// stay behind, as the payment is paired anew. A document of the old year stays there, so its lines of the new year's
/// periods, its pairings too, come over as they are.
Where<Hlaknif> cashLine(Period first)
{
    return startsWith(Hlaknif::Dtyp, "P") && (!startsWith(Hlaknif::Styp, "F") || Hlaknif::Dobdobi < first);
}

bool isCashLine(const Hlaknif& line, Period first)
{
    return line.dtyp.startsWith(u'P') && (!line.styp.startsWith(u'F') || line.dobdobi < first);
}

/// The ID of a cash line's document, over the old line as `source` and the cash documents as `documents`, found as
/// documentKey() finds it: by desk, period and number through their index, and by the type of its amount.
const std::string cashDocumentId =
    "(SELECT documents.ID FROM documents WHERE documents.OZNPO = rtrim(source.DDRUH) AND "
    "documents.OBDPO = source.DOBDOBI AND documents.CVUPO = source.DINTCIS AND "
    "iif(documents.CASPOP = 0, 'PV', 'PP') = substr(source.DTYP, 1, 2) ORDER BY documents.recno LIMIT 1)";

} // namespace

void seekClosedCash(Carrying& carrying)
{
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, "POKLADNA", Access::ReadOnly);
    if (old.exists() && old.hasField(Pokladna::Stapo.field().name))
        carrying.closedCash =
            old.hasRowsAside({.condition = (Pokladna::Obdpo >= carrying.firstPeriod && Pokladna::Stapo).condition});
}

void seekCashLineIds(Carrying& carrying)
{
    Books& fresh = carrying.fresh;
    const Period first = carrying.firstPeriod;
    const auto lines = copiedTable(carrying, "HLAKNIF", fresh.hlaknif, Hlaknif::Obdobi.field().name);
    const auto documents = copiedTable(carrying, "POKLADNA", fresh.pokladna, Pokladna::Obdpo.field().name);
    if (!lines || !documents || carrying.oldLines || !carrying.held.empty() ||
        fresh.pokladna.where(Pokladna::Obdpo >= first).exists() || fresh.hlaknif.where(Hlaknif::Did == "").exists())
        return;
    // Only the documents of the new year's periods are copied, and so only lines of those find theirs.
    carrying.cashLineIds = lines->textsAside(
        {.condition = (Hlaknif::Obdobi >= first && cashLine(first) && Hlaknif::Dobdobi >= first).condition},
        {.sql = "iif(DID = '', " + cashDocumentId + ", NULL)",
         .with = {{"documents", *documents, {}}},
         .soughtBy = (Hlaknif::Obdobi >= first).condition});
}

namespace {

/// The carry of the cash documents into a new folder that holds none of the new year: they are copied within the
/// database, the invoice payments opened again on the way, and then given what only this program knows. Gives false
/// where it cannot serve. `asTheyWere` tells whether each copy kept the ID and texts of its old document.
bool copyCashDocuments(Carrying& carrying, const Paired& paired, bool& asTheyWere)
{
    Table<Pokladna>& table = carrying.fresh.pokladna;
    const auto old = copiedTable(carrying, "POKLADNA", table, Pokladna::Obdpo.field().name);
    // A document that an earlier run carried, and that is here no more, is known only one by one.
    if (!old || table.where(Pokladna::Obdpo >= carrying.firstPeriod).exists() || !carriedBefore(carrying, u'P').empty())
        return false;
    table.zap();
    asTheyWere = true;
    table.appendCopies(*old, {.condition = (Pokladna::Obdpo >= carrying.firstPeriod).condition},
                       {.computed = {{"ZBYPO", "iif(TYPPO = 'F', CASPOP - CASPOV, ZBYPO)"},
                                     {"ZBYPOM", "iif(TYPPO = 'F', CASPOPM - CASPOVM, ZBYPOM)"},
                                     {"ZRUPO", "iif(TYPPO = 'F', 0, ZRUPO)"}},
                        .misfit = [&](const AnyTable::Misfit& misfit) { refuseMisfit(old->name(), misfit); },
                        .cut = [&] { asTheyWere = false; }});
    // Only a document without an ID or one that a pairing used is read whole; without pairings only those that
    // lack an ID are looked at.
    std::vector<RecordNumber> touched;
    Sql("SELECT recno, ID, OBDPO, OZNPO, CVUPO, TYPPO FROM documents ORDER BY recno")
        .with("documents", paired.isEmpty() ? table.where(Pokladna::Id == "") : table.all())
        .forEach([&](const SqlRow& row) {
            const QString id = row.get(1, Pokladna::Id);
            if (id.isEmpty()) {
                touched.push_back(row.integer(0));
                asTheyWere = false;
            } else if (row.get(5, Pokladna::Typpo) != "F") {
                const auto [crowns, currency] = paired.of(id, row.get(2, Pokladna::Obdpo), row.get(3, Pokladna::Oznpo),
                                                          row.get(4, Pokladna::Cvupo));
                if (!crowns.isZero() || !currency.isZero())
                    touched.push_back(row.integer(0));
            }
        });
    CarriedIds carriedIds;
    for (const RecordNumber recno : touched)
        table.edit(recno, [&](Pokladna& document) {
            // Found while a document without an ID is still known by its place alone.
            const auto taken = paired.of(document);
            if (document.id.isEmpty())
                document.id = carriedIds.of(u'P', document);
            if (document.typpo != "F")
                reopen(document, taken);
        });
    // Every copy has an ID now, which tells it at the next run, and its fingerprint beside it, which tells it once
    // the old year's repair of IDs gave the old document another; the record holds no cash documents yet. They are
    // many where the year is large, and so are recorded within the database where the layouts allow.
    if (carrying.fresh.prevedene.canCopyFrom(table)) {
        carrying.fresh.prevedene.appendCopies(
            table, {}, {.computed = {{"DRUH", "'P'"}, {"KLIC", cashFingerprintSql(table.fields())}}});
        carrying.keptNow.insert(u'P');
    } else {
        std::vector<Prevedene> carried;
        for (const Pokladna& document : table.rows())
            carried.push_back({.druh = "P", .id = document.id, .klic = fingerprintOf(document)});
        keepCarried(carrying, u'P', carried);
    }
    carrying.cashKeysPending = true;
    return true;
}

/// Starts the search for the old invoice lines that carryInvoices() takes, so that it need not look again for none.
void seekInvoiceLines(Carrying& carrying)
{
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, "HLAKNIF", Access::ReadOnly);
    if (old.exists())
        carrying.invoiceLines =
            old.hasRowsAside({.condition = (Hlaknif::Obdobi >= carrying.firstPeriod && invoiceLine()).condition});
}

/// The old cash documents of the new year's periods that a closing moved to the interim account, and which of them come
/// back to their desk's own account, unposted, and leave their closing's lines behind.
///
/// A document that the carry opens again by a part that a pairing took before the closing holds that part on the
/// desk's own account, where nothing carried posts it, while its closing's lines hold the rest on the interim
/// account: no one account could take its remainder. So a document whose carried lines do not hold all of its
/// remainder on the interim account comes back to its desk's own account; where those lines are its closing's alone,
/// they stay behind with it.
class BackFromInterim {
public:
    BackFromInterim(Carrying& carrying, const Paired& paired)
    {
        const Period first = carrying.firstPeriod;
        const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, "POKLADNA", Access::ReadOnly);
        if (!old.exists() || !old.hasField(Pokladna::Stapo.field().name) || !carrying.fresh.pokl.exists() ||
            surelyNone(carrying.closedCash))
            return;
        std::vector<Pokladna> closed = Table<Pokladna>(old).where(Pokladna::Obdpo >= first && Pokladna::Stapo).rows();
        if (closed.empty())
            return;
        std::map<QString, int> ownAccounts;
        for (const Pokl& desk : carrying.fresh.pokl.rows())
            ownAccounts.emplace(desk.drupo.trimmed(), desk.uctpo);
        if (!carrying.oldLines)
            carrying.oldLines =
                oldRows<Hlaknif>(carrying, "HLAKNIF", Hlaknif::Obdobi, Hlaknif::Dtyp, carrying.journalTypes);
        // The lines of the new year's periods, found by the ID of their document, or by its key where they have none.
        std::map<QString, std::vector<const Hlaknif*>> byId, byKey;
        for (const Hlaknif& line : *carrying.oldLines)
            if (line.obdobi >= first && isCashLine(line, first))
                (line.did.isEmpty() ? byKey[documentKey(line)] : byId[line.did]).push_back(&line);
        const auto linesOf = [&](const std::map<QString, std::vector<const Hlaknif*>>& lines, const QString& key) {
            const auto found = lines.find(key);
            return found == lines.end() ? std::span<const Hlaknif* const>() : std::span(found->second);
        };
        for (const Pokladna& document : closed) {
            const auto own = ownAccounts.find(document.oznpo.trimmed());
            if (own == ownAccounts.end())
                continue;
            Pokladna carried = document;
            if (carried.typpo == "F")
                carried.zbypo = carried.caspop - carried.caspov;
            else
                reopen(carried, paired.of(carried));
            const QString key = documentKey(document);
            Decimal held, moved;
            std::vector<RecordNumber> closing;
            const auto count = [&](const Hlaknif& line) {
                const bool interim = line.ucet == document.anupo;
                if (interim)
                    held += line.dal - line.md;
                if (line.styp.trimmed().isEmpty() && line.obdobi == document.obdpo &&
                    (interim || line.ucet == own->second)) {
                    closing.push_back(line.recno);
                    if (interim)
                        moved += line.dal - line.md;
                }
            };
            for (const Hlaknif* line : linesOf(byKey, key))
                count(*line);
            if (!document.id.isEmpty())
                for (const Hlaknif* line : linesOf(byId, document.id))
                    count(*line);
            if (held == carried.zbypo)
                continue;
            back_.emplace(key, own->second);
            if (!held.isZero() && held == moved)
                left_.insert(closing.begin(), closing.end());
        }
    }

    /// Puts a carried document that comes back on its desk's own account, as it stood before the closing.
    void bringBack(Pokladna& document, const QString& key) const
    {
        if (const auto own = back_.find(key); document.stapo && own != back_.end()) {
            document.stapo = false;
            document.anupo = own->second;
        }
    }

    bool any() const { return !back_.empty(); }

    /// Whether the old journal line is one of a closing that stays behind.
    bool leaves(const Hlaknif& line) const { return left_.contains(line.recno); }

private:
    /// The own account of each document that comes back, by its key.
    std::map<QString, int> back_;
    std::set<RecordNumber> left_;
};

/// The decimals other than 2 with which the old table keeps both amounts of a cash document, as the new one kept them
/// where a first run copied it whole.
std::optional<int> storedDecimals(const Carrying& carrying)
{
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, "POKLADNA", Access::ReadOnly);
    if (!old.exists())
        return std::nullopt;
    const int receipt = indexOf(old.fields(), Pokladna::Caspop.field().name);
    const int expense = indexOf(old.fields(), Pokladna::Caspov.field().name);
    if (receipt < 0 || expense < 0)
        return std::nullopt;
    const int decimals = old.fields()[receipt].decimals;
    if (decimals == 2 || old.fields()[expense].decimals != decimals)
        return std::nullopt;
    return decimals;
}

/// A split document: its header and its lines in their order.
struct Split {
    const Pokladna* header = nullptr;
    std::vector<const Pokladna*> lines;
};

/// The split documents of the rows whose header names where it came from, by that source. One taken from a file into a
/// crown desk goes by its place in the desk, which the sender's file gave it: an older import named no source, so the
/// same document may name one in a folder and none in the other.
QHash<QString, std::vector<Split>> splitsBySource(const std::vector<Pokladna>& rows)
{
    std::map<QString, Split> byHeader;
    for (const Pokladna& row : rows) {
        if (row.hlav && !row.id.isEmpty())
            byHeader[row.id].header = &row;
        else if (!row.idh.isEmpty())
            byHeader[row.idh].lines.push_back(&row);
    }
    QHash<QString, std::vector<Split>> bySource;
    for (auto& [id, split] : byHeader) {
        if (!split.header)
            continue;
        const QString source =
            isTakenFromFile(*split.header) ? u'\x1f' + documentKey(*split.header) : split.header->tip.trimmed();
        if (source.isEmpty())
            continue;
        std::ranges::stable_sort(split.lines, {}, &Pokladna::dpor);
        bySource[source].push_back(std::move(split));
    }
    return bySource;
}

/// Whether the rows are alike one by one, each with an ID to be held by.
bool isSameSplit(const Split& there, const Split& old)
{
    if (!isAlike(*there.header, *old.header) || there.lines.size() != old.lines.size())
        return false;
    for (std::size_t line = 0; line < old.lines.size(); ++line)
        if (!isAlike(*there.lines[line], *old.lines[line]) || there.lines[line]->id.isEmpty() ||
            old.lines[line]->id.isEmpty())
            return false;
    return true;
}

/// A split document that both folders took from one file is held whole: where its header and each of its lines are,
/// one by one, rows of the same source in the new folder, and neither folder holds another split document of that
/// source, its old rows take the IDs of the new folder's, and their journal lines stay behind.
void holdSplitDocuments(Carrying& carrying, std::vector<Pokladna>& old, const std::vector<Pokladna>& own)
{
    const QHash<QString, std::vector<Split>> there = splitsBySource(own);
    if (there.isEmpty())
        return;
    const QHash<QString, std::vector<Split>> carried = splitsBySource(old);
    std::map<QString, QString> ownIds;
    for (const auto& [source, splits] : carried.asKeyValueRange()) {
        const auto found = there.find(source);
        if (splits.size() != 1 || found == there.end() || found->size() != 1 ||
            !isSameSplit(found->front(), splits.front()))
            continue;
        const Split& held = found->front();
        const Split& taken = splits.front();
        ownIds.emplace(taken.header->id, held.header->id);
        for (std::size_t line = 0; line < taken.lines.size(); ++line)
            ownIds.emplace(taken.lines[line]->id, held.lines[line]->id);
    }
    for (Pokladna& row : old) {
        if (const auto id = ownIds.find(row.id); id != ownIds.end() && id->second != row.id) {
            carrying.held.insert(row.id);
            carrying.heldUnderOwnIds.insert(id->second, row.id);
            row.id = id->second;
        }
        if (const auto header = ownIds.find(row.idh); header != ownIds.end())
            row.idh = header->second;
    }
}

} // namespace

int carryCash(Carrying& carrying)
{
    notePaymentLines(carrying);
    carrying.reopenedPayments += u'P';
    Books& fresh = carrying.fresh;
    const Period first = carrying.firstPeriod;
    const Paired paired(oldRows<Plafa>(carrying, "PLAFA"));
    const BackFromInterim backFromInterim(carrying, paired);
    bool asTheyWere = false;
    const bool copied = copyCashDocuments(carrying, paired, asTheyWere);
    if (copied && backFromInterim.any())
        fresh.pokladna.where(Pokladna::Stapo).edit([&](Pokladna& document) {
            backFromInterim.bringBack(document, documentKey(document));
        });
    if (!copied) {
        std::vector<Pokladna> old = oldRows<Pokladna>(carrying, "POKLADNA", Pokladna::Obdpo);
        std::erase_if(old, [&](const Pokladna& document) { return document.obdpo < first; });
        const std::vector<Pokladna> own = fresh.pokladna.where(Pokladna::Obdpo >= first).rows();
        holdSplitDocuments(carrying, old, own);
        carrying.cashAmountDecimals = storedDecimals(carrying);
        const CarriedBefore& carriedEarlier = carriedBefore(carrying, u'P');
        noteIdsKept(carrying, old, carriedEarlier);
        GivenIds givenIds = givenIdsOf(old, carriedEarlier.ids);
        givenIds.before = earlierIdsOf(old, givenIds.now);
        placeDocuments<Pokladna>(carrying, fresh.pokladna, old, own, givenIds, [&](Pokladna& document) {
            // Found while a document without an ID is still known by its place alone.
            const auto taken = paired.of(document);
            backFromInterim.bringBack(document, documentKey(document));
            if (document.id.isEmpty())
                document.id = newId(u'P');
            if (document.typpo == "F") {
                document.zbypo = document.caspop - document.caspov;
                document.zbypom = document.caspopm - document.caspovm;
                document.zrupo = false;
                requireFits(document, Pokladna::Zbypo, document.zbypo);
                requireFits(document, Pokladna::Zbypom, document.zbypom);
                return;
            }
            reopen(document, taken);
        });
        tell(carrying,
             "Doklady pokladny, které jsou v obou letech stejné, byly převedeny oba. Jde-li o tentýž doklad, jeden "
             "z nich zrušte:",
             carrying.keptBoth[u'P']);
    }
    // The invoice lines are sought while the cash lines are carried.
    if (carrying.journalTypes.contains("F"))
        seekInvoiceLines(carrying);
    // Where the copies are the old documents as they were, the IDs found among those serve; should they not have been
    // found, the copies are asked. Where the new folder kept documents of its own, the keys find a line's document,
    // which hold only the carried ones.
    // A search that failed leaves it to the copies, which tell the same.
    const auto foundIds = [](auto& found) -> std::shared_ptr<const AnyTable::TextsByRecord> {
        try {
            return std::make_shared<const AnyTable::TextsByRecord>(found.get());
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    std::shared_ptr<const AnyTable::TextsByRecord> ids;
    if (auto found = std::exchange(carrying.cashLineIds, std::nullopt); found && copied && asTheyWere)
        ids = foundIds(*found);
    const Lookup lookup{.id = cashDocumentId, .documents = fresh.pokladna, .ids = ids};
    return carryJournal(
        carrying, u'P', cashLine(first),
        [&](const Hlaknif& line) { return isCashLine(line, first) && !backFromInterim.leaves(line); },
        copied ? lookup : Lookup{}, fresh.pokladna);
}

void seekBankLines(Carrying& carrying)
{
    const AnyTable old = carrying.fresh.station.store.table({carrying.oldFolder}, "HLAKNIF", Access::ReadOnly);
    if (old.exists())
        carrying.bankLines = old.hasRowsAside(
            {.condition = (Hlaknif::Obdobi >= carrying.firstPeriod && bankLine(carrying.firstPeriod)).condition});
}

void carryBankItems(Carrying& carrying)
{
    notePaymentLines(carrying);
    carrying.reopenedPayments += u'B';
    Books& fresh = carrying.fresh;
    const Period first = carrying.firstPeriod;
    std::vector<Platby> old = oldRows<Platby>(carrying, "PLATBY", Platby::Obdpl);
    std::erase_if(old, [&](const Platby& item) { return item.obdpl < first; });
    noteIdsKept(carrying, old, carriedBefore(carrying, u'B'));
    // The lines of a closing that moved an item to the interim account stay behind with the rest, so the item comes
    // back to its bank account's own.
    std::map<QString, int> ownAccounts;
    if (fresh.uctyb.exists())
        for (const Uctyb& account : fresh.uctyb.rows())
            ownAccounts.emplace(account.druuc, account.uctuc);
    placeDocuments<Platby>(
        carrying, fresh.platby, old, fresh.platby.where(Platby::Obdpl >= first).rows(), {}, [&](Platby& item) {
            if (item.id.isEmpty())
                item.id = newId(u'B');
            item.zbypl = item.caspl;
            item.zbyplm = item.casplm;
            item.zrupl = false;
            if (const auto own = ownAccounts.find(item.banpl); item.stapl && own != ownAccounts.end()) {
                item.stapl = false;
                item.anupl = own->second;
            }
        });
    // Their journal lines stay behind: the items are posted anew.
    if (!surelyNone(carrying.bankLines))
        carryJournal(
            carrying, u'B', bankLine(first),
            [&](const Hlaknif& line) { return line.dtyp.startsWith(u'B') && line.dobdobi < first; }, {}, fresh.platby);
}

namespace {

bool stillRelevant(const Faktury& invoice, Period first)
{
    return (!invoice.zrufa && !invoice.zbyfa.isZero()) || invoice.obdfa >= first ||
           (invoice.ddpriz >= 1 && invoice.ddobdfa >= first) ||
           (invoice.smefa == "O" && invoice.casfa < Decimal() && invoice.dobropis == 1);
}

/// Whether the row of the pairing log is a write-off, revaluation or return to the saldo, or an offset: those settle
/// an invoice by saldo lines alone, which no step carries, and the row names no payment.
bool bySaldoLines(const Plafa& pairing)
{
    return pairing.zplatba == "U" || pairing.zplatba == "Z";
}

/// What the old pairing log's cash and bank payments of the new year's periods took off each invoice. Those payments
/// come over open, to be paired anew, and their pairings and journal lines stay behind, so an invoice of the old year
/// owes again what they took. So it does what the old folder's write-offs, revaluations, returns to the saldo and
/// offsets of those periods changed: their lines stay behind, and the new year does them again.
TakenFromInvoices takenByNewYear(const std::vector<Plafa>& pairings, Period first, const QString& reopened)
{
    return TakenFromInvoices(pairings, [&](const Plafa& pairing) {
        if (bySaldoLines(pairing))
            return pairing.zobd >= first;
        return !pairing.zplatba.isEmpty() && reopened.contains(pairing.zplatba.front()) && pairing.zobdpl >= first;
    });
}

/// What the old pairing log's cash and bank payments of the old year took off each invoice in the new year's periods,
/// for the books whose steps run: those payments stay in the old year, and their lines of the new year's periods come
/// over with those steps.
TakenFromInvoices takenByOldYear(const std::vector<Plafa>& pairings, Period first, const QString& carriedBooks)
{
    return TakenFromInvoices(pairings, [&](const Plafa& pairing) {
        return !pairing.zplatba.isEmpty() && carriedBooks.contains(pairing.zplatba.front()) && pairing.zobdpl < first &&
               (pairing.zobd >= first || pairing.zobdfa >= first);
    });
}

/// The invoice owes no more what `taken` counts of the old year's payments, whose lines settle it in the new year.
void lowerBy(Faktury& invoice, const CrownsAndCurrency& took)
{
    if (took.crowns.isZero() && took.currency.isZero())
        return;
    invoice.zbyfa -= took.crowns;
    invoice.zbyfam = invoice.cizmfa ? invoice.zbyfam - took.currency : invoice.zbyfa;
    invoice.zrufa = invoice.zbyfa.isZero() && (!invoice.cizmfa || invoice.zbyfam.isZero());
    for (const auto& column : {Faktury::Zbyfa, Faktury::Zbyfam})
        if (!column.field().fits(invoice.*column.member))
            refuseMisfit("FAKTURY", {.recno = invoice.recno, .field = column.field().name});
}

void lowerBy(Faktury& invoice, const TakenFromInvoices& taken)
{
    lowerBy(invoice, taken.of(invoice));
}

/// An old invoice that an earlier run carried owes no more what the lines that this run brings settle, where it does
/// not count them already: a run without their payments' step took the old folder's remainder, which those payments
/// had lowered, as the year's opening, and so opened the year lower by what they took then than `opening` does.
void lowerHeld(Faktury& invoice, const TakenFromInvoices& brought, const Faktury& opening)
{
    CrownsAndCurrency took = brought.of(invoice);
    const Decimal counted = opening.zbyfar - invoice.zbyfar;
    const Decimal currencyCounted = opening.zbyfarm - invoice.zbyfarm;
    const auto within = [](const Decimal& part, const Decimal& whole) {
        return part * whole >= Decimal() && part.abs() <= whole.abs();
    };
    if ((!counted.isZero() || !currencyCounted.isZero()) && within(counted, took.crowns) &&
        (!invoice.cizmfa || within(currencyCounted, took.currency))) {
        took.crowns -= counted;
        took.currency -= currencyCounted;
        invoice.zbyfar = opening.zbyfar;
        invoice.zbyfarm = opening.zbyfarm;
    }
    lowerBy(invoice, took);
}

/// An invoice of the new year opens again for its whole amount, less what the old year's payments took off it.
void reopenWhole(Faktury& invoice, const TakenFromInvoices& taken)
{
    invoice.zbyfa = invoice.casfa;
    invoice.zbyfam = invoice.casmfa;
    invoice.zrufa = false;
    lowerBy(invoice, taken);
}

/// An invoice of the old year owes again what the new year's payments took off it, and opens the year with what it
/// owed at the old year's end: what the old year's payments took in the new year's periods comes over as their lines.
void giveBack(Faktury& invoice, const TakenFromInvoices& taken, const TakenFromInvoices& keptTaken)
{
    invoice = taken.atYearEnd(invoice);
    invoice.zbyfar = invoice.zbyfa;
    invoice.zbyfarm = invoice.zbyfam;
    if (keptTaken.tookFrom(invoice)) {
        const Faktury atYearEnd = keptTaken.atYearEnd(invoice);
        invoice.zbyfar = atYearEnd.zbyfa;
        invoice.zbyfarm = atYearEnd.zbyfam;
    }
    for (const auto& column : {Faktury::Zbyfa, Faktury::Zbyfam, Faktury::Zbyfar, Faktury::Zbyfarm})
        if (!column.field().fits(invoice.*column.member))
            refuseMisfit("FAKTURY", {.recno = invoice.recno, .field = column.field().name});
}

/// What tells a buffered invoice of that side in the register once it is stored: its type, symbol, partner, amounts and
/// dates of receipt and due. Its number and period may have been given or moved as it was stored, and its date of the
/// taxable supply taken from that of receipt. Without a symbol nothing tells it from another invoice of the partner
/// and day: none then.
template <class Invoice>
QString storedSign(const Invoice& invoice, const QString& side, bool withoutSymbol = false)
{
    if ((invoice.cisfa == 0) != withoutSymbol)
        return {};
    return QStringList{side.trimmed(),
                       invoice.drufa.trimmed(),
                       QString::number(invoice.cisfa),
                       QString::number(invoice.cfmfa),
                       QString::number(invoice.icofa),
                       invoice.casfa.toString(2),
                       invoice.casmfa.toString(2),
                       invoice.prifa.toString(Qt::ISODate),
                       invoice.datfa.toString(Qt::ISODate)}
        .join(u'|');
}

QString likeness(const Faktury& invoice)
{
    return storedSign(invoice, invoice.smefa);
}

/// The old register's invoices by what tells them once stored, each standing for one buffered invoice at most.
QHash<QString, int> storedSigns(const std::vector<Faktury>& register_)
{
    QHash<QString, int> signs;
    for (const Faktury& invoice : register_)
        if (const QString sign = storedSign(invoice, invoice.smefa); !sign.isEmpty())
            ++signs[sign];
    return signs;
}

/// How the box after the run names a waiting invoice.
QString namedWaiting(const Fakturyr& invoice)
{
    return invoice.drufa.trimmed() + ", VS " + QString::number(invoice.cisfa) + ", firma " +
           QString::number(invoice.cfmfa) + ", " + invoice.casfa.toString(2);
}

/// Takes out of the new folder's buffer the invoices of these link codes, with their lines and supplies.
void dropBuffered(Store& store, const QString& folder, AnyTable& invoices, const QString& lines,
                  const QString& supplies, const std::set<QString>& codes)
{
    if (codes.empty())
        return;
    Table<Fakturyr> buffer(invoices);
    for (const QString& code : codes)
        buffer.where(Fakturyr::Kodfa == code).remove();
    if (AnyTable table = store.table({folder}, lines); table.exists())
        for (const QString& code : codes)
            Table<Doklfr>(table).where(Doklfr::Koddo == code).remove();
    if (AnyTable table = store.table({folder}, supplies); table.exists())
        for (const QString& code : codes)
            Table<PdpZaz>(table).where(PdpZaz::Did == code).remove();
}

/// The invoices that wait unstored in the old folder's buffers, with their posting lines, beside those of the new
/// folder. One that an earlier run brought and that the new folder stored since has left its buffer for the register:
/// it comes over no more, lest it be stored twice. So does one that an earlier run brought and that the old folder
/// stored since: it has left the old buffer for the old register, `oldStored`, and the new buffer's copy goes, for the
/// invoice is in the books already. One corrected since in either buffer has a new link code there: the new folder's
/// row of its sign stands for it, and it comes over no more.
void carryBuffers(Carrying& carrying, QHash<QString, int> oldStored)
{
    Books& fresh = carrying.fresh;
    Store& store = fresh.station.store;
    // The new year's invoices of the register by what tells them, each standing for one buffered invoice at most.
    std::optional<QHash<QString, int>> stored;
    // The waiting invoices that the run takes out of the new buffer, and those it leaves in the old one, as their
    // registers hold them.
    QStringList dropped, storedHere, mayBeStored;
    // The same of the invoices without a symbol, which tell nothing for sure.
    std::optional<std::set<QString>> storedWithoutSymbol;
    for (const auto& [invoices, lines, supplies, side, book] :
         {std::tuple("FAKTURYR", "DOKLFR", "PDP_FR", "O", u'R'), std::tuple("FAKTURYD", "DOKLFD", "PDP_FD", "D", u'D'),
          std::tuple("FAKTURYN", "DOKLFN", "PDP_FN", "O", u'N')}) {
        AnyTable table = store.table({fresh.folder}, invoices);
        const std::vector<Fakturyr> oldBuffered = oldRows<Fakturyr>(carrying, invoices);
        // The waiting invoices that an earlier run brought or found, by their link codes.
        const CarriedBefore& broughtEarlier = carriedBefore(carrying, book);
        std::set<QString> deleted;
        std::set<QString> waitingThere;
        for (const Fakturyr& buffered : oldBuffered)
            waitingThere.insert(buffered.kodfa.trimmed());
        std::set<QString> there, leftOut, storedThere;
        // The new folder's rows that wait under a code the old buffer has not, as a row gets a new one whenever it is
        // corrected, in either folder: each stands for one old row of its sign.
        QHash<QString, int> waitingHere;
        for (const Fakturyr& row : Table<Fakturyr>(table).rows()) {
            const QString code = row.kodfa.trimmed();
            const QString sign = storedSign(row, side);
            if (!code.isEmpty() && !waitingThere.contains(code) && !sign.isEmpty()) {
                if (const auto found = oldStored.find(sign); found != oldStored.end() && *found > 0) {
                    --*found;
                    storedThere.insert(code);
                    dropped << namedWaiting(row);
                    continue;
                }
                ++waitingHere[sign];
            }
            there.insert(code);
        }
        dropBuffered(store, fresh.folder, table, lines, supplies, storedThere);
        for (const Fakturyr& buffered : oldBuffered) {
            const QString code = buffered.kodfa.trimmed();
            if (code.isEmpty() || there.contains(code))
                continue;
            // Brought before, and deleted here since: it stays deleted with its lines and supplies.
            const auto deletedHere = [&] {
                if (!broughtEarlier.contains({}, code))
                    return false;
                leftOut.insert(code);
                deleted.insert(code);
                return true;
            };
            const QString sign = storedSign(buffered, side);
            if (sign.isEmpty()) {
                if (deletedHere())
                    continue;
                // It comes over, but the user is told of a stored invoice that may be it.
                if (!storedWithoutSymbol) {
                    storedWithoutSymbol.emplace();
                    fresh.faktury.where(Faktury::Obdfa >= carrying.firstPeriod && Faktury::Cisfa == 0)
                        .forEach([&](const Faktury& invoice) {
                            storedWithoutSymbol->insert(storedSign(invoice, invoice.smefa, true));
                        });
                }
                if (storedWithoutSymbol->contains(storedSign(buffered, side, true)))
                    mayBeStored << namedWaiting(buffered);
                continue;
            }
            if (const auto found = waitingHere.find(sign); found != waitingHere.end() && *found > 0) {
                --*found;
                leftOut.insert(code);
                continue;
            }
            if (!stored) {
                stored.emplace();
                fresh.faktury.where(Faktury::Obdfa >= carrying.firstPeriod && Faktury::Cisfa != 0)
                    .forEach([&](const Faktury& invoice) { ++(*stored)[storedSign(invoice, invoice.smefa)]; });
            }
            if (const auto found = stored->find(sign); found != stored->end() && *found > 0) {
                --*found;
                leftOut.insert(code);
                storedHere << namedWaiting(buffered);
            } else {
                deletedHere();
            }
        }
        if (const AnyTable old = store.table({carrying.oldFolder}, invoices, Access::ReadOnly); old.exists())
            // Invoices typed in the new folder before the run stay beside the old ones.
            addMissingRows(old, table, u"KODFA", leftOut);
        // What the next run knows of as brought: not those that the registers or the new buffer's corrections stand
        // for, which it tells again.
        std::vector<Prevedene> brought;
        for (const Fakturyr& buffered : oldBuffered)
            if (const QString code = buffered.kodfa.trimmed();
                !code.isEmpty() && (!leftOut.contains(code) || deleted.contains(code)))
                brought.push_back({.druh = QString(book), .klic = code});
        keepCarried(carrying, book, brought);
        // An invoice that the buffer holds already keeps its own lines and supplies, as they were mended there. A
        // reverse-charge invoice waits with its supplies, which it takes into the register as it is stored.
        std::set<QString> held = std::move(leftOut);
        held.insert(there.begin(), there.end());
        for (const auto& [name, link] : {std::pair(lines, u"KODDO"), std::pair(supplies, u"DID")})
            if (const AnyTable old = store.table({carrying.oldFolder}, name, Access::ReadOnly); old.exists()) {
                AnyTable table = store.table({fresh.folder}, name);
                addMissingRows(old, table, link, held);
            }
    }
    tell(carrying,
         "Z rozpracovaných faktur nového roku byly vyřazeny faktury, které starý rok mezitím uložil do knihy faktur:",
         dropped);
    tell(carrying, "Rozpracované faktury starého roku, které kniha faktur nového roku již obsahuje, nebyly převedeny:",
         storedHere);
    tell(carrying,
         "Rozpracované faktury starého roku bez variabilního symbolu byly převedeny, ač kniha faktur nového roku "
         "obsahuje fakturu téže firmy, částky a data. Je-li to tatáž faktura, z rozpracovaných ji vyřaďte:",
         mayBeStored);
}

/// The copies of issued documents of the new year's periods, before the new folder's own. A copy without an ID is known
/// by its document's kind, number, date, total and customer: each folder numbers what it issues, so one of the same
/// number and day may be another's. One that an earlier run brought or found, and that the new folder holds no more,
/// was deleted there, and stays so.
void carryCopies(Carrying& carrying)
{
    if (!carrying.fresh.station.store.exists(carrying.oldFolder, "OPISY"))
        return;
    Table<Opisy>& copies = carrying.fresh.opisy;
    std::set<QString> ids, documents;
    const auto documentOf = [](const Opisy& copy) {
        return QStringList{copy.dru, QString::number(copy.cis), copy.dat.toString(Qt::ISODate),
                           copy.ocastka.toString(2), QString::number(copy.ocfm)}
            .join(u'|');
    };
    noteIdsKeptBefore(carrying, u'P', "POKLADNA", Pokladna::Id);
    noteIdsKeptBefore(carrying, u'B', "PLATBY", Platby::Id);
    const CarriedBefore& broughtEarlier = carriedBefore(carrying, u'O');
    std::vector<Opisy> oldCopies = oldRows<Opisy>(carrying, "OPISY");
    std::set<QString> oldIds;
    for (const Opisy& copy : oldCopies)
        oldIds.insert(copy.id);
    // Known to the next run by its ID and by a digest of its document, which may be longer than the key's field.
    const auto digestOf = [&](const Opisy& copy) {
        return QString::fromLatin1(
            QCryptographicHash::hash(documentOf(copy).toUtf8(), QCryptographicHash::Sha1).toBase64());
    };
    // A copy here under an ID that an earlier run brought and that no old copy has any more is one that the old year
    // gave another since: where that run kept no digest of it, its document tells it, once for each such copy. One that
    // the new year changed since is told by the kind and number that the old year gave it, where no copy here is left
    // that the document tells. The number tells it only after a repair of IDs, which gives every copy and document
    // another: while an old copy, or an old document of a book that this run carries, keeps an ID that the last run
    // brought, or the record knows the copy here by its digest, the old copy of that number was deleted, and one that
    // the old year issued under it since is another.
    const bool renamedAll = !carrying.idsKeptSinceLastRun && std::ranges::none_of(oldCopies, [&](const Opisy& copy) {
        return !copy.id.isEmpty() && broughtEarlier.ids.contains(copy.id);
    });
    const auto numberOf = [](const Opisy& copy) { return copy.dru.trimmed() + u'|' + QString::number(copy.cis); };
    std::vector<bool> taken;
    QHash<QString, std::vector<std::size_t>> byDocument, byNumber;
    for (const Opisy& copy : copies.rows()) {
        ids.insert(copy.id);
        documents.insert(documentOf(copy));
        if (!copy.id.isEmpty() && broughtEarlier.ids.contains(copy.id) && !oldIds.contains(copy.id)) {
            byDocument[documentOf(copy)].push_back(taken.size());
            if (renamedAll && !broughtEarlier.keys.contains(digestOf(copy)))
                byNumber[numberOf(copy)].push_back(taken.size());
            taken.push_back(false);
        }
    }
    const auto takeUnderFormerId = [&](const QHash<QString, std::vector<std::size_t>>& by, const QString& value) {
        for (const std::size_t copy : by.value(value))
            if (!taken[copy]) {
                taken[copy] = true;
                return true;
            }
        return false;
    };
    std::vector<Prevedene> brought;
    // The old copies that come over unless a copy here under a former ID stands for them.
    std::vector<std::pair<Opisy, bool>> coming;
    for (const Opisy& copy : oldCopies) {
        const bool newYear =
            copy.odatpl.isValid() && Period(copy.odatpl.year(), copy.odatpl.month()) >= carrying.firstPeriod;
        if (!newYear)
            continue;
        const QString digest = digestOf(copy);
        // One with an ID is known by its digest too: the old year's repair of IDs gives every copy another.
        brought.push_back({.druh = "O", .klic = digest});
        if (!copy.id.isEmpty())
            brought.push_back({.druh = "O", .id = copy.id});
        const bool there = copy.id.isEmpty() ? documents.contains(documentOf(copy)) : ids.contains(copy.id);
        // One that the old year gave an ID since was brought, or found, without it: its copy here, or its deletion,
        // stands for it.
        if (there || (!copy.id.isEmpty() && broughtEarlier.ids.contains(copy.id)) ||
            broughtEarlier.keys.contains(digest))
            continue;
        coming.emplace_back(copy, !copy.id.isEmpty() && takeUnderFormerId(byDocument, documentOf(copy)));
    }
    std::vector<RecordNumber> carried;
    for (auto& [copy, held] : coming) {
        if (held || (!copy.id.isEmpty() && takeUnderFormerId(byNumber, numberOf(copy))))
            continue;
        copy.recno = 0;
        carried.push_back(copies.append(copy).recno);
    }
    copies.reorder(carried);
    keepCarried(carrying, u'O', brought);
}

} // namespace

int carryInvoices(Carrying& carrying)
{
    Books& fresh = carrying.fresh;
    const Period first = carrying.firstPeriod;
    std::vector<Faktury> old = oldRows<Faktury>(carrying, "FAKTURY");
    const QHash<QString, int> oldStored = storedSigns(old);
    // Counted among all the old invoices, as those that come over change from one run to the next.
    GivenIds givenIds = givenIdsOf(old, carriedBefore(carrying, u'F').ids);
    // An invoice that the last run carried and that stays in the old year keeps its ID there until a repair of IDs.
    noteIdsKept(carrying, old, carriedBefore(carrying, u'F'));
    const std::vector<Plafa> inNewYear = oldRows<Plafa>(carrying, "PLAFA", Plafa::Zobd);
    std::vector<Plafa> newYears = oldRows<Plafa>(carrying, "PLAFA", Plafa::Zobdpl);
    std::erase_if(newYears, bySaldoLines);
    std::ranges::copy_if(inNewYear, std::back_inserter(newYears), bySaldoLines);
    const TakenFromInvoices taken = takenByNewYear(newYears, first, carrying.reopenedPayments);
    const TakenFromInvoices keptTaken = takenByOldYear(inNewYear, first, carrying.reopenedPayments);
    // The lines that this run brought of the old year's payments, which an invoice held from an earlier run lacked:
    // sought in the new journal only where a pairing of the new year's periods may be one of theirs.
    QSet<QString> brought;
    if (carrying.paymentLinesBefore && !inNewYear.empty())
        brought = oldPaymentsWithLines(fresh, first) - *carrying.paymentLinesBefore;
    std::vector<Plafa> broughtPairings;
    for (const Plafa& pairing : inNewYear) {
        if (pairing.zplatba.isEmpty())
            continue;
        const QChar book = pairing.zplatba.front();
        const QString byId = oldPaymentName(book, pairing.zidpl, {}, {}, 0);
        const QString byPlace = oldPaymentName(book, {}, pairing.zoznpl, pairing.zobdpl, pairing.zcvupl);
        if (brought.contains(byPlace) || (!pairing.zidpl.trimmed().isEmpty() && brought.contains(byId)))
            broughtPairings.push_back(pairing);
    }
    const TakenFromInvoices broughtTaken = takenByOldYear(broughtPairings, first, carrying.reopenedPayments);
    // An invoice that was open at the old year's end comes over, also one that a payment settled in January.
    std::erase_if(old, [&](const Faktury& invoice) {
        return !stillRelevant(invoice, first) &&
               !(invoice.obdfa < first && (taken.tookFrom(invoice) || keptTaken.tookFrom(invoice)));
    });
    givenIds.before = earlierIdsOf(old, givenIds.now);
    // Only invoices that come from the old folder are opened again: the new folder's own keep their pairings.
    placeDocuments<Faktury>(
        carrying, fresh.faktury, old, fresh.faktury.where(Faktury::Obdfa >= first).rows(), givenIds,
        [&](Faktury& invoice) {
            if (invoice.obdfa >= first) {
                reopenWhole(invoice, keptTaken);
            } else {
                giveBack(invoice, taken, keptTaken);
                invoice.zucfa = true;
            }
            // The offsets not yet posted stay in the old year, which posts or deletes them: here a mark would name an
            // offset that nobody can open, and keep the invoice out of every new one.
            invoice.zapocet = 0;
            invoice.z_castka = Decimal();
            giveId(invoice);
        },
        // One that an earlier run carried owes no more what the lines that this run brings settle.
        [&](Faktury& invoice, const Faktury& oldInvoice) {
            if (invoice.obdfa >= first) {
                lowerBy(invoice, broughtTaken);
                return;
            }
            Faktury opening = oldInvoice;
            giveBack(opening, taken, keptTaken);
            lowerHeld(invoice, broughtTaken, opening);
        });
    const int misses = surelyNone(carrying.invoiceLines)
                           ? 0
                           : carryJournal(
                                 carrying, u'F', invoiceLine(),
                                 [](const Hlaknif& line) { return line.dtyp.startsWith(u'F'); }, {}, fresh.faktury);

    tell(carrying,
         "Faktury uložené v obou letech jsou v knize faktur dvakrát. Jednu z nich zrušte:", carrying.keptBoth[u'F']);
    carryBuffers(carrying, oldStored);
    carryCopies(carrying);
    return misses;
}

} // namespace obrix::novyr

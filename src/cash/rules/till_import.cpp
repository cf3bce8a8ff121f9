/*
 * Takes the daily closings of an outside till system from its DBF tables and stores them as
 * receipts on one cash desk, with their postings. readTillData() loads the tables into a TillData,
 * closingsToTake() picks the closings still to be taken, storeTakings() stores and posts them in
 * one transaction, and markTakenClosings() then sets their EXPORT flag in the source table. That
 * flag and the stored receipts are written separately, so what counts as taken is also read back
 * from the `TIP` of the receipts. Marking has to follow storing, as it marks what it finds stored.
 */
#include "cash/rules/till_import.h"

#include "cash/rules/row_writer.h"
#include "framework/data/drives.h"
#include "framework/values/errors.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/other_year.h"
#include "posting/rules/periods.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace obrix::cash {

namespace {

using posting::Side;
using Type = FieldType;

// Begins the `TIP` of a receipt made here, and takenSources() finds the receipts by it. With
// another prefix the receipts already stored would no longer be recognised. The trailing blank
// belongs to it and counts in the key width in closingsIn().
constexpr auto taken = "Vendix ";
// A key column may hold text or numbers; keyIn() turns either into text, and the tables are joined
// on that text.
constexpr std::initializer_list<Type> keyTypes = {Type::Text, Type::Number};

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

QString keyIn(const ForeignTable&, const formats::DbfRecord& record, int column)
{
    return keyOf(record.values[column]);
}

int accountIn(const ForeignTable& file, const formats::DbfRecord& record, int column)
{
    return file.whole<int>(record, column, Pokladna::Anupo.field());
}

int centreIn(const ForeignTable& file, const formats::DbfRecord& record, int column)
{
    return file.whole<int>(record, column, Pokladna::Strpo.field());
}

QString originOf(const ForeignTable& file, const formats::DbfRecord& record)
{
    return "Soubor " + file.path + ", věta " + QString::number(record.recno);
}

struct Till {
    Value number;
    QString name;
};

// When two records have the same key, the first one counts, as try_emplace() leaves an existing
// entry alone. The number serves to order the closings, and the name goes to the receipt.
std::map<QString, Till> tillsIn(const ForeignTable& file)
{
    const int key = file.column(u"ID", keyTypes);
    const int number = file.column(u"CISLO", keyTypes);
    const int name = file.column(u"POPIS", {Type::Text, Type::Memo});
    std::map<QString, Till> tills;
    for (const formats::DbfRecord& record : file.records)
        tills.try_emplace(keyIn(file, record, key),
                          Till{record.values[number], file.text(record, name, Pokladna::Naz2po.field())});
    return tills;
}

// A closing whose till is not in `tills` is left out without a refusal. One already exported is
// kept for the preview with its values as read, and its bases and VAT stay unfilled. One not yet
// exported must pass the checks below, and the first that fails refuses the whole reading.
std::vector<TillClosing> closingsIn(const ForeignTable& file, const std::map<QString, Till>& tills)
{
    const int key = file.column(u"ID_UZAV", keyTypes);
    const int till = file.column(u"ID_POKL", keyTypes);
    const int date = file.column(u"DATUM", {Type::Date});
    const int takings = file.column(u"TRZBA", {Type::Number});
    const int base0 = file.column(u"CASTKA_0", {Type::Number});
    const int base1 = file.column(u"CASTKA_1", {Type::Number});
    const int base2 = file.column(u"CASTKA_2", {Type::Number});
    const int vat1 = file.column(u"DAN_1", {Type::Number});
    const int vat2 = file.column(u"DAN_2", {Type::Number});
    const int exported = file.column(u"EXPORT", {Type::Logical});
    const Field& amounts = Pokladna::Caspop.field();
    // What `TIP` has left after the prefix. A key within this width fits there at least without
    // its date and takings, which is the short form that tipOf() falls back to.
    const int keyWidth = Pokladna::Tip.field().width - static_cast<int>(QString(taken).size());

    // The goods sold name their closing by its key alone: a closing to take must be the only one of its key, or it
    // would post the goods of the others too.
    std::map<QString, std::vector<RecordNumber>> ofKey;
    // Counts every record of the table, also those exported or of an unknown till: their goods
    // would be mixed in under the same key just as well.
    for (const formats::DbfRecord& record : file.records)
        ofKey[keyIn(file, record, key)].push_back(record.recno);
    std::vector<std::pair<Value, TillClosing>> found;
    for (const formats::DbfRecord& record : file.records) {
        const auto ofTill = tills.find(keyIn(file, record, till));
        if (ofTill == tills.end())
            continue;
        TillClosing closing{.recno = record.recno,
                            .key = keyIn(file, record, key),
                            .date = record.values[date].toDate(),
                            .takings = record.values[takings].toNumber(),
                            .exported = record.values[exported].toLogical(),
                            .tillName = ofTill->second.name};
        if (!closing.exported) {
            if (closing.key.isEmpty() || closing.key.size() > keyWidth)
                file.refuse(record, "pole ID_UZAV má nepřípustnou hodnotu.");
            for (const RecordNumber other : ofKey.at(closing.key))
                if (other != record.recno)
                    file.refuse(record, "pole ID_UZAV má stejnou hodnotu jako věta " + QString::number(other) + ".");
            if (!closing.date.isValid())
                file.refuse(record, "pole DATUM má nepřípustnou hodnotu.");
            // Replaces the raw takings read above and adds the other amounts, now read against the
            // receipt field that is to hold the takings.
            closing.takings = file.number(record, takings, amounts);
            closing.base0 = file.number(record, base0, amounts);
            closing.base1 = file.number(record, base1, amounts);
            closing.base2 = file.number(record, base2, amounts);
            closing.vat1 = file.number(record, vat1, amounts);
            closing.vat2 = file.number(record, vat2, amounts);
        }
        found.emplace_back(ofTill->second.number, closing);
    }
    // Orders by date and then by till number; the sort is stable, so closings equal in both keep
    // the order of the table. Receipts are stored in this order, which decides their numbers and
    // the running balance of the desk.
    std::ranges::stable_sort(found, [](const auto& a, const auto& b) {
        return std::tie(a.second.date, a.first) < std::tie(b.second.date, b.first);
    });
    std::vector<TillClosing> closings;
    closings.reserve(found.size());
    for (auto& [number, closing] : found)
        closings.push_back(std::move(closing));
    return closings;
}

// Fills the three maps that placeOf() goes through: sales by closing, goods by their key, groups
// by theirs. Goods and groups keep the first record of a key, while the sales of a closing are all
// collected.
void readGoods(TillData& data, const ForeignTable& sales, const ForeignTable& prices, const ForeignTable& groups)
{
    const int closing = sales.column(u"ID_UZAV", keyTypes);
    const int goods = sales.column(u"ID_ZBOZI", keyTypes);
    const int amount = sales.column(u"PRODEJ_BD", {Type::Number});
    const Field& amounts = Pokladna::Caspop.field();
    for (const formats::DbfRecord& record : sales.records) {
        // Only the goods of a closing that is taken must be postable; old closings stay as Vendix keeps them.
        const Decimal sold = record.values[amount].toNumber();
        // An amount fits when rounding to the field's decimals changes nothing and the field can
        // hold it. With two decimals, 12.50 passes and 12.345 does not. The fault is only noted
        // here; placeOf() refuses it once the sale is needed.
        const bool fits = sold.round(amounts.decimals) == sold && amounts.fits(Value(sold));
        data.sales[keyIn(sales, record, closing)].push_back(
            {.goods = keyIn(sales, record, goods),
             .amount = sold,
             .fault = fits ? QString()
                           : "Soubor " + sales.path + ", věta " + QString::number(record.recno) +
                                 ": pole PRODEJ_BD má nepřípustnou hodnotu."});
    }

    const int key = prices.column(u"ID", keyTypes);
    const int group = prices.column(u"ID_SKUP", keyTypes);
    const int account = prices.column(u"TRZ_UCT", {Type::Number});
    const int centre = prices.column(u"TRZ_STR", {Type::Number});
    const int rate = prices.column(u"SAZBA_DPH", {Type::Number});
    // The origin goes along with the account and the centre, so that a later refusal can name the
    // table and the record to correct.
    for (const formats::DbfRecord& record : prices.records)
        data.goods.try_emplace(keyIn(prices, record, key),
                               TillData::Goods{.group = keyIn(prices, record, group),
                                               .account = accountIn(prices, record, account),
                                               .centre = centreIn(prices, record, centre),
                                               .rate = record.values[rate].toNumber(),
                                               .origin = originOf(prices, record)});

    const int groupKey = groups.column(u"ID", keyTypes);
    const int groupAccount = groups.column(u"TRZ_UCT", {Type::Number});
    const int groupCentre = groups.column(u"TRZ_STR", {Type::Number});
    for (const formats::DbfRecord& record : groups.records)
        data.groups.try_emplace(keyIn(groups, record, groupKey),
                                TillData::Group{.account = accountIn(groups, record, groupAccount),
                                                .centre = centreIn(groups, record, groupCentre),
                                                .origin = originOf(groups, record)});
}

// Besides being shown on the receipt, this text is part of the mark by which a closing is
// recognised. A receipt with the short `TIP` is matched by its stored text, so new wording here
// would cut it off from its closing.
QString receiptText(const TillClosing& closing)
{
    return "Tržba pokladny " + closing.date.toString("dd.MM.yyyy");
}

/// What ties a stored receipt to the closing that it was made of. Each Vendix installation numbers its closings on
/// its own, so a key is told apart by the date and the takings as well.
QString takenMark(const QString& source, const QString& text, const Decimal& takings)
{
    // Both sides of a comparison must come out letter for letter the same: the text is trimmed
    // because one side comes from a stored field, and two fixed decimals make 1500 and 1500.00 one
    // mark. Tabs keep the three parts apart.
    return source + u'\t' + text.trimmed() + u'\t' + takings.toString(2);
}

QString takenMark(const TillClosing& closing)
{
    return takenMark(sourceOf(closing), receiptText(closing), closing.takings);
}

QString takingsText(const Decimal& takings)
{
    // The decimal point is the one that the pattern in takenMark() expects when it reads the
    // takings back.
    return takings.toString(2, u'.');
}

/// What a receipt keeps in `TIP` of its closing: the key, and the date and takings that tell it apart from a closing
/// of another Vendix under the same key, so that a receipt corrected since is still known. A key too long for all of
/// it is kept alone, as receipts of before keep theirs.
QString tipOf(const TillClosing& closing)
{
    // Key 12 with takings of 1500 gives the prefix, "12", the date as eight digits and "1500.00",
    // parted by blanks: 26 characters in all. The pattern in takenMark() reads this form back, so
    // the two have to change together.
    const QString whole =
        sourceOf(closing) + u' ' + closing.date.toString(u"yyyyMMdd") + u' ' + takingsText(closing.takings);
    return whole.size() <= Pokladna::Tip.field().width ? whole : sourceOf(closing);
}

/// The mark of the closing that a stored receipt was made of: from its `TIP` where that keeps the date and takings,
/// else from the text and the takings of the receipt as they stand.
QString takenMark(const Pokladna& row)
{
    // The first group takes as much as it can, so a key that contains blanks stays whole and the
    // last two parts are read as date and takings.
    static const QRegularExpression whole(QStringLiteral("^(.+) (\\d{8}) (-?\\d+\\.\\d\\d)$"));
    const QString tip = row.tip.trimmed();
    if (const QRegularExpressionMatch match = whole.match(tip); match.hasMatch()) {
        const QDate date = QDate::fromString(match.captured(2), u"yyyyMMdd");
        const auto takings = Decimal::parse(match.captured(3));
        // The text is built anew from the date, not read from the receipt, so an edited
        // description or amount does not change the mark. Eight digits that are no real date fall
        // through to the short form below.
        if (date.isValid() && takings)
            return takenMark(match.captured(1), receiptText({.date = date}), *takings);
    }
    return takenMark(tip, row.nazpo, row.caspop);
}

/// The closings that stored receipts were made of.
std::set<QString> takenSources(Books& books)
{
    // A set is enough, since the callers just ask whether a mark is in it.
    std::set<QString> sources;
    const auto collect = [&](Books& year) {
        year.pokladna.where(startsWith(Pokladna::Tip, taken)).forEach([&](const Pokladna& row) {
            sources.insert(takenMark(row));
        });
    };
    collect(books);
    // Closings of late December whose marks a broken run did not write are not taken again in the new year's folder.
    if (const auto lastYear = posting::openLastYear(books); lastYear && lastYear->pokladna.exists())
        collect(*lastYear);
    return sources;
}

Pokladna receiptOf(const TillClosing& closing, const Pokl& desk, Period period, const TillImport& import,
                   const Dod& company)
{
    // A fixed date replaces the closing's date in `datpo` alone. The text and the `TIP` keep the
    // closing's own date, so the receipt is still recognised as made of it.
    const QDate date = import.fixedDate.value_or(closing.date);
    // The number and the opening balance are taken from `desk`, which must therefore have been
    // moved past the receipt before. The company's `ddph` decides between a tax document "D" and a
    // universal one "U". The amounts in the desk's currency repeat the CZK ones at a rate of 1, as
    // requireTakingsDesk() has let through a CZK desk only.
    Pokladna row{.obdpo = period,
                 .cvupo = nextRowNumber(desk, false),
                 .oznpo = desk.drupo,
                 .typpo = company.ddph ? "D" : "U",
                 .datpo = date,
                 .caspoz = desk.zustpo,
                 .caspop = closing.takings,
                 .zrupo = true,
                 .nazpo = receiptText(closing),
                 .naz2po = closing.tillName,
                 .anupo = desk.uctpo,
                 .strpo = desk.strpo,
                 .dddpo = import.settings.pw_ddd,
                 .caspo0 = closing.base0,
                 .caspo1 = closing.base1,
                 .caspo2 = closing.base2,
                 .danpo1 = closing.vat1,
                 .danpo2 = closing.vat2,
                 .drfpo = "UC",
                 .menapo = "Kč",
                 .caspozm = desk.zustpo,
                 .caspopm = closing.takings,
                 .kurspo = 1,
                 .zbykpo = 1,
                 .tip = tipOf(closing)};
    return row;
}

// Debits the desk's account with the takings and credits the two VAT amounts and the revenues.
// `row` must be the stored receipt. What is left between the sides goes to the rounding account:
// if these are the only lines, takings of 121.00 against VAT of 21.00 and goods of 99.90 leave
// 0.10 for it.
void postReceipt(Books& books, const Pokladna& row, const Pokl& desk,
                 const std::map<std::pair<int, int>, Decimal>& revenues, const TillSettings& settings,
                 const posting::PostingLocks& locks)
{
    const Period period = row.obdpo;
    posting::Posting lines = posting::uctpoklp(books, row);
    lines.add(period, Side::Md, {desk.uctpo, desk.strpo}, row.caspop)
        .add(period, Side::Dal, {desk.ud1pop, desk.strpo}, row.danpo1)
        .add(period, Side::Dal, {desk.ud2pop, desk.strpo}, row.danpo2);
    for (const auto& [where, amount] : revenues)
        lines.add(period, Side::Dal, {where.first, where.second}, amount);
    // The rounding account and its centre are looked up just when there is a difference to post,
    // so a wrong setting does not stop a receipt that balances.
    if (!lines.difference().isZero() && !masterdata::findAccount(books, settings.pw_zaokr))
        refuse("Nastavení importu: účet zaokrouhlení " + QString::number(settings.pw_zaokr) +
               " není v účtovém rozvrhu.");
    if (!lines.difference().isZero())
        requireKnownCentre(books, settings.pw_zaokr, settings.pw_str, "Nastavení importu");
    lines.add(period, Side::Dal, {settings.pw_zaokr, settings.pw_str}, lines.difference());
    lines.commit(locks);
}

} // namespace

// The one list serves both directions: tillSettingsOf() restores the settings through it and
// settingsText() writes them from it. A setting left out here would be neither saved nor restored.
formats::Variables TillSettings::variables()
{
    return {{"pw_trz0", pw_trz0}, {"pw_trz1", pw_trz1}, {"pw_trz2", pw_trz2}, {"pw_zaokr", pw_zaokr},
            {"pw_str", pw_str},   {"pw_pokl", pw_pokl}, {"pw_ddd", pw_ddd}};
}

// Finding and adding happen in one transaction, and a record already there is returned as it is,
// so calling this again adds no second one.
Nastimp ensureTillSettings(Books& books)
{
    return books.transaction([&] {
        if (const auto found = books.nastimp.find(Nastimp::Typimp == tillImport))
            return *found;
        return books.nastimp.append({.nazev = "POKL. z Vendixu", .typimp = tillImport});
    });
}

TillSettings tillSettingsOf(const Nastimp& record)
{
    TillSettings settings;
    // A text of one character or none is not parsed, and the settings keep their default values.
    if (record.popis.size() > 1)
        formats::restoreVariablesFromText(record.popis, "NASTIMP.POPIS", settings.variables());
    return settings;
}

// Takes its own copy because variables() is not const.
QString settingsText(TillSettings settings)
{
    return formats::variablesText(settings.variables());
}

// Refuses an empty path and a data folder of the program itself, then looks for the two tables
// that a preview needs as well. The three tables of goods are not looked for here; an import opens
// them in readTillData().
void requireTillFolder(const Zq& zq, const QString& folder)
{
    if (folder.trimmed().isEmpty() || isDataFolder(zq, folder))
        refuse("Nastavte cestu k datům z Vendixu.");
    if (!QFileInfo(fileIn(folder, "DATA_KAS.DBF")).isFile() || !QFileInfo(fileIn(folder, "KASY.DBF")).isFile())
        refuse("Na nastavené cestě nejsou data z Vendixu.");
}

TillData readTillData(const QString& folder, TillData::Reading reading)
{
    using Access = ForeignTable::Access;
    // A mere preview opens the closings for reading and leaves sales, goods and groups empty. Data
    // for storeTakings() must be read with Reading::Import: without sales there would be no
    // revenue lines, and the takings less VAT would end up on the rounding account.
    const bool imports = reading == TillData::Reading::Import;
    const ForeignTable closings =
        ForeignTable::read(fileIn(folder, "DATA_KAS.DBF"), u"ID_UZAV", imports ? Access::Mark : Access::Read);
    TillData data{.closingFile = closings.path};
    data.closings = closingsIn(closings, tillsIn(ForeignTable::read(fileIn(folder, "KASY.DBF"), u"ID")));
    if (imports)
        readGoods(data, ForeignTable::read(fileIn(folder, "DATA_ZB.DBF"), u"ID_UZAV"),
                  ForeignTable::read(fileIn(folder, "CENIK.DBF"), u"ID"),
                  ForeignTable::read(fileIn(folder, "SKUPINY.DBF"), u"ID"));
    return data;
}

std::vector<TillPreview> previewOf(const TillData& data, QDate upTo)
{
    std::vector<TillPreview> rows;
    // A closing still to be exported is shown however old it is, an exported one just for the
    // seven days that end with `upTo`: with `upTo` on the 20th, from the 14th on.
    for (const TillClosing& closing : data.closings)
        if (closing.date <= upTo && (!closing.exported || closing.date > upTo.addDays(-7)))
            rows.push_back({.datum = closing.date,
                            .pokl = closing.tillName,
                            .trzba = closing.takings,
                            .export_ = closing.exported});
    return rows;
}

std::vector<TillClosing> closingsUpTo(const TillData& data, QDate upTo)
{
    std::vector<TillClosing> chosen;
    for (const TillClosing& closing : data.closings)
        if (!closing.exported && closing.date <= upTo)
            chosen.push_back(closing);
    return chosen;
}

// Leaves out closings that are stored as receipts although their EXPORT flag is not set, as when a
// run ended between storing and marking.
std::vector<TillClosing> closingsToTake(Books& books, const TillData& data, QDate upTo)
{
    const std::set<QString> sources = takenSources(books);
    std::vector<TillClosing> closings = closingsUpTo(data, upTo);
    std::erase_if(closings, [&](const TillClosing& closing) { return sources.contains(takenMark(closing)); });
    return closings;
}

namespace {

/// Where a sale's revenue goes, and which record named the account: empty when the settings did.
struct RevenuePlace {
    int account = 0, centre = 0;
    QString origin;
    /// The same for the centre.
    QString centreOrigin;
};

// Account and centre are settled apart, each from the goods, else from their group, else from the
// settings. If the group gives account 604 and centre 10 and the goods just centre 20, the result
// is account 604 with the group as its origin and centre 20 with the goods as its origin.
RevenuePlace placeOf(const TillData& data, const TillData::Sale& sale, const TillSettings& settings, const Dod& company)
{
    if (!sale.fault.isEmpty())
        refuse(sale.fault);
    RevenuePlace place;
    if (const auto goods = data.goods.find(sale.goods); goods != data.goods.end()) {
        const TillData::Goods& item = goods->second;
        if (const auto group = data.groups.find(item.group); group != data.groups.end()) {
            place = {group->second.account, group->second.centre, group->second.origin, group->second.origin};
            // A group that gives no account must not be named as its source: the settings may
            // supply it below, and a refusal then has to point there.
            if (place.account == 0)
                place.origin.clear();
            if (place.centre == 0)
                place.centreOrigin.clear();
        }
        if (item.account != 0)
            place.account = item.account, place.origin = item.origin;
        if (item.centre != 0)
            place.centre = item.centre, place.centreOrigin = item.origin;
        // Without an account from the goods or the group, the VAT rate of the goods chooses among
        // the three revenue accounts of the settings.
        if (place.account == 0) {
            // A further rate counts with the rate beside which the company keeps it, as on every document.
            const auto isRate = [&](int rate, int further) {
                // A further rate of 0 means that there is none. Without that test, goods at 0 %
                // would match it and go to the revenue account of a taxed rate.
                return item.rate == Decimal(rate) || (further != 0 && item.rate == Decimal(further));
            };
            place.account = isRate(company.dsd1, company.dsd3)   ? settings.pw_trz1
                            : isRate(company.dsd2, company.dsd4) ? settings.pw_trz2
                                                                 : settings.pw_trz0;
        }
    }
    // Reached with 0 for goods missing from the price list, which have no rate to go by, and for
    // goods whose account in the settings is itself 0.
    place.account = place.account != 0 ? place.account : settings.pw_trz0;
    if (place.centre == 0)
        place.centre = settings.pw_str, place.centreOrigin.clear();
    return place;
}

const std::vector<TillData::Sale>& salesOf(const TillData& data, const TillClosing& closing)
{
    // The function returns a reference, so a closing without sales needs an empty list that
    // outlives the call. Otherwise the reference points into `data`.
    static const std::vector<TillData::Sale> none;
    const auto sales = data.sales.find(closing.key);
    return sales == data.sales.end() ? none : sales->second;
}

} // namespace

// Sales that go to the same account and centre are added up, so the receipt gets one revenue line
// for the pair however many goods were sold.
std::map<std::pair<int, int>, Decimal> revenuesOf(const TillData& data, const TillClosing& closing,
                                                  const TillSettings& settings, const Dod& company)
{
    std::map<std::pair<int, int>, Decimal> revenues;
    for (const TillData::Sale& sale : salesOf(data, closing)) {
        const RevenuePlace place = placeOf(data, sale, settings, company);
        revenues[{place.account, place.centre}] += sale.amount;
    }
    return revenues;
}

void requireRevenueAccounts(Books& books, const TillData& data, const TillClosing& closing,
                            const TillSettings& settings, const Dod& company)
{
    // Goes through the single sales and not through revenuesOf(), whose sums no longer tell which
    // record named the account.
    for (const TillData::Sale& sale : salesOf(data, closing)) {
        const RevenuePlace place = placeOf(data, sale, settings, company);
        // A sale of zero adds nothing to the posting, so its account and centre need not exist.
        if (sale.amount.isZero())
            continue;
        if (!masterdata::findAccount(books, place.account)) {
            const QString unknown = "účet tržeb " + QString::number(place.account) + " není v účtovém rozvrhu.";
            refuse(place.origin.isEmpty() ? "Nastavení importu: " + unknown : place.origin + ": " + unknown);
        }
        requireKnownCentre(books, place.account, place.centre,
                           place.centreOrigin.isEmpty() ? "Nastavení importu" : place.centreOrigin);
    }
}

// Returns nothing when the desk of the settings does not exist, so a caller can ask for the period
// before the settings are complete.
std::optional<Period> tillPeriod(Books& books, const TillSettings& settings)
{
    if (!books.pokl.find(Pokl::Drupo == settings.pw_pokl))
        return std::nullopt;
    return posting::obdobi_po_por(books, settings.pw_pokl);
}

void requireTakingsDesk(const Pokl& desk, const TillData& data, const std::vector<TillClosing>& closings)
{
    // With nothing to take, the currency of the desk does not matter.
    if (!closings.empty())
        requireRowsInDeskCurrency(desk, "Kč", data.closingFile);
}

void requireDatesIn(const std::vector<TillClosing>& closings, const TillImport& import, Period period)
{
    // The year counts along with the month, so the same month of another year does not fit.
    const auto isIn = [&](QDate date) { return Period(date.year(), date.month()) == period; };
    // A fixed date stands in for the dates of the closings, so it alone has to lie in the period;
    // the closings may then come from other months. Without it, one closing outside the period
    // refuses the import.
    const bool fits = import.fixedDate
                          ? isIn(*import.fixedDate)
                          : std::ranges::all_of(closings, [&](const auto& each) { return isIn(each.date); });
    if (!fits)
        refuse("Některé tržby neodpovídají období v pokladně.\nZvolte pevné datum pro uložení příjmu.");
}

// The short form of `TIP`, and the first part of the mark in either form.
QString sourceOf(const TillClosing& closing)
{
    return taken + closing.key;
}

// Returns how many closings were stored. A refusal at one of them takes back the receipts and
// postings of those before it as well. `onClosing` may be empty; it is called before the closing
// is checked, so a call does not mean that the closing has been stored.
int storeTakings(Books& books, const TillData& data, const TillImport& import, const posting::PostingLocks& locks,
                 const std::function<void(const TillClosing&)>& onClosing)
{
    return books.transaction([&] {
        const Dod company = books.dod.row();
        const Pokl before = requireDesk(books, import.settings.pw_pokl);
        const Period period = posting::obdobi_po_por(books, before.drupo);
        // The choice is made inside the transaction from the receipts stored by now, so a closing
        // taken since `data` was read is not stored a second time.
        const std::vector<TillClosing> closings = closingsToTake(books, data, import.upTo);
        requireTakingsDesk(before, data, closings);
        requireDatesIn(closings, import, period);

        // `desk` moves along with the receipts, while `before` keeps the state as read, which the
        // update at the end needs beside the new one.
        Pokl desk = before;
        passStoredRows(books, desk);
        for (const TillClosing& closing : closings) {
            if (onClosing)
                onClosing(closing);
            // The checks down to the tax document come before appendRow(), and their refusals name
            // the settings or the source record that is to be corrected.
            requireRevenueAccounts(books, data, closing, import.settings, company);
            const Pokladna receipt = receiptOf(closing, desk, period, import, company);
            requirePostingAccounts(books, desk, receipt, true);
            requireKnownTaxKind(books, receipt, "Nastavení importu");
            const QString origin = "Soubor " + data.closingFile + ", věta " + QString::number(closing.recno);
            requireBalancedTaxDocument(books, receipt, origin);
            // The posting works from the row that appendRow() returns, not from the receipt handed
            // to it.
            const Pokladna row = appendRow(books, receipt, locks);
            postReceipt(books, row, desk, revenuesOf(data, closing, import.settings, company), import.settings, locks);
            // Must come before the next turn: receiptOf() takes the next number and opening
            // balance from `desk`, and the check below looks at the balance with this receipt
            // counted in.
            followRow(desk, row);
            requireBalanceNotBelowZero(desk, origin);
        }
        books.pokl.update(before, desk);
        return static_cast<int>(closings.size());
    });
}

int markTakenClosings(Books& books, const TillData& data)
{
    // The stored receipts are read afresh, so closings left unmarked by an earlier run get their
    // flag too. For the same reason a call before storeTakings() has finished would miss the new
    // ones.
    const std::set<QString> sources = takenSources(books);
    Marks marks;
    // Records are addressed by the numbers they had when `data` was read, so the table must not be
    // reordered or packed in between. The count returned covers the closings marked now, which can
    // be more than the last import stored.
    for (const TillClosing& closing : data.closings)
        if (!closing.exported && sources.contains(takenMark(closing)))
            marks.push_back({closing.recno, {{"EXPORT", true}}});
    mark(data.closingFile, marks);
    return static_cast<int>(marks.size());
}

} // namespace obrix::cash

#include "payorders/rules/foreign.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "payorders/rules/run.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace obrix::payorders {

namespace {

constexpr int referenceWidth = 120;

/// The width of a line of a merged payment's invoices before the register record that follows it.
constexpr int lineWidth = 27;

QString invoiceLine(bool buffer, const QString& key, RecordNumber recno, const Decimal& amount)
{
    const QString line =
        QString(buffer ? u'R' : u' ') + u' ' + padRight(key, 11) + padLeft(amount.round(2).toString(2), 14);
    return (buffer ? line : line + QString::number(recno)) + u'\r';
}

QString ownLine(const PrikCm& row)
{
    return invoiceLine(row.rucni, row.id, row.zazfa, row.zbyfam);
}

void addPartner(Books& books, PrikCm& row)
{
    const auto partner = books.afm.find(Afm::Fcis == row.cfmfa);
    if (!partner)
        return;
    row.ulifa = partner->fuli;
    row.obefa = partner->fobe;
    row.pl_statk = partner->pl_statk;
    row.pl_zemep = partner->pl_zemep;
    row.pl_zemeb = partner->pl_zemeb;
    row.pl_swift = partner->pl_swift;
    row.pl_ba1 = partner->pl_ba1;
    row.pl_ba2 = partner->pl_ba2;
    row.pl_adrb1 = partner->pl_adrb1;
    row.pl_adrb2 = partner->pl_adrb2;
    row.pl_ucet = partner->pl_ucet;
    row.pl_vylohy = partner->pl_vylohy;
    row.pl_klic1 = partner->pl_klic1;
    row.pl_klic2 = partner->pl_klic2;
    row.pl_klic3 = partner->pl_klic3;
    row.pl_klic4 = partner->pl_klic4;
    row.pl_osoba = partner->pl_osoba;
}

template <class Invoice>
PrikCm candidate(const Invoice& invoice, bool buffer, const QString& id, const Decimal& original, const Decimal& open)
{
    return {.ano = "N",
            .rucni = buffer,
            .id = id,
            .drufa = invoice.drufa,
            .sbofa = invoice.sbofa,
            .cisfa = invoice.cisfa,
            .cfmfa = invoice.cfmfa,
            .ad1fa = invoice.ad1fa,
            .ad2fa = invoice.ad2fa,
            .smefa = invoice.smefa,
            .casmfa = original,
            .zbyfam = open,
            .menafa = invoice.menafa,
            .datfa = invoice.datfa,
            .zazfa = buffer ? 0 : invoice.recno};
}

/// Whether an ordered amount is all that the invoice asks: its amount, or what is open of it.
bool wholeOf(const Decimal& amount, const Decimal& original, const Decimal& open)
{
    return amount.abs() == original.abs() || amount.abs() == open.abs();
}

void orderRegister(Books& books, const QString& id, RecordNumber recno, const Decimal& amount, QDate day)
{
    // Nothing ordered leaves the invoice as it was; its mark alone would say that it is ordered in full.
    if (amount.isZero())
        return;
    books.faktury.edit(recno, [&](Faktury& stored) {
        // One removed since the run began is not ordered.
        if (stored.deleted || stored.id != id || !stored.cizmfa)
            return;
        const bool partlyBefore = stored.plcfa && !stored.cplfa.isZero();
        stored.plcfa = true;
        if (!partlyBefore && wholeOf(amount, stored.casmfa, stored.zbyfam))
            stored.cplfa = 0;
        else
            stored.cplfa += stored.smefa == "D" ? amount.abs() : -amount.abs();
        stored.splfa = day;
    });
}

void orderBuffer(Books& books, const QString& key, const Decimal& amount, QDate day)
{
    if (amount.isZero())
        return;
    const auto invoice = books.fakturyd.find(Fakturyr::Kodfa == key);
    if (!invoice)
        return;
    books.fakturyd.edit(*invoice, [&](Fakturyr& stored) {
        const bool partlyBefore = stored.plcfa && !stored.cplfa.isZero();
        stored.plcfa = true;
        if (!partlyBefore && amount.abs() == stored.casmfa.abs())
            stored.cplfa = 0;
        else
            stored.cplfa += stored.smefa == "O" ? -amount.abs() : amount.abs();
        stored.splfa = day;
    });
}

/// Each invoice that an exported row pays: whether it lies in the entry buffer, its key, its record in the register,
/// and the amount ordered of it.
using Paid = std::function<void(bool, const QString&, RecordNumber, const Decimal&)>;
void forEachPaid(const PrikCm& row, const Paid& paid)
{
    if (row.pl_faktury.isEmpty()) {
        paid(row.rucni, row.id, row.zazfa, row.zbyfam);
        return;
    }
    for (const QString& line : row.pl_faktury.split(u'\r')) {
        if (line.size() <= 10)
            continue;
        paid(line.startsWith(u'R'), line.mid(2, 11).trimmed(), line.mid(lineWidth).toLongLong(),
             Decimal::parse(line.mid(13, 14).trimmed()).value_or(Decimal()));
    }
}

/// Whether a foreign-currency invoice has been ordered to its last cent of the currency.
template <class Invoice>
bool orderedInCurrency(const Invoice& invoice)
{
    return invoice.plcfa && (invoice.cplfa.isZero() || coversInvoice(invoice.cplfa, invoice.casmfa));
}

Decimal restOf(const ForeignInvoice& invoice)
{
    return posting::restToOrder(invoice.casmfa, invoice.zbyfam, invoice.cplfa, invoice.splfa, invoice.zplfa);
}

/// Whether a register invoice is to be ordered: not ordered in full, and something of it left to order.
bool toOrderFromRegister(const ForeignInvoice& invoice)
{
    return !orderedInCurrency(invoice) && posting::leftToOrder(restOf(invoice), invoice.zbyfam);
}

PrikCm fromRegister(const ForeignInvoice& invoice)
{
    const bool partly = !invoice.cplfa.isZero();
    const Decimal rest = restOf(invoice);
    return candidate(invoice, false, invoice.id, partly ? rest : invoice.casmfa, rest);
}

PrikCm fromBuffer(const Fakturyr& invoice)
{
    const Decimal open = invoice.plcfa ? invoice.casmfa - invoice.cplfa : invoice.casmfa;
    return candidate(invoice, true, invoice.kodfa, invoice.casmfa, open);
}

/// Whether a buffer invoice is to be ordered: not ordered yet, and owed by the firm. A supplier's credit note is owed
/// to the firm, and its file would pay it to the supplier.
bool toOrderFromBuffer(const Fakturyr& invoice)
{
    if (orderedInCurrency(invoice))
        return false;
    const Decimal open = invoice.plcfa ? invoice.casmfa - invoice.cplfa : invoice.casmfa;
    return open.sign() == (invoice.smefa == "O" ? -1 : 1);
}

Query<Fakturyr> inBuffer(Books& books)
{
    return books.fakturyd.where(Fakturyr::Cizmfa && !Fakturyr::Ulozeno);
}

/// The amounts that the paid invoices offer now, by whether they lie in the buffer and their key; one that is no
/// longer to be ordered is missing.
std::map<std::pair<bool, QString>, PrikCm> offeredNow(Books& books, const std::vector<PrikCm>& exported)
{
    std::vector<QString> ids, codes;
    for (const PrikCm& row : exported)
        forEachPaid(row, [&](bool buffer, const QString& key, RecordNumber, const Decimal&) {
            (buffer ? codes : ids).push_back(key);
        });
    std::map<std::pair<bool, QString>, PrikCm> now;
    for (const ForeignInvoice& invoice :
         openInRegister(books, true).where(oneOf(Faktury::Id, ids)).rowsAs<ForeignInvoice>())
        if (toOrderFromRegister(invoice))
            now.emplace(foreignKey(false, invoice.id, invoice.recno), fromRegister(invoice));
    for (const Fakturyr& invoice : inBuffer(books).where(oneOf(Fakturyr::Kodfa, codes)).rows())
        if (toOrderFromBuffer(invoice))
            now.emplace(foreignKey(true, invoice.kodfa, 0), fromBuffer(invoice));
    return now;
}

/// Whether a currency is given by a code of three letters, as the foreign file writes it.
bool isCurrencyCode(const QString& currency)
{
    const QString code = currency.trimmed();
    return code.size() == 3 &&
           std::ranges::all_of(code, [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

/// Whether a bank's code has the 8 letters and digits of a bank, or the 11 of one of its branches.
bool isSwiftCode(const QString& swift)
{
    const QString code = swift.trimmed();
    return (code.size() == 8 || code.size() == 11) && std::ranges::all_of(code, [](QChar c) {
               return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
           });
}

/// Takes a merged payment apart into its invoices, each with the amount that it paid, all of them unmarked.
void takeApart(PaymentRun& run, PrikCm& head)
{
    forEachPaid(head, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal& amount) {
        for (PrikCm& row : run.foreign)
            if (foreignKey(row.rucni, row.id, row.zazfa) == foreignKey(buffer, key, recno)) {
                row.pl_hromadne = false;
                row.zbyfam = amount;
                row.ano = "N";
            }
    });
    head.pl_faktury.clear();
    head.pl_vsymb.clear();
}

} // namespace

std::pair<bool, QString> foreignKey(bool buffer, const QString& key, RecordNumber recno)
{
    return {buffer, buffer ? key : QString::number(recno)};
}

std::vector<PrikCm> foreignCandidates(Books& books, const Dod& company)
{
    std::vector<PrikCm> rows;
    for (const ForeignInvoice& invoice : openInRegister(books, true).rowsAs<ForeignInvoice>())
        if (toOrderFromRegister(invoice))
            rows.push_back(fromRegister(invoice));
    if (company.dplruc)
        for (const Fakturyr& invoice : inBuffer(books).rows())
            if (toOrderFromBuffer(invoice))
                rows.push_back(fromBuffer(invoice));
    for (PrikCm& row : rows)
        addPartner(books, row);
    return rows;
}

std::vector<PartnerChoice> partnerFilter(Books& books, const std::vector<PrikCm>& rows)
{
    std::set<qint64> numbers;
    for (const PrikCm& row : rows)
        if (row.cfmfa > 0)
            numbers.insert(row.cfmfa);
    std::vector<PartnerChoice> partners;
    for (const qint64 number : numbers)
        if (const auto partner = books.afm.find(Afm::Fcis == number))
            partners.push_back({partner->fna1, number});
    std::ranges::sort(partners, [](const PartnerChoice& a, const PartnerChoice& b) {
        const int order = czechCompare(a.name, b.name);
        return order != 0 ? order < 0 : a.number < b.number;
    });
    partners.insert(partners.begin(), {"V Š E", 0});
    return partners;
}

void recountForeign(PaymentRun& run)
{
    // A customer's refund keeps the minus of its credit note in the list, but goes out as money paid.
    run.sumfakt_cm = Decimal();
    for (const PrikCm& row : run.foreign)
        if (row.ano == "A" && !row.pl_hromadne)
            run.sumfakt_cm += row.zbyfam.abs();
}

void clickForeignMark(PaymentRun& run, PrikCm& row)
{
    if (row.ano == "A") {
        row.ano = "N";
    } else {
        row.ano = "A";
        row.datfa = run.dat;
    }
    recountForeign(run);
}

std::vector<PrikCm> exportedForeign(const PaymentRun& run)
{
    std::vector<PrikCm> rows;
    // A row whose amount was typed down to nothing pays nothing, and goes into no file.
    for (const PrikCm& row : run.foreign)
        if (row.ano == "A" && !row.pl_hromadne && !row.zbyfam.isZero())
            rows.push_back(row);
    return rows;
}

std::vector<PrikCm> copiedForeign(const PaymentRun& run)
{
    std::vector<PrikCm> rows = exportedForeign(run);
    for (PrikCm& row : rows)
        row.zbyfam = row.zbyfam.abs();
    return rows;
}

void checkForeignPayments(const std::vector<PrikCm>& exported)
{
    for (const PrikCm& row : exported) {
        if (row.pl_ucet.trimmed().isEmpty())
            throw Refusal("Platba s var. symbolem " + QString::number(row.cisfa) +
                              " nemá účet příjemce. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        // An account of a prefix and a number takes their 6 and 10 places: a longer one would reach the bank cut, as
        // another account.
        if (const QString account = row.pl_ucet.simplified().remove(u' '); account.contains(u'-')) {
            const qsizetype hyphen = account.indexOf(u'-');
            if (hyphen > 6 || account.mid(hyphen + 1).section(u'/', 0, 0).size() > 10)
                throw Refusal("Účet " + row.pl_ucet.trimmed() + " platby s var. symbolem " +
                                  QString::number(row.cisfa) + " nelze zapsat do souboru.",
                              Refusal::Style::Stop);
        }
        if (row.datfa.isNull())
            throw Refusal("Platba s var. symbolem " + QString::number(row.cisfa) +
                              " nemá datum úhrady. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        // The message reads the three characters after the date as the currency: without a code of three letters it
        // would read the amount's first digits as one.
        if (!isCurrencyCode(row.menafa))
            throw Refusal("Platba s var. symbolem " + QString::number(row.cisfa) +
                              " nemá třípísmenný kód měny. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        // The message is addressed to the payee's bank by this code: without it the bank cannot take it.
        if (row.pl_swift.trimmed().isEmpty())
            throw Refusal("Platba s var. symbolem " + QString::number(row.cisfa) +
                              " nemá SWIFT kód banky příjemce. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        // A bank's code has 8 letters and digits, or 11 with its branch: any other would address no bank, and the
        // file would come back while its invoices count as ordered.
        if (!isSwiftCode(row.pl_swift))
            throw Refusal("Platba s var. symbolem " + QString::number(row.cisfa) + " má SWIFT kód " +
                              row.pl_swift.trimmed() + ", který nemá 8 ani 11 písmen a číslic. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        Decimal ordered;
        forEachPaid(row, [&](bool, const QString&, RecordNumber, const Decimal& amount) { ordered += amount; });
        if (ordered.round(2) != row.zbyfam.round(2))
            throw Refusal("Spojená platba s var. symbolem " + QString::number(row.cisfa) +
                              " nezní na součet svých faktur. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
    }
}

bool mergeForeign(PaymentRun& run, qint64 partner)
{
    std::vector<PrikCm*> shown;
    for (PrikCm& row : run.foreign)
        if (row.ano == "A" && !row.pl_hromadne && row.cfmfa == partner)
            shown.push_back(&row);
    if (shown.empty())
        return false;
    const auto withReference =
        std::ranges::find_if(shown, [](const PrikCm* row) { return !row->pl_vsymb.trimmed().isEmpty(); });
    PrikCm& head = **(withReference != shown.end() ? withReference : shown.begin());
    QString text = head.pl_vsymb.trimmed().isEmpty() ? "INV.:" + QString::number(head.cisfa) : head.pl_vsymb.trimmed();
    QString list = head.pl_faktury.isEmpty() ? ownLine(head) : head.pl_faktury;
    Decimal amount = head.zbyfam;
    bool merged = false;
    for (PrikCm* row : shown) {
        if (row == &head || row->menafa.trimmed() != head.menafa.trimmed() || row->zbyfam.sign() != head.zbyfam.sign())
            continue;
        text += "," + QString::number(row->cisfa);
        amount += row->zbyfam;
        list += row->pl_faktury.isEmpty() ? ownLine(*row) : row->pl_faktury;
        row->pl_hromadne = true;
        merged = true;
    }
    head.zbyfam = amount;
    head.pl_vsymb = text.left(referenceWidth);
    head.pl_faktury = list;
    recountForeign(run);
    return merged;
}

std::vector<Lock> lockForeign(Books& books, PaymentRun& run, const std::vector<PrikCm>& exported)
{
    std::vector<Lock> held;
    for (const PrikCm& row : exported)
        forEachPaid(row, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal&) {
            held.push_back(lockInvoice(books, buffer, key, recno));
        });

    const auto now = offeredNow(books, exported);
    std::set<std::pair<bool, QString>> changed;
    for (const PrikCm& row : exported)
        forEachPaid(row, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal&) {
            const auto paid = foreignKey(buffer, key, recno);
            const auto found = now.find(paid);
            const auto listed = run.foreignListed.find(paid);
            if (found == now.end() || listed == run.foreignListed.end() ||
                found->second.casmfa != listed->second.casmfa || found->second.zbyfam != listed->second.zbyfam)
                changed.insert(paid);
        });
    // The payee's bank details as the partner keeps them now: corrected at another station since the list took them
    // from the partner, the file would pay the old account.
    std::set<std::pair<bool, QString>> moved;
    for (const PrikCm& row : exported) {
        const auto listed = run.foreignListed.find(foreignKey(row.rucni, row.id, row.zazfa));
        if (listed == run.foreignListed.end())
            continue;
        PrikCm current = listed->second;
        addPartner(books, current);
        if (current == listed->second)
            continue;
        forEachPaid(row, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal&) {
            moved.insert(foreignKey(buffer, key, recno));
        });
    }
    changed.insert(moved.begin(), moved.end());
    if (changed.empty())
        return held;

    for (PrikCm& head : run.foreign)
        if (!head.pl_faktury.isEmpty()) {
            bool paysChanged = false;
            forEachPaid(head, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal&) {
                paysChanged = paysChanged || changed.contains(foreignKey(buffer, key, recno));
            });
            if (paysChanged)
                takeApart(run, head);
        }
    QStringList numbers;
    for (PrikCm& row : run.foreign) {
        const std::pair<bool, QString> key = foreignKey(row.rucni, row.id, row.zazfa);
        if (!changed.contains(key))
            continue;
        numbers << QString::number(row.cisfa);
        // One no longer to be ordered stays as the list held it, so that the user sees which it was.
        if (const auto found = now.find(key); found != now.end()) {
            row.casmfa = found->second.casmfa;
            row.zbyfam = found->second.zbyfam;
            PrikCm listed = found->second;
            addPartner(books, listed);
            run.foreignListed[key] = listed;
        }
        if (moved.contains(key))
            addPartner(books, row);
        row.ano = "N";
    }
    recountForeign(run);
    throw changedMeanwhile(numbers);
}

void recordForeign(Books& books, const std::vector<PrikCm>& exported)
{
    books.transaction([&] {
        for (const PrikCm& row : exported)
            forEachPaid(row, [&](bool buffer, const QString& key, RecordNumber recno, const Decimal& amount) {
                buffer ? orderBuffer(books, key, amount, row.datfa)
                       : orderRegister(books, key, recno, amount, row.datfa);
            });
    });
}

} // namespace obrix::payorders

#include "admin/rules/branch_merge.h"

#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "posting/rules/book.h"
#include "posting/rules/taken_files.h"

#include <QCryptographicHash>

#include <optional>
#include <set>

namespace obrix::admin {

namespace {

constexpr const char* failedMerge = "Zatřídění dat se nepodařilo.";
/// What the record of files taken calls the journal lines of a branch that a merge took.
constexpr const char* branchJournal = "HLAKNIF";

template <class Row>
Row copied(Row row)
{
    row.recno = 0;
    row.deleted = false;
    return row;
}

template <class Row>
bool sameFields(Row a, Row b)
{
    a.recno = b.recno = 0;
    a.deleted = b.deleted = false;
    return a == b;
}

/// The hash of a row of the table `table`, field by field, but for the field at `leftOut`.
template <class Row>
QByteArray fieldsOf(const Row& row, QByteArrayView table, int leftOut = -1)
{
    const Structure& structure = Row::structure();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(table);
    hash.addData(QByteArrayView("\x1f"));
    for (int at = 0; at < int(structure.fields().size()); ++at) {
        if (at == leftOut)
            continue;
        const Field& field = structure.fields()[at];
        const Value value = structure.get(&row, at);
        const QString text =
            field.type == FieldType::Number ? value.toNumber().toString(field.decimals, u'.') : value.toString();
        hash.addData(QByteArrayView(field.name.toUtf8() + '=' + text.toUtf8() + '\x1f'));
    }
    return hash.result();
}

/// A journal line stays the same line when a period closing locks it, a pairing on its account marks it or a transfer
/// marks it as sent, here or at the branch. Lines of older versions have no ID, and copies that they took lack it.
Hlaknif unmarked(Hlaknif line)
{
    line.zamk = line.sparid = line.export_ = false;
    line.sparzn.clear();
    line.id_radku.clear();
    return line;
}

/// A line of the branch as it stands there, but for the marks it may take later, in the record of what was taken. The
/// line's ID is left out, as the records of lines taken before there were IDs know them without it.
QByteArray contentOf(const Hlaknif& line)
{
    return fieldsOf(copied(unmarked(line)), "HLAKNIF", Hlaknif::IdRadku.index);
}

QString markOf(QByteArrayView content, QByteArrayView tail)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(content);
    hash.addData(tail);
    return QString::fromLatin1(hash.result().toHex());
}

/// That the line of the branch with this ID was taken, whatever it held.
QString takenIdMark(const QString& id)
{
    return markOf("HLAKNIF\x1fID_RADKU\x1f", id.toUtf8());
}

/// That a line with an ID of its own was taken under the content mark `mark`. A line with another ID that comes under
/// that mark later is another line, while one of a centre that knew no IDs may be the line that it took.
QString idLineMark(const QString& mark)
{
    return markOf(mark.toLatin1(), "\x1fID_RADKU");
}

/// That the line of the branch with its ID was taken as it stands now, when its copy here has been replaced
/// `replaced` times before. A correction that saves the line again as it was gives it only its own day and user, and
/// leaves it the line taken. A line that the branch corrects back to a form taken earlier differs from the last one.
QString takenFormMark(Hlaknif line, int replaced)
{
    line.dat = {};
    line.uzivatel = 0;
    QByteArray tail = "ID_RADKU=" + line.id_radku.toUtf8();
    if (replaced > 0)
        tail += "\x1f" + QByteArray::number(replaced);
    return markOf(contentOf(line), tail);
}

/// That the copy of the line with this ID has been replaced for the `nth` time.
QString replacedMark(const QString& id, int nth)
{
    return markOf("HLAKNIF\x1fREPLACED\x1f", (id + '\x1f' + QString::number(nth)).toUtf8());
}

/// That the copy of the line with this ID went for the `nth` time, as the branch no longer held the line.
QString removedMark(const QString& id, int nth)
{
    return markOf("HLAKNIF\x1fREMOVED\x1f", (id + '\x1f' + QString::number(nth)).toUtf8());
}

/// That the line with this ID came again for the `nth` time, as the branch held it again.
QString returnedMark(const QString& id, int nth)
{
    return markOf("HLAKNIF\x1fRETURNED\x1f", (id + '\x1f' + QString::number(nth)).toUtf8());
}

/// How many times `taken` records the numbered mark `mark` for the line with this ID.
int timesOf(const QSet<QString>& taken, QString (*mark)(const QString&, int), const QString& id)
{
    int times = 0;
    while (taken.contains(mark(id, times + 1)))
        ++times;
    return times;
}

/// How many times the copy of the line with this ID has been replaced.
int replacementsOf(const QSet<QString>& taken, const QString& id)
{
    return timesOf(taken, replacedMark, id);
}

/// That the line with this ID came from the branch whose books hold the document `origin`.
QString originMark(const QString& id, const QString& origin)
{
    return markOf("HLAKNIF\x1fORIGIN\x1f", (id + '\x1f' + origin).toUtf8());
}

/// That the lines taken under the content mark `mark` are known by the branches that sent them, as the marks below
/// tell. A record without it comes from a merge that knew lines by content alone, from whichever branch.
QString contentFromMark(const QString& mark)
{
    return markOf(mark.toLatin1(), "\x1fORIGINS");
}

/// That a line taken under the content mark `mark` came from the branch whose books hold the document `origin`.
QString contentOriginMark(const QString& mark, const QString& origin)
{
    return markOf(mark.toLatin1(), ("\x1fORIGIN\x1f" + origin).toUtf8());
}

/// A pairing row as it stands, field for field.
QString pairingContentOf(const Plafa& pairing)
{
    return QString::fromLatin1(fieldsOf(copied(pairing), "PLAFA").toHex());
}

/// That the line with this ID came with the write-off or offset whose pairing row holds `pairing`.
QString pairingMark(const QString& id, const QString& pairing)
{
    return markOf("HLAKNIF\x1fPAIRING\x1f", (id + '\x1f' + pairing).toUtf8());
}

/// That the line with this ID came with `count` write-offs and offsets, which the marks above name.
QString pairingCountMark(const QString& id, qsizetype count)
{
    return markOf("HLAKNIF\x1fPAIRINGS\x1f", (id + '\x1f' + QString::number(count)).toUtf8());
}

/// That the `nth` of the write-offs and offsets alike, by the content `pairing`, of the invoice that the branch whose
/// books hold the document `origin` holds is here.
QString pairingFromMark(const QString& invoice, const QString& pairing, int nth, const QString& origin)
{
    return markOf("PLAFA\x1fORIGIN\x1f",
                  (invoice + '\x1f' + pairing + '\x1f' + QString::number(nth) + '\x1f' + origin).toUtf8());
}

/// That `nth` rows alike, by the content `pairing`, of the invoice's pairings here came from branches by record.
QString pairingHereMark(const QString& invoice, const QString& pairing, int nth)
{
    return markOf("PLAFA\x1fHERE\x1f", (invoice + '\x1f' + pairing + '\x1f' + QString::number(nth)).toUtf8());
}

/// That from this merge on the record knows every write-off and offset here that came from a branch: a row beyond
/// those it knew then, which no record knows, is this books' own.
QString pairingsKnownMark()
{
    return markOf("PLAFA\x1fKNOWN\x1f", {});
}

/// That the `nth` of the invoice's pairings here alike, by the content `pairing`, that no record knew when the record
/// above began is here: one that an older merge took, or one of this books' own, which cannot be told apart.
QString olderPairingMark(const QString& invoice, const QString& pairing, int nth)
{
    return markOf("PLAFA\x1fOLDER\x1f", (invoice + '\x1f' + pairing + '\x1f' + QString::number(nth)).toUtf8());
}

/// That a branch's write-off or offset has stood for the `nth` of those rows since.
QString claimedPairingMark(const QString& invoice, const QString& pairing, int nth)
{
    return markOf("PLAFA\x1f"
                  "CLAIMED\x1f",
                  (invoice + '\x1f' + pairing + '\x1f' + QString::number(nth)).toUtf8());
}

/// That what the branch whose books hold the payment `origin` sent of the invoice with this ID began to wait here for
/// the `nth` time: a correction or a write-off that a copy held fast here keeps out. Several branches may hold the
/// invoice, and what waits is the one branch's.
QString waitingMark(const QString& invoice, const QString& origin, int nth)
{
    return markOf("HLAKNIF\x1fWAITING\x1f", (invoice + '\x1f' + origin + '\x1f' + QString::number(nth)).toUtf8());
}

/// That what waited of the invoice from the branch whose books hold the payment `origin` came for the `nth` time.
QString releasedMark(const QString& invoice, const QString& origin, int nth)
{
    return markOf("HLAKNIF\x1fRELEASED\x1f", (invoice + '\x1f' + origin + '\x1f' + QString::number(nth)).toUtf8());
}

/// That the copy of the line with the ID `old` took the ID `id` of a line written anew alike.
QString adoptedMark(const QString& id, const QString& old)
{
    return markOf("HLAKNIF\x1fSTANDS_FOR\x1f", (id + '\x1f' + old).toUtf8());
}

bool isInvoiceSide(const QString& side)
{
    return side == "O" || side == "D";
}

bool isPayment(const Plafa& pairing)
{
    return pairing.zplatba.startsWith(u'P') || pairing.zplatba.startsWith(u'B');
}

/// A journal line that settles an invoice outside the invoice's own posting and its payments: a saldo line of a
/// write-off, an offset or a correction.
bool isSaldoLine(const Hlaknif& line)
{
    const QChar document = line.dtyp.isEmpty() ? QChar() : line.dtyp.front();
    return document != u'F' && document != u'P' && document != u'B' && line.styp.startsWith(u'F');
}

class Merge {
public:
    Merge(Books& books, Books& branch, const std::function<void(const QString&)>& onStep)
        : books_(books), branch_(branch), onStep_(onStep)
    {}

    BranchMerge run()
    {
        takeDocuments(books_.pokladna, branch_.pokladna, &Pokladna::oznpo, admitted(books_.pokl, &Pokl::drupo),
                      [&](const Pokladna& row) {
                          payments_.insert(row.id);
                          ++result_.cash;
                      });
        replaceAdmitted(books_.pokl, branch_.pokl, &Pokl::drupo);
        takeDocuments(books_.platby, branch_.platby, &Platby::banpl, admitted(books_.uctyb, &Uctyb::druuc),
                      [&](const Platby& row) {
                          payments_.insert(row.id);
                          ++result_.bank;
                      });
        replaceAdmitted(books_.uctyb, branch_.uctyb, &Uctyb::druuc);
        takeDocuments(books_.faktury, branch_.faktury, &Faktury::drufa, admitted(books_.drufakt, &Drufakt::drufa),
                      [&](const Faktury& row) {
                          invoices_.insert(row.id, false);
                          ++(row.smefa == "D" ? result_.supplier : result_.customer);
                      });
        replaceAdmitted(books_.drufakt, branch_.drufakt, &Drufakt::drufa);
        takenBefore_ = journalTakenBefore();
        takeUpWaiting();
        step("Vybírám položky přenos pro zaúčtování - PLAFA");
        takePairings();
        step("Vybírám položky přenos pro zaúčtování - HLAKNIF");
        takeJournal();
        takeInternalDocuments();
        replaceAdmitted(books_.drudokl, branch_.drudokl, &Drudokl::druh);
        return result_;
    }

private:
    void step(const QString& text) const
    {
        if (onStep_)
            onStep_(text);
    }

    /// The codes of a code list whose import switch is on here.
    template <class Row>
    QSet<QString> admitted(const Table<Row>& codes, QString Row::*code)
    {
        QSet<QString> found;
        for (const Row& row : codes.rows())
            if (row.imp_ano)
                found.insert(row.*code);
        return found;
    }

    template <class Row, class Taken>
    void takeDocuments(Table<Row>& ours, const Table<Row>& theirs, QString Row::*code, const QSet<QString>& codes,
                       const Taken& taken)
    {
        for (const Row& row : theirs.rows()) {
            if (!codes.contains(row.*code))
                continue;
            if (row.id.trimmed().isEmpty()) {
                ++result_.withoutId;
                continue;
            }
            if (ours.find(Row::Id == row.id))
                continue;
            ours.append(copied(row));
            taken(row);
        }
    }

    /// The branch keeps these codes, so its rows take the place of ours, field by field; the switch stays on. A field
    /// that the branch's older layout lacks keeps what it holds here.
    template <class Row>
    void replaceAdmitted(Table<Row>& ours, const Table<Row>& theirs, QString Row::*code)
    {
        QHash<QString, RecordNumber> here;
        for (const Row& row : ours.rows())
            if (row.imp_ano && !here.contains(row.*code))
                here.insert(row.*code, row.recno);
        const Structure& structure = Row::structure();
        std::vector<int> shared;
        for (int field = 0; field < int(structure.fields().size()); ++field)
            if (theirs.hasField(structure.fields()[field].name))
                shared.push_back(field);
        for (const Row& row : theirs.rows())
            if (const RecordNumber recno = here.value(row.*code); recno != 0)
                ours.edit(recno, [&](Row& mine) {
                    for (const int field : shared)
                        structure.set(&mine, field, structure.get(&row, field));
                    mine.imp_ano = true;
                });
    }

    /// The invoice held here that a pairing names. A blank ID names none: older invoices here may have one too.
    std::optional<Faktury> heldInvoice(const QString& id) const
    {
        if (id.trimmed().isEmpty())
            return std::nullopt;
        return books_.faktury.find(Faktury::Id == id);
    }

    /// Lowers the remainder of an invoice held here by what a pairing settles, and names the pairing as its last.
    void settle(const Faktury& invoice, const Plafa& pairing)
    {
        books_.faktury.edit(invoice, [&](Faktury& row) {
            row.zbyfa -= pairing.zcasfa;
            if (row.cizmfa) {
                row.zbyfam -= pairing.zcasfam;
                row.zrufa = row.zbyfa.isZero() && row.zbyfam.isZero();
            } else {
                row.zbyfam = row.zbyfa;
                row.zrufa = row.zbyfa.isZero();
            }
            row.zpufa = pairing.zplatba;
            row.ozbfa = pairing.zoznpl;
            row.pobdfa = pairing.zobdpl;
            row.zplfa = pairing.zdatpl;
            row.cvufa = pairing.zcvupl;
            row.pcafa = pairing.zcasfa;
        });
    }

    /// Payments first, so that the write-offs and offsets know which invoices held here the run pays.
    void takePairings()
    {
        knowPairingsHere();
        const std::vector<Plafa> pairings = branch_.plafa.rows();
        for (const Plafa& pairing : pairings) {
            if (!isPayment(pairing) || !payments_.contains(pairing.zidpl))
                continue;
            if (!isInvoiceSide(pairing.zsmefa) || invoices_.value(pairing.zidfa, true) == false) {
                books_.plafa.append(copied(pairing));
            } else if (const auto invoice = heldInvoice(pairing.zidfa)) {
                books_.plafa.append(copied(pairing));
                settle(*invoice, pairing);
                invoices_.insert(pairing.zidfa, true);
            } else {
                result_.unpaired << "Chyba při zatřídění platby " + pairing.zplatba + "-" + pairing.zoznpl + " " +
                                        QString::number(pairing.zcvupl).rightJustified(10);
            }
        }
        std::map<QString, std::vector<Plafa>> held;
        std::map<std::pair<QString, QString>, int> alike;
        for (const Plafa& pairing : pairings) {
            if (isPayment(pairing) || !isInvoiceSide(pairing.zsmefa) || !invoices_.contains(pairing.zidfa))
                continue;
            const QString content = pairingContentOf(pairing);
            const int nth = ++alike[{pairing.zidfa, content}];
            if (!invoices_.value(pairing.zidfa)) {
                // A new invoice came with the remainder that these left.
                books_.plafa.append(copied(pairing));
                pairingsNow_[pairing.zidfa].insert(content);
                noteBranchPairing(pairing.zidfa, content, nth, true);
                continue;
            }
            auto [at, fresh] = held.try_emplace(pairing.zidfa);
            if (fresh)
                at->second = books_.plafa.where(Plafa::Zidfa == pairing.zidfa).rows();
            if (pairingHere(at->second, pairing, content, nth)) {
                saldoDays_[pairing.zidfa].before.insert(pairing.zdatum);
                continue;
            }
            // A write-off whose lines cannot be told from those of a correction that waits waits with them.
            if (waitsWithCorrection(pairing.zidfa, pairing.zdatum)) {
                waitingDays_.insert({pairing.zidfa, pairing.zdatum});
                waited_.insert(pairing.zidfa);
                continue;
            }
            // The invoice is held here: a payment of this run has just settled it.
            if (const auto invoice = heldInvoice(pairing.zidfa)) {
                books_.plafa.append(copied(pairing));
                settle(*invoice, pairing);
                cameNow_[pairing.zidfa].push_back(pairing);
                saldoDays_[pairing.zidfa].now.insert(pairing.zdatum);
                pairingsNow_[pairing.zidfa].insert(content);
                noteBranchPairing(pairing.zidfa, content, nth, true);
            }
        }
        for (const auto& [invoice, settled] : invoices_.asKeyValueRange())
            if (settled)
                withdrawUndone(invoice);
    }

    /// A write-off or offset that this books took from the branch and that the branch holds no longer, undone there
    /// or lost with a restore, goes here too, with the copies of its lines, and the remainder of the invoice here rises
    /// by it: the branch sends it again once it holds it again. Rows alike cannot be told apart, so the branch's count
    /// of them tells how many go. They stay where the copies of the lines that came with them and are gone from the
    /// branch are none, as a journal without IDs or a record from before merges tied lines to write-offs leaves, or
    /// do not balance, as the lines of whole documents do, or are not known as the branch's by a payment of the
    /// invoice that it still holds, and where a copy of their invoice and period is held fast here, so that the lines
    /// here still balance.
    void withdrawUndone(const QString& invoice)
    {
        const auto held = heldInvoice(invoice);
        if (!held || !branch_.hlaknif.hasField(u"ID_RADKU") || !branch_.faktury.find(Faktury::Id == invoice))
            return;
        const BranchJournal& journal = journalOfBranch();
        const std::map<QString, int>& there = pairingsAlike(invoice, true);
        std::map<QString, std::vector<Plafa>> alike;
        // What told the branch when they came: its payments of the invoice, also those that it lost since, which this
        // books keeps, and those of desks and accounts that this books does not admit, which it holds alone, and the
        // invoice when it came with the branch's pack. The lines that came with them were recorded under the same;
        // another branch's payments and the invoice that it brought tell that one.
        QStringList origins = originsOf(invoice);
        if (!origins.contains("F" + invoice))
            origins << "F" + invoice;
        for (const Plafa& row : books_.plafa.where(Plafa::Zidfa == invoice).rows()) {
            if (!isPayment(row))
                alike[pairingContentOf(row)].push_back(row);
            else if (!row.zidpl.trimmed().isEmpty() && !origins.contains(row.zidpl))
                origins << row.zidpl;
        }
        const QStringList payments = paymentsOf(invoice);
        std::optional<std::vector<Hlaknif>> linesHere;
        for (const auto& [content, rows] : alike) {
            const auto kept = there.find(content);
            const int undone =
                std::min(branchTaken(invoice, content) - (kept == there.end() ? 0 : kept->second), int(rows.size()));
            if (undone <= 0)
                continue;
            if (!linesHere)
                linesHere = books_.hlaknif.where(Hlaknif::Sid == invoice).rows();
            // The copies are known as the branch's by its payments that it still holds: the invoice alone may be held
            // by several branches.
            std::vector<Hlaknif> gone, still;
            for (const Hlaknif& copy : *linesHere)
                if (isSaldoLine(copy) && !copy.id_radku.trimmed().isEmpty() &&
                    takenBefore_.contains(takenIdMark(copy.id_radku)) &&
                    takenBefore_.contains(pairingMark(copy.id_radku, content)) &&
                    std::ranges::any_of(payments, [&](const QString& payment) {
                        return takenBefore_.contains(originMark(copy.id_radku, payment));
                    }))
                    (journal.ids.contains(copy.id_radku) ? still : gone).push_back(copy);
            // A row that the branch changed in place, while it holds every line that came with it, came with this run
            // as a row of a content new here, of its day, with no line new here of its own: the lines new here of
            // that day, if any, are those of the other rows of the day that came. The row here goes for it, and the
            // lines stay, tied to it from now on.
            std::vector<Plafa> changed;
            if (gone.empty() && !still.empty()) {
                const QDate day = rows.back().zdatum;
                Decimal debit, credit;
                for (const Hlaknif& line : branch_.hlaknif.where(Hlaknif::Sid == invoice).rows())
                    if (line.dat == day && isNewSaldoLine(line)) {
                        debit += line.md;
                        credit += line.dal;
                    }
                const Decimal linesNew = std::max(debit, credit);
                for (const Plafa& now : cameNow_[invoice]) {
                    if (int(changed.size()) >= undone || now.zdatum != day || changedInPlace_.contains(&now))
                        continue;
                    Decimal others;
                    for (const Plafa& other : cameNow_[invoice])
                        if (&other != &now && other.zdatum == day && !changedInPlace_.contains(&other))
                            others += other.zcasfa.abs();
                    if (linesNew <= others) {
                        changed.push_back(now);
                        changedInPlace_.insert(&now);
                    }
                }
            }
            Decimal balance;
            for (const Hlaknif& copy : gone)
                balance += copy.md - copy.dal;
            if (gone.empty() ? changed.empty()
                             : !balance.isZero() || std::ranges::any_of(*linesHere, [&](const Hlaknif& line) {
                                   return line.dtyp == "UC" && isReadOnly(line) &&
                                          std::ranges::any_of(
                                              gone, [&](const Hlaknif& copy) { return copy.obdobi == line.obdobi; });
                               }))
                continue;
            const std::vector<Hlaknif>& told = gone.empty() ? still : gone;
            for (int nth = 0; nth < (gone.empty() ? int(changed.size()) : undone); ++nth) {
                const Plafa& row = rows[rows.size() - 1 - nth];
                books_.plafa.remove(row.recno);
                books_.faktury.edit(held->recno, [&](Faktury& invoiceHere) {
                    invoiceHere.zbyfa += row.zcasfa;
                    if (invoiceHere.cizmfa) {
                        invoiceHere.zbyfam += row.zcasfam;
                        invoiceHere.zrufa = invoiceHere.zbyfa.isZero() && invoiceHere.zbyfam.isZero();
                    } else {
                        invoiceHere.zbyfam = invoiceHere.zbyfa;
                        invoiceHere.zrufa = invoiceHere.zbyfa.isZero();
                    }
                });
                const int taken = branchTaken(invoice, content);
                for (const QString& origin : origins)
                    if (std::ranges::any_of(told, [&](const Hlaknif& copy) {
                            return takenBefore_.contains(originMark(copy.id_radku, origin));
                        }))
                        forgetMark(pairingFromMark(invoice, content, taken, origin));
                forgetMark(pairingHereMark(invoice, content, pairingsByRecord(invoice, content)));
            }
            for (const Plafa& now : changed)
                for (const Hlaknif& copy : still)
                    note(pairingMark(copy.id_radku, pairingContentOf(now)));
            for (const Hlaknif& copy : gone) {
                books_.hlaknif.remove(copy.recno);
                note(removedMark(copy.id_radku, timesOf(takenBefore_, removedMark, copy.id_radku) + 1));
            }
            hereAlike_.erase(invoice);
            linesHere.reset();
        }
    }

    /// Takes `mark` out of the record, as what it told is no longer so.
    void forgetMark(const QString& mark)
    {
        if (takenBefore_.remove(mark)) {
            Table<posting::TakenFile> taken = posting::takenFiles(books_);
            taken.where(posting::TakenFile::Buffer == branchJournal && posting::TakenFile::Sha256 == mark).remove();
        }
        if (noted_.remove(mark))
            std::erase_if(taking_, [&](const posting::TakenFile& row) { return row.sha256 == mark; });
    }

    /// The branch's journal, read once: its lines, their IDs, the content mark of each saldo line, and where the saldo
    /// lines of each invoice lie.
    struct BranchJournal {
        std::vector<Hlaknif> lines;
        QSet<QString> ids;
        std::vector<QString> marks;
        QHash<QString, std::vector<std::size_t>> saldoOf;
    };
    const BranchJournal& journalOfBranch()
    {
        if (!branchJournal_) {
            BranchJournal& journal = branchJournal_.emplace();
            journal.lines = branch_.hlaknif.rows();
            for (const Hlaknif& line : journal.lines)
                if (!line.id_radku.trimmed().isEmpty())
                    journal.ids.insert(line.id_radku);
            journal.marks = contentMarks(journal.lines);
            for (std::size_t at = 0; at < journal.lines.size(); ++at)
                if (!journal.marks[at].isEmpty())
                    journal.saldoOf[journal.lines[at].sid].push_back(at);
        }
        return *branchJournal_;
    }

    /// Whether a record of this run or an earlier merge holds `mark`.
    bool noted(const QString& mark) const { return takenBefore_.contains(mark) || noted_.contains(mark); }

    /// Records `mark` with this run, once.
    void note(const QString& mark)
    {
        if (!noted(mark)) {
            noted_.insert(mark);
            taking_.push_back(recordOf(mark));
        }
    }

    /// The first merge that keeps the record of whence each pairing here came notes the rows here that no record knows
    /// yet: only they may be those that an older merge took. A row that no record knows beyond them is this books'
    /// own, which a branch's write-off alike never stands for, and so is one of them whose day holds only saldo lines
    /// of this books' own.
    void knowPairingsHere()
    {
        if (noted(pairingsKnownMark()))
            return;
        std::map<std::pair<QString, QString>, int> alike;
        std::map<std::pair<QString, QString>, QDate> days;
        for (const Plafa& pairing : books_.plafa.rows())
            if (!isPayment(pairing) && !pairing.zidfa.trimmed().isEmpty()) {
                const std::pair<QString, QString> key{pairing.zidfa, pairingContentOf(pairing)};
                ++alike[key];
                days[key] = pairing.zdatum;
            }
        for (const auto& [key, count] : alike) {
            const int unknown = count - pairingsByRecord(key.first, key.second);
            if (unknown > 0 && !onlyOwnLinesOf(key.first, days.at(key)))
                for (int nth = 1; nth <= unknown; ++nth)
                    note(olderPairingMark(key.first, key.second, nth));
        }
        note(pairingsKnownMark());
    }

    /// Whether the saldo lines here of the invoice of the day `day`, on which a write-off or offset posts its lines,
    /// are all this books' own: each has an ID that no merge took. A merge takes a branch's write-off with its lines,
    /// which a record knows by their IDs, or which lack one where an older version wrote them.
    bool onlyOwnLinesOf(const QString& invoice, const QDate& day)
    {
        bool any = false;
        for (const Hlaknif& line : books_.hlaknif.where(Hlaknif::Sid == invoice).rows()) {
            if (line.dat != day || !isSaldoLine(line))
                continue;
            if (line.id_radku.trimmed().isEmpty() || noted(takenIdMark(line.id_radku)))
                return false;
            any = true;
        }
        return any;
    }

    /// How many times the numbered mark `mark` of the invoice's pairings alike to `pairing` is recorded.
    int timesNoted(QString (*mark)(const QString&, const QString&, int), const QString& invoice,
                   const QString& pairing) const
    {
        int times = 0;
        while (noted(mark(invoice, pairing, times + 1)))
            ++times;
        return times;
    }

    /// How many of the `alike` rows here of the invoice's pairings alike to `pairing` no record knows and may have
    /// come with an older merge: none of this books' own written since the record began.
    int untrackedHere(const QString& invoice, const QString& pairing, int alike) const
    {
        const int unknown = std::max(0, alike - pairingsByRecord(invoice, pairing));
        if (!noted(pairingsKnownMark()))
            return unknown;
        const int older =
            timesNoted(olderPairingMark, invoice, pairing) - timesNoted(claimedPairingMark, invoice, pairing);
        return std::clamp(older, 0, unknown);
    }

    /// The periods of an invoice held here in which a correction at the branch waits: the branch holds a line new
    /// here in the period, whose lines here are held fast, and the copy of a line that the branch no longer holds
    /// would go there once it may. The lines new here of such a period wait, unrecorded, and come as the copy goes,
    /// so that the lines here still balance.
    const std::set<Period>& waitingPeriodsOf(const QString& invoice)
    {
        auto [at, fresh] = waitingPeriods_.try_emplace(invoice);
        if (!fresh)
            return at->second;
        std::set<Period> periods;
        for (const Hlaknif& line : branch_.hlaknif.where(Hlaknif::Sid == invoice).rows())
            if (isNewSaldoLine(line))
                periods.insert(line.obdobi);
        if (periods.empty())
            return at->second;
        const QSet<QString>& branchIds = journalOfBranch().ids;
        const std::vector<Hlaknif> here = books_.hlaknif.where(Hlaknif::Sid == invoice).rows();
        std::set<Period> held;
        for (const Hlaknif& line : here)
            if (line.dtyp == "UC" && periods.contains(line.obdobi) && isReadOnly(line))
                held.insert(line.obdobi);
        for (const Hlaknif& copy : here)
            if (held.contains(copy.obdobi) && !copy.id_radku.trimmed().isEmpty() &&
                takenBefore_.contains(takenIdMark(copy.id_radku)) && !branchIds.contains(copy.id_radku) &&
                cameFromBranch(copy, takenBefore_) && holdsPairingsOf(copy.id_radku, invoice, takenBefore_))
                at->second.insert(copy.obdobi);
        // The pairings here are counted again once the run has taken its own.
        hereAlike_.erase(invoice);
        return at->second;
    }

    /// A settlement line of the branch outside a payment, with an ID that no merge took yet.
    bool isNewSaldoLine(const Hlaknif& line) const
    {
        return isSaldoLine(line) && !line.id_radku.trimmed().isEmpty() &&
               !takenBefore_.contains(takenIdMark(line.id_radku));
    }

    /// Whether a write-off or offset of the invoice of the day `day` waits with a correction: a line new here of that
    /// day, where the write-off posts its lines, is of a period where a correction waits, so the lines of the two
    /// cannot be told apart. It comes with its lines at the first merge after the copy may go.
    bool waitsWithCorrection(const QString& invoice, const QDate& day)
    {
        const std::set<Period>& periods = waitingPeriodsOf(invoice);
        return !periods.empty() &&
               std::ranges::any_of(branch_.hlaknif.where(Hlaknif::Sid == invoice).rows(), [&](const Hlaknif& line) {
                   return line.dat == day && isNewSaldoLine(line) && periods.contains(line.obdobi);
               });
    }

    /// Whether the `nth` of the branch's write-offs and offsets of an invoice held here alike to `pairing` is here
    /// already. Rows alike cannot be told apart, and another branch may have sent one alike, so the merge records how
    /// many of them came from each branch, known by what tells it, and how many from any. A row here alike that no
    /// record knows came with a merge that recorded none, and stands for the branch's, unless it is this books' own.
    /// One that a branch back on books from before its payments sends again, once known here, is known by a saldo
    /// line that came with it, and this books' own rows alike stand for none of those either.
    bool pairingHere(const std::vector<Plafa>& here, const Plafa& pairing, const QString& content, int nth)
    {
        const QString& invoice = pairing.zidfa;
        if (std::ranges::any_of(originsOf(invoice), [&](const QString& origin) {
                return takenBefore_.contains(pairingFromMark(invoice, content, nth, origin));
            })) {
            noteBranchPairing(invoice, content, nth, false);
            return true;
        }
        auto [at, fresh] = untracked_.try_emplace({invoice, content});
        Untracked& pool = at->second;
        if (fresh) {
            pool.alike = int(std::ranges::count_if(here, [&](const Plafa& row) { return sameFields(row, pairing); }));
            pool.left = untrackedHere(invoice, content, pool.alike);
            pool.own = std::max(0, pool.alike - pairingsByRecord(invoice, content)) - pool.left;
            pool.byLine = branchTaken(invoice, content) == 0 && cameWithLine(invoice, content);
        }
        if (pool.left > 0 && (!itsLinesAreNew(pairing) || replacesCopiesWithoutIds(pairing))) {
            --pool.left;
            if (noted(pairingsKnownMark()))
                note(claimedPairingMark(invoice, content, timesNoted(claimedPairingMark, invoice, content) + 1));
            noteBranchPairing(invoice, content, nth, true);
            return true;
        }
        if (pool.byLine && pool.alike - pool.own >= nth) {
            noteBranchPairing(invoice, content, nth, false);
            return true;
        }
        return false;
    }

    /// Whether the branch holds saldo lines of the pairing's invoice of its day and none of them came here: each has an
    /// ID that no merge took, no merge took a line alike from this branch, and no line equal to it without an ID is
    /// here, as a merge that knew no IDs left. A write-off or offset posts its lines on its own day and comes with
    /// them, so it is new here too, and a row here that no record knows, such as one alike that an older merge took
    /// from another branch, stands for none of the branch's. A branch that wrote every line of the day anew since an
    /// older merge took them no longer holds the copies here that came from it.
    bool itsLinesAreNew(const Plafa& pairing)
    {
        const BranchJournal& journal = journalOfBranch();
        std::optional<std::vector<Hlaknif>> here;
        bool any = false;
        const auto saldo = journal.saldoOf.constFind(pairing.zidfa);
        if (saldo == journal.saldoOf.cend())
            return false;
        for (const std::size_t at : *saldo) {
            const Hlaknif& line = journal.lines[at];
            if (line.dat != pairing.zdatum)
                continue;
            if (!isNewSaldoLine(line) || takenFromBranch(journal.marks[at], line.sid, takenBefore_))
                return false;
            if (!here)
                here = books_.hlaknif.where(Hlaknif::Sid == pairing.zidfa).rows();
            if (std::ranges::any_of(*here, [&](const Hlaknif& each) {
                    return each.id_radku.trimmed().isEmpty() && sameFields(unmarked(each), unmarked(line));
                }))
                return false;
            any = true;
        }
        // A copy here of a saldo line of that day that came from this branch and that the branch holds no longer was
        // written anew there: the write-off came with it. One that came with no write-off or offset, such as a line
        // of the move of the invoice to another account, tells nothing of it when the branch deletes it.
        return any && here && std::ranges::none_of(*here, [&](const Hlaknif& copy) {
                   return copy.dat == pairing.zdatum && isSaldoLine(copy) && !copy.id_radku.trimmed().isEmpty() &&
                          !journal.ids.contains(copy.id_radku) && takenBefore_.contains(takenIdMark(copy.id_radku)) &&
                          !takenBefore_.contains(pairingCountMark(copy.id_radku, 0)) &&
                          cameFromBranch(copy, takenBefore_);
               });
    }

    /// Whether the branch, now on a version that writes line IDs, wrote anew every saldo line of the pairing's day of
    /// which a merge took a copy by content, without an ID, from a version that wrote none: the copies of that day
    /// that the branch holds alike no longer go, and the pairing stands for the row that came with them, as does each
    /// other pairing of that day that an older row stands for, while what the copies that went settled covers it: a
    /// write-off of that day beyond them is new, whatever older row alike, such as another branch's, is here. Copies
    /// held fast here stay, and so the pairing is taken for a new one, as before.
    bool replacesCopiesWithoutIds(const Plafa& pairing)
    {
        if (const auto replaced = replacedDays_.find({pairing.zidfa, pairing.zdatum});
            replaced != replacedDays_.end()) {
            if (replaced->second < pairing.zcasfa.abs())
                return false;
            replaced->second -= pairing.zcasfa.abs();
            return true;
        }
        const BranchJournal& journal = journalOfBranch();
        const auto saldo = journal.saldoOf.constFind(pairing.zidfa);
        if (saldo == journal.saldoOf.cend())
            return false;
        std::vector<Hlaknif> gone;
        const std::vector<Hlaknif> here = books_.hlaknif.where(Hlaknif::Sid == pairing.zidfa).rows();
        for (const Hlaknif& copy : here)
            if (copy.dat == pairing.zdatum && isSaldoLine(copy) && copy.id_radku.trimmed().isEmpty() &&
                takenFromBranch(markOf(contentOf(copy), "1"), copy.sid, takenBefore_) &&
                std::ranges::none_of(*saldo, [&](const std::size_t at) {
                    return sameFields(unmarked(journal.lines[at]), unmarked(copy));
                })) {
                if (std::ranges::any_of(here, [&](const Hlaknif& line) {
                        return line.dtyp == "UC" && line.obdobi == copy.obdobi && isReadOnly(line);
                    }))
                    return false;
                gone.push_back(copy);
            }
        // The copies of a whole document balance: either side tells what they settled, also where the branch kept
        // one of their lines alike.
        Decimal debit, credit;
        for (const Hlaknif& copy : gone) {
            books_.hlaknif.remove(copy.recno);
            debit += copy.md;
            credit += copy.dal;
        }
        if (!gone.empty())
            replacedDays_[{pairing.zidfa, pairing.zdatum}] = std::max(debit, credit) - pairing.zcasfa.abs();
        return !gone.empty();
    }

    /// How many rows alike, by `content`, of the invoice's pairings here came from branches by record.
    int pairingsByRecord(const QString& invoice, const QString& content) const
    {
        int times = 0;
        while (takenBefore_.contains(pairingHereMark(invoice, content, times + 1)) ||
               noted_.contains(pairingHereMark(invoice, content, times + 1)))
            ++times;
        return times;
    }

    /// How many of the branch's write-offs and offsets alike, by `content`, of the invoice are here by record.
    int branchTaken(const QString& invoice, const QString& content)
    {
        int taken = 0;
        while (std::ranges::any_of(originsOf(invoice), [&](const QString& origin) {
            const QString mark = pairingFromMark(invoice, content, taken + 1, origin);
            return takenBefore_.contains(mark) || noted_.contains(mark);
        }))
            ++taken;
        return taken;
    }

    /// Whether the branch holds a saldo line of the invoice that came here with a write-off or offset alike.
    bool cameWithLine(const QString& invoice, const QString& content) const
    {
        for (const Hlaknif& line : branch_.hlaknif.where(Hlaknif::Sid == invoice).rows())
            if (!line.id_radku.trimmed().isEmpty() && takenBefore_.contains(takenIdMark(line.id_radku)) &&
                takenBefore_.contains(pairingMark(line.id_radku, content)))
                return true;
        return false;
    }

    /// Records that the `nth` of the branch's write-offs and offsets of the invoice alike is here, under what tells
    /// the branch now, and, when it is new here by record (`counted`), that one more row alike came from a branch.
    void noteBranchPairing(const QString& invoice, const QString& content, int nth, bool counted)
    {
        if (counted)
            note(pairingHereMark(invoice, content, pairingsByRecord(invoice, content) + 1));
        for (const QString& origin : originsOf(invoice))
            if (!origin.startsWith(u'F') || !invoices_.value(invoice))
                note(pairingFromMark(invoice, content, nth, origin));
    }

    /// The row of the record of files taken that keeps the mark `mark` of this run.
    posting::TakenFile recordOf(const QString& mark) const
    {
        return {.sha256 = mark,
                .soubor = branch_.folder.left(254),
                .buffer = branchJournal,
                .datum = books_.station.datum,
                .prijato = true,
                .uzivatel = books_.station.uz_cislo};
    }

    /// The settlement lines of the branch that earlier merges took, as the record of files taken keeps them.
    QSet<QString> journalTakenBefore() const
    {
        QSet<QString> marks;
        const Table<posting::TakenFile> taken = posting::takenFiles(books_);
        if (taken.exists())
            taken.where(posting::TakenFile::Buffer == branchJournal && posting::TakenFile::Prijato)
                .forEach([&](const posting::TakenFile& row) { marks.insert(row.sha256); });
        return marks;
    }

    /// A settlement line of an invoice comes again with each payment of the invoice, and this books may have corrected
    /// or deleted the one it took before. So each such line taken is recorded and never taken again. A line with an ID
    /// is known by it: when the branch has corrected it since, the branch's line takes the place of the copy here, and
    /// when the branch has deleted it, the copy goes. A line without one, which an older version wrote, is known by its
    /// content and by how many lines alike came before it at the branch; lines that came before they were recorded are
    /// known by a line equal to them here.
    void takeJournal()
    {
        const QSet<QString>& takenBefore = takenBefore_;
        std::vector<posting::TakenFile> taking = std::move(taking_);
        const auto record = [&](const QString& mark) {
            if (!takenBefore.contains(mark))
                taking.push_back(recordOf(mark));
        };
        const auto isBranchCopy = [&](const Hlaknif& line) {
            return !line.id_radku.trimmed().isEmpty() && takenBefore.contains(takenIdMark(line.id_radku));
        };
        // The lines here of each invoice held here whose lines this run reads: the copies of the branch's lines known
        // by their IDs, and the others as they stand but for their marks.
        std::map<QString, std::vector<Hlaknif>> copies, held;
        const auto linesHere = [&](const QString& invoice) {
            if (!copies.contains(invoice)) {
                std::vector<Hlaknif>& known = copies[invoice];
                std::vector<Hlaknif>& others = held[invoice];
                for (const Hlaknif& line : books_.hlaknif.where(Hlaknif::Sid == invoice).rows()) {
                    (isBranchCopy(line) ? known : others).push_back(line);
                    if (line.dtyp == "UC" && isReadOnly(line))
                        heldFast_.insert({invoice, line.obdobi});
                }
            }
        };
        const BranchJournal& journal = journalOfBranch();
        const std::vector<Hlaknif>& lines = journal.lines;
        const QSet<QString>& branchIds = journal.ids;
        const std::vector<QString>& marks = journal.marks;
        const std::set<std::pair<QString, QDate>> recordedDays = daysRecorded(lines, marks, takenBefore);
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const Hlaknif& line = lines[at];
            const QChar document = line.dtyp.isEmpty() ? QChar() : line.dtyp.front();
            const bool namesInvoice = line.styp.startsWith(u'F');
            bool take = false;
            if (document == u'F') {
                take = invoices_.value(line.did, true) == false;
            } else if (document == u'P' || document == u'B') {
                take = payments_.contains(line.did) && (!namesInvoice || invoices_.contains(line.sid));
            } else if (namesInvoice) {
                const QString& mark = marks[at];
                const bool hasId = !line.id_radku.trimmed().isEmpty();
                bool heldBack = false;
                // A line of its own that a copy held fast here keeps out, with none to stand for it, is not yet taken.
                bool waits = false;
                int replaced = 0;
                if (invoices_.contains(line.sid)) {
                    take = true;
                    // Lines of an invoice held here come with every run that pays it; those taken before stay single.
                    if (invoices_.value(line.sid)) {
                        linesHere(line.sid);
                        // A line new here that a correction waiting for a held copy wrote, or of a write-off that
                        // waits with it, waits unrecorded.
                        if (isNewSaldoLine(line) && (waitingPeriodsOf(line.sid).contains(line.obdobi) ||
                                                     waitingDays_.contains({line.sid, line.dat}))) {
                            waited_.insert(line.sid);
                            continue;
                        }
                        // So does a line new by its content of a branch back on a version without IDs, which the
                        // branch may have written in place of a copy held fast here that it holds alike no longer.
                        if (!hasId && !takenBefore.contains(mark) &&
                            std::ranges::any_of(copies[line.sid], [&](const Hlaknif& copy) {
                                return copy.obdobi == line.obdobi && heldFast_.contains({line.sid, copy.obdobi}) &&
                                       replacedOnAnOlderVersion(copy, takenBefore);
                            })) {
                            waited_.insert(line.sid);
                            continue;
                        }
                        if (hasId && takenBefore.contains(takenIdMark(line.id_radku))) {
                            take = false;
                            replaced = replacementsOf(takenBefore, line.id_radku);
                            const int returned = timesOf(takenBefore, returnedMark, line.id_radku);
                            if (timesOf(takenBefore, removedMark, line.id_radku) > returned &&
                                std::ranges::none_of(copies[line.sid], [&](const Hlaknif& copy) {
                                    return copy.id_radku == line.id_radku;
                                })) {
                                // A branch back on books from before the correction that deleted the line holds it
                                // again, and it comes again.
                                take = true;
                                record(returnedMark(line.id_radku, returned + 1));
                            } else if (!takenBefore.contains(takenFormMark(line, replaced))) {
                                heldBack = !replaceCopy(copies[line.sid], line);
                                if (!heldBack)
                                    record(replacedMark(line.id_radku, ++replaced));
                            }
                        } else {
                            std::vector<Hlaknif>& others = held[line.sid];
                            // A line here alike that came under this content from other branches alone is theirs.
                            const bool ofOthers =
                                takenBefore.contains(mark) && !takenFromBranch(mark, line.sid, takenBefore);
                            // A line here with an ID of another is no copy of this one: this books' own is such,
                            // also beside a line of a branch that writes none, as a copy of a branch's line with an
                            // ID is known by its record.
                            const auto equal =
                                ofOthers ? others.end() : std::ranges::find_if(others, [&](const Hlaknif& each) {
                                    return (each.id_radku.trimmed().isEmpty() || each.id_radku == line.id_radku) &&
                                           sameFields(unmarked(each), unmarked(line));
                                });
                            if (equal != others.end()) {
                                take = false;
                            } else if (!takenFromBranch(mark, line.sid, takenBefore)) {
                                take = hasId || !cameBefore(line, recordedDays);
                            } else {
                                // The line that the mark was recorded for had an ID, and this one has another: it
                                // is a line of its own, such as a second write-off alike, or one that a correction
                                // wrote anew alike, whose replaced copy goes below. A copy held fast here stays,
                                // and so does a copy whose record tells nothing of its write-offs, also when changed
                                // here since it was taken alike: when no write-off or offset comes with the run, one
                                // of them stands for the line instead. Where none does and the branch still holds
                                // every line of its own whose copy is kept here in the period, none was replaced:
                                // the line comes, such as a third write-off alike. The copies of another branch's
                                // lines, which it never holds, replace none of its own.
                                const bool ofItsOwn = hasId && takenBefore.contains(idLineMark(mark));
                                take = ofItsOwn && !heldFast_.contains({line.sid, line.obdobi}) &&
                                       (!pairingsNow_[line.sid].empty() ||
                                        std::ranges::none_of(copies[line.sid], [&](const Hlaknif& copy) {
                                            return !branchIds.contains(copy.id_radku) &&
                                                   takenAlike(copy, line, takenBefore) &&
                                                   cameFromBranch(copy, takenBefore) &&
                                                   !holdsPairingsOf(copy.id_radku, line.sid, takenBefore);
                                        }));
                                if (!take && hasId &&
                                    !standIn(copies[line.sid], line, branchIds, takenBefore, record)) {
                                    take = ofItsOwn && std::ranges::none_of(copies[line.sid], [&](const Hlaknif& copy) {
                                               return copy.obdobi == line.obdobi &&
                                                      !branchIds.contains(copy.id_radku) &&
                                                      cameFromBranch(copy, takenBefore);
                                           });
                                    // The copies it keeps out, of lines that the branch no longer holds, go once they
                                    // may change, and the line comes then; one that would stay keeps it out for good.
                                    // Another branch's copies are none of these, as this one never holds them.
                                    waits = ofItsOwn && !take && heldFast_.contains({line.sid, line.obdobi}) &&
                                            std::ranges::all_of(copies[line.sid], [&](const Hlaknif& copy) {
                                                return copy.obdobi != line.obdobi ||
                                                       branchIds.contains(copy.id_radku) ||
                                                       !cameFromBranch(copy, takenBefore) ||
                                                       holdsPairingsOf(copy.id_radku, line.sid, takenBefore);
                                            });
                                }
                            }
                            if (equal != others.end()) {
                                // A copy that an older version took learns the ID, so that corrections find it.
                                if (hasId && equal->id_radku.trimmed().isEmpty())
                                    books_.hlaknif.edit(equal->recno,
                                                        [&](Hlaknif& copy) { copy.id_radku = line.id_radku; });
                                others.erase(equal);
                            }
                        }
                    }
                    if (heldBack || waits)
                        waited_.insert(line.sid);
                    // By its content too, in case the branch goes back to a version without IDs, and by the branch
                    // that sent it, as another branch may send a line alike. A content that a record knows from no
                    // branch in particular stays so, as it may be any branch's.
                    const bool byBranch = takenBefore.contains(contentFromMark(mark));
                    if ((take || takenFromBranch(mark, line.sid, takenBefore)) &&
                        (byBranch || !takenBefore.contains(mark))) {
                        record(contentFromMark(mark));
                        for (const QString& origin : originsOf(line.sid))
                            if (!origin.startsWith(u'F') || !invoices_.value(line.sid))
                                record(contentOriginMark(mark, origin));
                    }
                    record(mark);
                    if (hasId) {
                        record(idLineMark(mark));
                        // A line new here belongs to the write-offs and offsets of its invoice that come with it.
                        // A run that brings none, as with a correction or a move of the invoice to another account,
                        // ties it to those the branch holds, if any: the count tells that it came with no other.
                        if (take && !takenBefore.contains(takenIdMark(line.id_radku))) {
                            const std::set<QString>& now = pairingsNow_[line.sid];
                            const std::set<QString>& pairings = now.empty() ? branchPairingsOf(line.sid) : now;
                            for (const QString& pairing : pairings)
                                record(pairingMark(line.id_radku, pairing));
                            record(pairingCountMark(line.id_radku, qsizetype(pairings.size())));
                        }
                        // A line that waits, and a correction held back, come again with the next payment.
                        if (!waits)
                            record(takenIdMark(line.id_radku));
                        if (!heldBack && !waits)
                            record(takenFormMark(line, replaced));
                        for (const QString& origin : originsOf(line.sid))
                            if (!origin.startsWith(u'F') || !invoices_.value(line.sid))
                                record(originMark(line.id_radku, origin));
                    }
                }
            }
            if (take)
                books_.hlaknif.append(copied(line));
        }
        // A copy of a line that the branch no longer holds goes with it, also when the branch deleted all the lines of
        // the invoice, but only while the branch still holds the write-offs and offsets that the line came with: then a
        // correction deleted it. A branch that undid the pairing, or went back to books from before it, lacks the
        // pairing too, and the copy stays with the pairing row here where that stays. A journal of an older layout
        // holds no IDs: there the copy of a line taken with its ID goes when the branch holds no line alike to it. Each
        // going is recorded, so that the line comes again once the branch holds it again. A copy that stands for a line
        // takes the ID of the line it stood for back, and stays, when the branch holds that line again, as a branch
        // back on books from before the correction does.
        const auto adoptedFrom = [&](const QString& invoice, const Hlaknif& copy) -> const Hlaknif* {
            for (const Hlaknif& line : lines)
                if (line.sid == invoice && !line.id_radku.trimmed().isEmpty() &&
                    takenBefore.contains(adoptedMark(copy.id_radku, line.id_radku)) &&
                    std::ranges::none_of(copies[invoice],
                                         [&](const Hlaknif& each) { return each.id_radku == line.id_radku; }))
                    return &line;
            return nullptr;
        };
        for (const auto& [invoice, settled] : invoices_.asKeyValueRange())
            if (settled && !branch_.hlaknif.hasField(u"ID_RADKU")) {
                linesHere(invoice);
                for (const Hlaknif& copy : copies[invoice])
                    if (!heldFast_.contains({invoice, copy.obdobi}) && replacedOnAnOlderVersion(copy, takenBefore)) {
                        books_.hlaknif.remove(copy.recno);
                        record(removedMark(copy.id_radku, timesOf(takenBefore, removedMark, copy.id_radku) + 1));
                    }
            } else if (settled) {
                linesHere(invoice);
                for (Hlaknif& copy : copies[invoice]) {
                    if (branchIds.contains(copy.id_radku))
                        continue;
                    if (const Hlaknif* old = adoptedFrom(invoice, copy)) {
                        books_.hlaknif.edit(copy.recno, [&](Hlaknif& mine) { mine.id_radku = old->id_radku; });
                        copy.id_radku = old->id_radku;
                    } else if (!heldFast_.contains({invoice, copy.obdobi}) && cameFromBranch(copy, takenBefore) &&
                               holdsPairingsOf(copy.id_radku, invoice, takenBefore)) {
                        books_.hlaknif.remove(copy.recno);
                        record(removedMark(copy.id_radku, timesOf(takenBefore, removedMark, copy.id_radku) + 1));
                    }
                }
            }
        noteWaiting();
        std::ranges::move(taking_, std::back_inserter(taking));
        if (taking.empty())
            return;
        posting::madeTakenFiles(books_).appendAll(taking);
    }

    /// The payments of the invoice that the branch holds: they tell it from another branch that holds the invoice.
    QStringList paymentsOf(const QString& invoice)
    {
        QStringList payments = originsOf(invoice);
        payments.removeAll("F" + invoice);
        return payments;
    }

    /// Whether something of the invoice that the branch whose books hold the payment `origin` sent waits here, by the
    /// record of an earlier merge.
    bool waitsHere(const QString& invoice, const QString& origin) const
    {
        return timesNoted(waitingMark, invoice, origin) > timesNoted(releasedMark, invoice, origin);
    }

    /// An invoice of the branch that is settled in full there may see no payment again, so whatever of it waits here
    /// is taken up by every later merge until it comes, with or without a payment. A branch back on books from before
    /// some of its payments is known by those it still holds.
    void takeUpWaiting()
    {
        std::map<QString, QSet<QString>> payments;
        for (const Plafa& pairing : branch_.plafa.rows())
            if (isPayment(pairing) && !pairing.zidpl.trimmed().isEmpty() && !pairing.zidfa.trimmed().isEmpty())
                payments[pairing.zidfa].insert(pairing.zidpl);
        for (const auto& [invoice, origins] : payments)
            if (!invoices_.contains(invoice) &&
                std::ranges::any_of(origins, [&](const QString& origin) { return waitsHere(invoice, origin); }) &&
                branch_.faktury.find(Faktury::Id == invoice) && heldInvoice(invoice))
                invoices_.insert(invoice, true);
        // Nor does an invoice whose last payment or write-off settled it in full: a correction of its saldo lines, or
        // the write-off itself, comes with the first merge after it.
        for (const Faktury& row : branch_.faktury.rows())
            if (row.zbyfa.isZero() && (!row.cizmfa || row.zbyfam.isZero()) && !invoices_.contains(row.id) &&
                saldoChangedSinceTaken(row.id) && heldInvoice(row.id))
                invoices_.insert(row.id, true);
    }

    /// Whether the branch holds a saldo line of the invoice, with an ID, that no merge took as it stands now: a line
    /// new here, or one that the branch corrected since its copy came.
    bool saldoChangedSinceTaken(const QString& invoice)
    {
        const BranchJournal& journal = journalOfBranch();
        const auto saldo = journal.saldoOf.constFind(invoice);
        return saldo != journal.saldoOf.cend() && std::ranges::any_of(*saldo, [&](const std::size_t at) {
                   const Hlaknif& line = journal.lines[at];
                   return !line.id_radku.trimmed().isEmpty() &&
                          (!takenBefore_.contains(takenIdMark(line.id_radku)) ||
                           !takenBefore_.contains(takenFormMark(line, replacementsOf(takenBefore_, line.id_radku))));
               });
    }

    /// Records which invoices read by this run wait now and which came, under each payment that tells the branch.
    void noteWaiting()
    {
        for (const auto& [invoice, settled] : invoices_.asKeyValueRange()) {
            if (!settled)
                continue;
            const bool waits = waited_.contains(invoice);
            for (const QString& origin : paymentsOf(invoice)) {
                if (waits == waitsHere(invoice, origin))
                    continue;
                if (waits)
                    note(waitingMark(invoice, origin, timesNoted(waitingMark, invoice, origin) + 1));
                else
                    note(releasedMark(invoice, origin, timesNoted(releasedMark, invoice, origin) + 1));
            }
        }
    }

    /// Whether a line of the invoice came from this branch under the content mark `mark`, or under it from a branch
    /// that a record of an older merge does not tell.
    bool takenFromBranch(const QString& mark, const QString& invoice, const QSet<QString>& takenBefore)
    {
        return takenBefore.contains(mark) && (!takenBefore.contains(contentFromMark(mark)) ||
                                              std::ranges::any_of(originsOf(invoice), [&](const QString& origin) {
                                                  return takenBefore.contains(contentOriginMark(mark, origin));
                                              }));
    }

    /// A line without an ID that no record knows may have come with a merge that recorded nothing yet, its copy since
    /// corrected here. A write-off or offset posts its lines on the day that it records, so a line of the day of one
    /// that was here before this run came with it, unless one of that day comes only now. Once a merge has recorded a
    /// line of the invoice of that day, it has recorded all it took of that day, and a line that no record knows is
    /// new, such as the move of the invoice to another account, which leaves no pairing.
    bool cameBefore(const Hlaknif& line, const std::set<std::pair<QString, QDate>>& recordedDays) const
    {
        const auto found = saldoDays_.find(line.sid);
        return found != saldoDays_.end() && found->second.before.contains(line.dat) &&
               !found->second.now.contains(line.dat) && !recordedDays.contains({line.sid, line.dat});
    }

    /// The mark of each of the branch's lines that settles an invoice outside a payment, known by its content and by
    /// how many lines alike came before it; blank for the other lines.
    static std::vector<QString> contentMarks(const std::vector<Hlaknif>& lines)
    {
        std::vector<QString> marks(lines.size());
        std::map<QByteArray, int> alike;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const Hlaknif& line = lines[at];
            if (!isSaldoLine(line))
                continue;
            const QByteArray content = contentOf(line);
            marks[at] = markOf(content, QByteArray::number(++alike[content]));
        }
        return marks;
    }

    /// The invoices and days of those lines that a record knows.
    static std::set<std::pair<QString, QDate>>
    daysRecorded(const std::vector<Hlaknif>& lines, const std::vector<QString>& marks, const QSet<QString>& takenBefore)
    {
        std::set<std::pair<QString, QDate>> days;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const Hlaknif& line = lines[at];
            if (!marks[at].isEmpty() &&
                (takenBefore.contains(marks[at]) ||
                 (!line.id_radku.trimmed().isEmpty() && takenBefore.contains(takenIdMark(line.id_radku)))))
                days.insert({line.sid, line.dat});
        }
        return days;
    }

    /// What tells the branch that sent the lines of an invoice from another branch: the payments of the invoice that
    /// its books hold, and the invoice itself. Each branch pays with desks and accounts of its own, and the lines of
    /// another branch are not its to delete. The invoice tells only of lines that came with it, as several branches
    /// may hold an invoice of this books.
    const QStringList& originsOf(const QString& invoice)
    {
        auto [at, fresh] = origins_.try_emplace(invoice);
        if (fresh) {
            for (const Plafa& pairing : branch_.plafa.where(Plafa::Zidfa == invoice).rows())
                if (isPayment(pairing) && !pairing.zidpl.trimmed().isEmpty())
                    at->second << pairing.zidpl;
            if (branch_.faktury.find(Faktury::Id == invoice))
                at->second << "F" + invoice;
        }
        return at->second;
    }

    /// The write-offs and offsets of the invoice that the branch holds, by content.
    const std::set<QString>& branchPairingsOf(const QString& invoice)
    {
        auto [at, fresh] = branchPairings_.try_emplace(invoice);
        if (fresh)
            for (const Plafa& pairing : branch_.plafa.where(Plafa::Zidfa == invoice).rows())
                if (!isPayment(pairing))
                    at->second.insert(pairingContentOf(pairing));
        return at->second;
    }

    /// How many pairing rows of the invoice alike to each there are at the branch (`there`) or here.
    const std::map<QString, int>& pairingsAlike(const QString& invoice, bool there)
    {
        auto [at, fresh] = (there ? branchAlike_ : hereAlike_).try_emplace(invoice);
        if (fresh)
            for (const Plafa& pairing : (there ? branch_ : books_).plafa.where(Plafa::Zidfa == invoice).rows())
                if (!isPayment(pairing))
                    ++at->second[pairingContentOf(pairing)];
        return at->second;
    }

    /// Whether the branch still holds every write-off and offset that the line with this ID came with, also when it
    /// came with none. A line taken before merges recorded what it came with tells nothing, and the answer is false.
    /// Pairing rows alike cannot be told apart: while the branch holds fewer of them than this books took from it, or
    /// holds here with no record of whence, it undid one of them or went back to books from before one, and any of
    /// their lines may be the lines of the one it lacks.
    bool holdsPairingsOf(const QString& id, const QString& invoice, const QSet<QString>& takenBefore)
    {
        const std::map<QString, int>& there = pairingsAlike(invoice, true);
        const std::map<QString, int>& here = pairingsAlike(invoice, false);
        qsizetype held = 0;
        for (const QString& pairing : branchPairingsOf(invoice))
            if (takenBefore.contains(pairingMark(id, pairing))) {
                const auto found = here.find(pairing);
                const int unknown = found == here.end() ? 0 : untrackedHere(invoice, pairing, found->second);
                if (branchTaken(invoice, pairing) + unknown > there.at(pairing))
                    return false;
                ++held;
            }
        return takenBefore.contains(pairingCountMark(id, held));
    }

    /// Whether the copy here of a line with its ID came from the branch, which, back on a version that writes no IDs,
    /// holds the line alike no longer while it still holds the write-offs and offsets that the line came with: a
    /// correction there changed or deleted it, as the copy of a line that the branch no longer holds by its ID.
    bool replacedOnAnOlderVersion(const Hlaknif& copy, const QSet<QString>& takenBefore)
    {
        const BranchJournal& journal = journalOfBranch();
        const auto saldo = journal.saldoOf.constFind(copy.sid);
        return cameFromBranch(copy, takenBefore) &&
               (saldo == journal.saldoOf.cend() ||
                std::ranges::none_of(
                    *saldo, [&](const std::size_t at) { return takenAlike(copy, journal.lines[at], takenBefore); })) &&
               holdsPairingsOf(copy.id_radku, copy.sid, takenBefore);
    }

    /// Whether the copy here of the line with its ID came from the branch whose pack this is.
    bool cameFromBranch(const Hlaknif& copy, const QSet<QString>& takenBefore)
    {
        return std::ranges::any_of(originsOf(copy.sid), [&](const QString& origin) {
            return takenBefore.contains(originMark(copy.id_radku, origin));
        });
    }

    /// Whether the copy here of a line with its ID was taken in the form of `line`, or is alike to it now: a correction
    /// here may have changed it since.
    static bool takenAlike(const Hlaknif& copy, const Hlaknif& line, const QSet<QString>& takenBefore)
    {
        Hlaknif asTaken = line;
        asTaken.id_radku = copy.id_radku;
        return takenBefore.contains(takenFormMark(asTaken, replacementsOf(takenBefore, copy.id_radku))) ||
               sameFields(unmarked(copy), unmarked(line));
    }

    /// A line of the branch held back by the record of a line alike that the branch no longer holds: the copy of that
    /// one, known by the form it was taken in or by its fields, stands for it and takes its ID, with the write-offs and
    /// offsets that it came with, so that it stays for the line and follows the line's corrections and deletion. The
    /// copy keeps the old ID in its record, and takes it back when the branch holds the old line again. Tells whether
    /// one does.
    template <class Record>
    bool standIn(std::vector<Hlaknif>& known, const Hlaknif& line, const QSet<QString>& branchIds,
                 const QSet<QString>& takenBefore, const Record& record)
    {
        const auto found = std::ranges::find_if(known, [&](const Hlaknif& copy) {
            return !branchIds.contains(copy.id_radku) && cameFromBranch(copy, takenBefore) &&
                   takenAlike(copy, line, takenBefore);
        });
        if (found == known.end())
            return false;
        if (holdsPairingsOf(found->id_radku, line.sid, takenBefore)) {
            qsizetype count = 0;
            for (const QString& pairing : branchPairingsOf(line.sid))
                if (takenBefore.contains(pairingMark(found->id_radku, pairing))) {
                    record(pairingMark(line.id_radku, pairing));
                    ++count;
                }
            record(pairingCountMark(line.id_radku, count));
        }
        record(adoptedMark(line.id_radku, found->id_radku));
        books_.hlaknif.edit(found->recno, [&](Hlaknif& copy) { copy.id_radku = line.id_radku; });
        found->id_radku = line.id_radku;
        return true;
    }

    /// A line that this books' own correction may not change: locked by a closing, paired on its account, marked as
    /// sent, or of a period closed here.
    bool isReadOnly(const Hlaknif& line)
    {
        if (!company_)
            company_ = books_.dod.row();
        const Period closed = posting::lockedPeriodOf(posting::bookOfSide(line.styp.mid(1)))(*company_);
        return line.zamk || line.sparid || line.export_ || line.obdobi <= closed;
    }

    /// The branch has corrected a line since it was taken: its line takes the place of the copy here. A copy deleted
    /// here stays deleted. The lines here of the invoice and period of a read-only copy stay as they are, all of them,
    /// so that they still balance; then nothing is replaced and the answer is false.
    bool replaceCopy(const std::vector<Hlaknif>& known, const Hlaknif& line)
    {
        if (std::ranges::any_of(known, [&](const Hlaknif& copy) {
                return copy.id_radku == line.id_radku && heldFast_.contains({line.sid, copy.obdobi});
            }))
            return false;
        bool replaced = false;
        for (const Hlaknif& copy : known) {
            if (copy.id_radku != line.id_radku)
                continue;
            if (replaced) {
                books_.hlaknif.remove(copy.recno);
                continue;
            }
            books_.hlaknif.edit(copy.recno, [&](Hlaknif& mine) {
                const bool locked = mine.zamk;
                mine = copied(line);
                mine.recno = copy.recno;
                mine.zamk = locked || line.zamk;
            });
            replaced = true;
        }
        return true;
    }

    void takeInternalDocuments()
    {
        const QSet<QString> kinds = admitted(books_.drudokl, &Drudokl::druh);
        QSet<QString> taken;
        for (const Idoklady& header : branch_.idoklady.rows()) {
            if (!kinds.contains(header.druh))
                continue;
            if (header.id.trimmed().isEmpty()) {
                ++result_.withoutId;
                continue;
            }
            if (const auto here = books_.idoklady.find(Idoklady::Id == header.id)) {
                books_.idoklady.edit(*here, [&](Idoklady& row) { row.pozn = header.pozn; });
                continue;
            }
            books_.idoklady.append(copied(header));
            taken.insert(header.id);
            ++result_.other;
        }
        if (taken.isEmpty())
            return;
        for (const Kniha& line : branch_.kniha.rows())
            if (taken.contains(line.did))
                books_.kniha.append(copied(line));
        for (const DaneId& vat : branch_.dane_id.rows())
            if (taken.contains(vat.id_idokl))
                books_.dane_id.append(copied(vat));
    }

    Books& books_;
    Books& branch_;
    const std::function<void(const QString&)>& onStep_;
    BranchMerge result_;
    /// Cash documents and bank items taken by this run.
    QSet<QString> payments_;
    /// Invoices taken by this run (false), and those held here before that a payment of this run settles (true).
    QHash<QString, bool> invoices_;
    std::map<QString, QStringList> origins_;
    /// The days of the branch's write-offs and offsets of each invoice held here: those that were here before this run
    /// and those that it takes.
    struct SaldoDays {
        std::set<QDate> before, now;
    };
    std::map<QString, SaldoDays> saldoDays_;
    /// The write-offs and offsets of each invoice that this run takes, and those that the branch holds, by content.
    std::map<QString, std::set<QString>> pairingsNow_, branchPairings_;
    /// The branch's write-offs and offsets of invoices held here that this run brought, and those of them that stand
    /// for a row that the branch changed in place.
    std::map<QString, std::vector<Plafa>> cameNow_;
    std::set<const Plafa*> changedInPlace_;
    /// The invoices and days whose copies without IDs went this run, as the branch wrote their lines anew, with what
    /// of the amount that those copies settled no pairing of the day stands for yet.
    std::map<std::pair<QString, QDate>, Decimal> replacedDays_;
    /// How many write-offs and offsets of each invoice alike to each the branch holds, and this books.
    std::map<QString, std::map<QString, int>> branchAlike_, hereAlike_;
    /// What earlier merges recorded of the lines and pairings that they took, and what this run records of the
    /// pairings.
    QSet<QString> takenBefore_, noted_;
    std::vector<posting::TakenFile> taking_;
    /// The rows here alike of each invoice and content of a pairing: how many, how many of them no record knows and
    /// none of the branch's stood for yet, how many of them are this books' own, and whether the branch's stand for
    /// the others, as a saldo line tells.
    struct Untracked {
        int alike = 0, left = 0, own = 0;
        bool byLine = false;
    };
    std::map<std::pair<QString, QString>, Untracked> untracked_;
    /// The invoices and periods whose saldo lines here hold a read-only line.
    std::set<std::pair<QString, Period>> heldFast_;
    /// The periods of each invoice in which a correction at the branch waits, and the invoices and days of the
    /// write-offs and offsets that wait with one.
    std::map<QString, std::set<Period>> waitingPeriods_;
    std::set<std::pair<QString, QDate>> waitingDays_;
    /// The invoices of which something waits after this run.
    std::set<QString> waited_;
    std::optional<BranchJournal> branchJournal_;
    std::optional<Dod> company_;
};

/// A branch keeps books of this company and year: a pack of another firm or year holds documents that belong to other
/// books, whatever codes they share with ours. A number or year that either side has not filled in tells nothing.
void requireSameBooks(Books& books, Books& branch)
{
    const Dod ours = books.dod.row(), theirs = branch.dod.row();
    if (ours.dico != 0 && theirs.dico != 0 && ours.dico != theirs.dico)
        throw Refusal("Data z další instalace patří jiné firmě (IČO " + zeroFilled(theirs.dico, 8) +
                          "). Import nebyl proveden.",
                      Refusal::Style::Stop);
    if (!ours.dobdu1.isEmpty() && !theirs.dobdu1.isEmpty() && ours.dobdu1 != theirs.dobdu1)
        throw Refusal("Data z další instalace jsou za účetní rok " + theirs.dobdu1.toString() + " - " +
                          theirs.dobdu2.toString() + ", ne za " + ours.dobdu1.toString() + " - " +
                          ours.dobdu2.toString() + ". Import nebyl proveden.",
                      Refusal::Style::Stop);
}

} // namespace

const QStringList& mergedTables()
{
    static const QStringList names{"DOD",     "POKL",     "UCTYB", "DRUFAKT", "DRUDOKL", "POKLADNA", "PLATBY",
                                   "FAKTURY", "IDOKLADY", "KNIHA", "DANE_ID", "HLAKNIF", "PLAFA"};
    return names;
}

void requireBranchBooks(Books& branch)
{
    Store& store = branch.station.store;
    // A snapshot checks its copy page by page, which is all the check a damaged database needs.
    try {
        for (const QString& name : mergedTables())
            if (!store.exists(branch.folder, name))
                throw Refusal(failedMerge, Refusal::Style::Stop);
        const store::ScratchFolder scratch;
        store.snapshot(branch.folder, scratch.filePath("kontrola"));
    } catch (const Error&) {
        throw Refusal(failedMerge, Refusal::Style::Stop);
    }
}

BranchMerge mergeBranch(Books& books, Books& branch, const std::function<void(const QString&)>& onStep)
{
    return books.transaction([&] {
        requireSameBooks(books, branch);
        return Merge(books, branch, onStep).run();
    });
}

QString mergeSummary(const BranchMerge& merge)
{
    QString text = "Byly nahrány nové pohyby.\n\nPokladní doklady: " + QString::number(merge.cash) +
                   "\nPohyby v bance: " + QString::number(merge.bank) +
                   "\nDodavatelské faktury: " + QString::number(merge.supplier) +
                   "\nOdběratelské faktury: " + QString::number(merge.customer) +
                   "\nOstatní doklady: " + QString::number(merge.other);
    if (merge.withoutId > 0)
        text += "\nDoklady bez ID nebyly nahrány: " + QString::number(merge.withoutId);
    return text;
}

} // namespace obrix::admin

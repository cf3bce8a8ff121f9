#include "admin/rules/branch_merge.h"

#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "posting/rules/taken_files.h"

#include <QCryptographicHash>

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

/// A journal line stays the same line when a period closing locks it, a pairing on its account marks it or a transfer
/// marks it as sent, here or at the branch.
Hlaknif unmarked(Hlaknif line)
{
    line.zamk = line.sparid = line.export_ = false;
    line.sparzn.clear();
    return line;
}

/// A line of the branch as it stands there, but for the marks it may take later, in the record of what was taken.
QByteArray contentOf(const Hlaknif& line)
{
    const Hlaknif plain = copied(unmarked(line));
    const Structure& structure = Hlaknif::structure();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("HLAKNIF\x1f"));
    for (int at = 0; at < int(structure.fields().size()); ++at) {
        const Field& field = structure.fields()[at];
        const Value value = structure.get(&plain, at);
        const QString text =
            field.type == FieldType::Number ? value.toNumber().toString(field.decimals, u'.') : value.toString();
        hash.addData(QByteArrayView(field.name.toUtf8() + '=' + text.toUtf8() + '\x1f'));
    }
    return hash.result();
}

/// Takes out of `held` a row equal to `row`, field for field, when there is one.
template <class Row>
bool takeEqual(std::vector<Row>& held, const Row& row)
{
    const auto found = std::ranges::find_if(held, [&](const Row& each) { return sameFields(each, row); });
    if (found == held.end())
        return false;
    held.erase(found);
    return true;
}

bool isInvoiceSide(const QString& side)
{
    return side == "O" || side == "D";
}

bool isPayment(const Plafa& pairing)
{
    return pairing.zplatba.startsWith(u'P') || pairing.zplatba.startsWith(u'B');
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
        for (const Plafa& pairing : pairings) {
            if (isPayment(pairing) || !isInvoiceSide(pairing.zsmefa) || !invoices_.contains(pairing.zidfa))
                continue;
            if (!invoices_.value(pairing.zidfa)) {
                // A new invoice came with the remainder that these left.
                books_.plafa.append(copied(pairing));
                continue;
            }
            auto [at, fresh] = held.try_emplace(pairing.zidfa);
            if (fresh)
                at->second = books_.plafa.where(Plafa::Zidfa == pairing.zidfa).rows();
            if (takeEqual(at->second, pairing))
                continue;
            // The invoice is held here: a payment of this run has just settled it.
            if (const auto invoice = heldInvoice(pairing.zidfa)) {
                books_.plafa.append(copied(pairing));
                settle(*invoice, pairing);
            }
        }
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
    /// or deleted the one it took before. So each such line taken is recorded, known by its content and by how many
    /// lines alike came before it at the branch, and never taken again. Lines that came before they were recorded are
    /// known by a line equal to them here.
    void takeJournal()
    {
        const QSet<QString> takenBefore = journalTakenBefore();
        std::map<QByteArray, int> alike;
        std::vector<posting::TakenFile> taking;
        std::map<QString, std::vector<Hlaknif>> held;
        for (const Hlaknif& line : branch_.hlaknif.rows()) {
            const QChar document = line.dtyp.isEmpty() ? QChar() : line.dtyp.front();
            const bool namesInvoice = line.styp.startsWith(u'F');
            bool take = false;
            if (document == u'F') {
                take = invoices_.value(line.did, true) == false;
            } else if (document == u'P' || document == u'B') {
                take = payments_.contains(line.did) && (!namesInvoice || invoices_.contains(line.sid));
            } else if (namesInvoice) {
                const QByteArray content = contentOf(line);
                QCryptographicHash hash(QCryptographicHash::Sha256);
                hash.addData(content);
                hash.addData(QByteArray::number(++alike[content]));
                const QString mark = QString::fromLatin1(hash.result().toHex());
                if (invoices_.contains(line.sid)) {
                    take = true;
                    // Lines of an invoice held here come with every run that pays it; those taken before stay single.
                    if (invoices_.value(line.sid)) {
                        auto [at, fresh] = held.try_emplace(line.sid);
                        if (fresh) {
                            at->second = books_.hlaknif.where(Hlaknif::Sid == line.sid).rows();
                            std::ranges::transform(at->second, at->second.begin(), unmarked);
                        }
                        const bool equalHere = takeEqual(at->second, unmarked(line));
                        take = !equalHere && !takenBefore.contains(mark);
                    }
                    if (!takenBefore.contains(mark))
                        taking.push_back({.sha256 = mark,
                                          .soubor = branch_.folder.left(254),
                                          .buffer = branchJournal,
                                          .datum = books_.station.datum,
                                          .prijato = true,
                                          .uzivatel = books_.station.uz_cislo});
                }
            }
            if (take)
                books_.hlaknif.append(copied(line));
        }
        if (taking.empty())
            return;
        posting::madeTakenFiles(books_).appendAll(taking);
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

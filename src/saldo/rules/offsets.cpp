/*
 * Takes an offset of invoices between two partners from its composing through agreement to posting
 * or deletion. The chosen lines are kept as text inside the offset's own row, while each invoice
 * taken in carries the offset's number and amount as a mark that keeps it out of other offsets.
 * Each change to a stored offset runs in a transaction and first reads the offset again, so that
 * what another station did meanwhile is noticed. Where invoices are touched, they are locked
 * before their marks or payments are written.
 */
#include "saldo/rules/offsets.h"

#include "framework/values/text.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::saldo {

namespace {

QString numberText(const Decimal& number)
{
    // Gives 1500 as "1500" and 1500.5 as "1500.50".
    return number.isWhole() ? number.toString(0) : number.toString(2);
}

QString dateText(const QDate& date)
{
    // The blank form keeps the ten characters of a date. Read back it gives an invalid date again,
    // so an unset date survives the round trip.
    return date.isValid() ? date.toString("dd.MM.yyyy") : "  .  .    ";
}

/// `atsub`: the n-th field of a line, counted from 1.
QString fieldOf(const QString& line, int n)
{
    const QStringList fields = line.split('\t');
    // A line with fewer fields than asked for reads as if the rest were empty.
    return n <= fields.size() ? fields[n - 1] : QString();
}

Decimal numberOf(const QString& field)
{
    // Spaces between the digits are dropped, so "1 500" reads as 1500. An empty or unreadable
    // field counts as zero.
    return Decimal::parse(field.trimmed().replace(' ', "")).value_or(Decimal());
}

qint64 wholeOf(const QString& field)
{
    return numberOf(field).truncate(0).toScaled(0);
}

/// Locks every invoice of the lines and of the offset's marks, or none.
std::vector<Lock> lockInvoices(Books& books, const std::vector<Faktury>& invoices)
{
    // The callers keep the result in a local variable up to the end of their transaction block,
    // past their last edit of the invoices.
    std::vector<Lock> held;
    held.reserve(invoices.size());
    for (Faktury invoice : invoices)
        held.push_back(books.faktury.lock(invoice));
    return held;
}

/// The offset as it is stored now; refused once another station has posted or deleted it.
Zapocty stillOpen(Books& books, RecordNumber recno, qint64 number)
{
    const Zapocty now = books.zapocty.read(recno);
    // The number is compared too, because the place may hold another offset by now. Deleting sets
    // zuct as posting does, so that one flag covers both.
    if (now.deleted || now.zuct || now.zcislo != number)
        throw Refusal("Zápočet mezitím zaúčtoval nebo smazal jiný uživatel.");
    return now;
}

/// Whether a line sets off more than its invoice has open now, or the wrong way, where another station has paid the
/// invoice since it was listed: the offset would pay what is paid already. An amount that the user set against the
/// remainder as it was listed stands as the partners agree it.
bool overpays(const OffsetLine& line, const Faktury& invoice)
{
    const Decimal open = invoice.zrufa ? Decimal() : invoice.zbyfa;
    // An unchanged remainder passes whatever the amount is, as does a line of zero.
    if (open == line.zbyfa || line.zapocfa.isZero())
        return false;
    // The product is negative when the signs differ. Say 1000 was open when listed and 300 is open
    // now: setting off 1000 is refused, 200 passes, and -200 goes the wrong way. With nothing open
    // any amount is too much.
    return line.zapocfa * open < 0 || line.zapocfa.abs() > open.abs();
}

} // namespace

QString encodeOffsetLines(const std::vector<OffsetLine>& lines)
{
    QString text;
    for (const OffsetLine& line : lines) {
        // Lines that are not ticked are not stored, so they are lost from the offset once it is
        // saved.
        if (!line.vyberfa)
            continue;
        // decodeOffsetLines reads these seventeen fields by position, so their order must change
        // in both places together. The rate keeps three decimals: 25.1234 comes back as 25.123.
        const QStringList fields{QString::number(line.obdfa.number()),
                                 line.smefa,
                                 line.drufa,
                                 QString::number(line.sbofa),
                                 QString::number(line.cisfa),
                                 numberText(line.casfa),
                                 numberText(line.zbyfa),
                                 numberText(line.zapocfa),
                                 dateText(line.prifa),
                                 dateText(line.datfa),
                                 line.cizmfa ? "ANO" : "NE",
                                 line.menafa.trimmed(),
                                 line.kursfa.round(3).toString(3),
                                 numberText(line.casmfa),
                                 numberText(line.zbyfam),
                                 line.id,
                                 line.soubor.isEmpty() ? " " : line.soubor};
        for (const QString& field : fields)
            text += field + '\t';
        text += '\r';
    }
    return text;
}

std::vector<OffsetLine> decodeOffsetLines(Books& books, const QString& text)
{
    std::vector<OffsetLine> lines;
    for (const QString& line : text.split('\r')) {
        // The text ends with the separator, so the split leaves an empty piece at the end; this
        // skips it with any other piece too short to be a line.
        if (line.size() <= 10)
            continue;
        // The initialisers must follow the order of the struct's members, which is why field 8 is
        // read after fields 9 and 10.
        OffsetLine row{.vyberfa = true,
                       .obdfa = Period(int(wholeOf(fieldOf(line, 1)))),
                       .smefa = fieldOf(line, 2).trimmed(),
                       .drufa = fieldOf(line, 3),
                       .sbofa = int(wholeOf(fieldOf(line, 4))),
                       .cisfa = wholeOf(fieldOf(line, 5)),
                       .casfa = numberOf(fieldOf(line, 6)),
                       .zbyfa = numberOf(fieldOf(line, 7)),
                       .prifa = QDate::fromString(fieldOf(line, 9), "dd.MM.yyyy"),
                       .datfa = QDate::fromString(fieldOf(line, 10), "dd.MM.yyyy"),
                       .zapocfa = numberOf(fieldOf(line, 8))};
        // The currency fields are written for every line but taken back only for an invoice in a
        // foreign currency; otherwise they keep their defaults.
        if (fieldOf(line, 11).trimmed() == "ANO") {
            row.cizmfa = true;
            row.menafa = fieldOf(line, 12).trimmed();
            row.kursfa = numberOf(fieldOf(line, 13));
            row.casmfa = numberOf(fieldOf(line, 14));
            row.zbyfam = numberOf(fieldOf(line, 15));
        }
        row.id = fieldOf(line, 16).trimmed();
        // An empty soubor is stored as a single space, which the trimming turns back into an empty
        // one.
        row.soubor = fieldOf(line, 17).trimmed();
        // A line stored without an ID is looked up by period, side, type and number instead.
        const auto invoice = row.id.isEmpty()
                                 ? books.faktury.find(Faktury::Obdfa == row.obdfa && Faktury::Smefa == row.smefa &&
                                                      Faktury::Drufa == row.drufa && Faktury::Sbofa == row.sbofa)
                                 : books.faktury.find(Faktury::Id == row.id);
        // The ID and the mark come from the register as it is now, while the amounts stay as they
        // were stored. A line whose invoice is not found is still returned, for the caller to deal
        // with.
        if (invoice) {
            row.id = invoice->id;
            row.zapocet = invoice->zapocet;
            row.z_castka = invoice->z_castka;
        }
        lines.push_back(std::move(row));
    }
    return lines;
}

std::vector<OffsetLine> offsetCandidates(Books& books, qint64 first, qint64 second,
                                         std::optional<std::pair<QDate, QDate>> due)
{
    // Invoices of both partners are taken, on either side, as long as they have a CZK remainder.
    // Both ends of the due range belong to it.
    Where<Faktury> which =
        !Faktury::Zrufa && Faktury::Zbyfa != 0 && (Faktury::Cfmfa == first || Faktury::Cfmfa == second);
    if (due)
        which = which && Faktury::Datfa >= due->first && Faktury::Datfa <= due->second;
    std::vector<OffsetLine> lines;
    books.faktury.where(which).forEach([&](const Faktury& invoice) {
        OffsetLine line;
        copyFields(invoice, line);
        // The whole remainder is proposed; balanceLine can lower it afterwards.
        line.zapocfa = invoice.zbyfa;
        lines.push_back(std::move(line));
    });
    // False sorts before true, so the "D" side comes first, each side by datfa. The stable sort
    // leaves invoices of the same date in register order.
    std::ranges::stable_sort(lines, [](const OffsetLine& a, const OffsetLine& b) {
        return std::pair(a.smefa != "D", a.datfa) < std::pair(b.smefa != "D", b.datfa);
    });
    return lines;
}

Decimal offsetDifference(const std::vector<OffsetLine>& lines)
{
    Decimal difference;
    // Ticked "D" lines count against the others: 1000 on the "D" side and 1500 on the other give
    // 500. Zero means that the offset balances.
    for (const OffsetLine& line : lines)
        if (line.vyberfa)
            difference += line.smefa == "D" ? -line.zapocfa : line.zapocfa;
    return difference;
}

void balanceLine(OffsetLine& line, const Decimal& difference)
{
    if (!line.vyberfa)
        return;
    // A negative difference means that the "D" side is too large, so only a "D" line can give way.
    // With -500 a line of 800 drops to 300, while a line of 300 cannot cover it and is unticked.
    if (line.smefa == "D" && difference < 0) {
        if (line.zapocfa + difference < 0)
            line.vyberfa = false;
        else
            line.zapocfa += difference;
    } else if (line.smefa != "D" && difference > 0) {
        // The mirror case: with 500 too much, a line of 800 drops to 300 and one of 300 is
        // unticked, which leaves 200 for another line. The difference passed in is not updated, so
        // it has to be worked out again before the next line. A line of exactly 500 stays ticked
        // with zero.
        if (difference - line.zapocfa > 0)
            line.vyberfa = false;
        else
            line.zapocfa -= difference;
    }
}

qint64 otherOffset(const OffsetLine& line, qint64 number)
{
    // Gives the number of the other offset that holds the invoice, or 0 when it is free or held by
    // this very offset.
    return line.zapocet != 0 && line.zapocet != number ? line.zapocet : 0;
}

void checkOffsetCounter(Books& books, const posting::Allocation& counter)
{
    if (const auto fault = posting::checkAllocation(books, counter))
        throw Refusal(fault->message);
}

void postOffset(Books& books, const Zapocty& offset, const OffsetPosting& how, const posting::PostingLocks& locks)
{
    books.transaction([&] {
        // The counter account, centre and job as the chart and the lists stand where no other station can change them
        // before the lines are written.
        checkOffsetCounter(books, how.counter);
        // The lines are taken from the offset as stored now, not from the copy that the caller
        // passed in.
        const Zapocty now = stillOpen(books, offset.recno, offset.zcislo);
        const std::vector<OffsetLine> lines = decodeOffsetLines(books, now.zfaktury);
        std::vector<Faktury> invoices;
        // One invoice is added for each line, in the same order, because the posting below pairs
        // the two lists by position. A missing invoice therefore refuses the whole offset instead
        // of being skipped, and does so before anything is posted.
        for (const OffsetLine& line : lines) {
            const auto invoice = books.faktury.find(Faktury::Id == line.id);
            if (line.id.isEmpty() || !invoice)
                throw Refusal(QString("Faktura %1 %2 ze zápočtu nebyla nalezena.").arg(line.drufa).arg(line.sbofa));
            invoices.push_back(*invoice);
        }
        // Invoices that bear this offset's mark but are not among its lines are added, so that
        // they are locked and released too. They get no payment.
        std::vector<Faktury> all = invoices;
        for (const Faktury& marked : books.faktury.where(Faktury::Zapocet == now.zcislo).rows())
            if (std::ranges::find(all, marked.recno, &Faktury::recno) == all.end())
                all.push_back(marked);
        const std::vector<Lock> held = lockInvoices(books, all);

        for (std::size_t at = 0; at < lines.size(); ++at) {
            // Read again under the lock, since the earlier search ran before it and the remainder
            // may have moved in between.
            const Faktury invoice = books.faktury.read(invoices[at].recno);
            const Decimal amount = lines[at].zapocfa;
            // The offset is what the partners agreed: it is posted as it stands, even where a payment has lowered the
            // remainder since. Such an invoice is left overpaid and open, for the overpayment to be settled.
            const posting::Side own =
                posting::bookOfSide(invoice.smefa) == posting::Book::Suppliers ? posting::Side::Md : posting::Side::Dal;
            // Both lines carry the same amount and differ only in side and account. A supplier's
            // invoice of 1000 gives 1000 on Md of its own account and 1000 on Dal of the counter
            // account; a customer's gives the reverse. When the offset balances, the counter
            // account ends at zero.
            const auto lineOf = [&](posting::Side side, const posting::Allocation& where) {
                posting::PostingLine made = posting::lineOn(side, where, amount);
                made.zak = how.counter.job;
                made.sparzn = how.mark;
                return made;
            };
            posting::SaldoChange change{
                .kind = "Z",
                .amount = amount,
                .lines = {lineOf(own, {invoice.anufa, invoice.strfa}), lineOf(posting::opposite(own), how.counter)},
                .number = int(now.zcislo),
                .date = how.date,
                .code = "ZP",
                // The log keeps the period that the offset is posted in, even for an invoice of a later one.
                .logsInOpenPeriod = true};
            // The offset states CZK only: the currency falls in the same share.
            change.currencyAmount = posting::currencyShare(invoice, amount);
            // The period is looked up for each invoice by its side and type, so the invoices of
            // one offset need not share it.
            posting::settleInvoice(books, invoice, change, posting::openPeriod(books, invoice.smefa, invoice.drufa),
                                   locks);
        }
        // The marks go only after every payment is made, from the invoices of the lines and from
        // the others that were marked.
        for (const Faktury& invoice : all)
            books.faktury.edit(invoice, [](Faktury& row) {
                row.zapocet = 0;
                row.z_castka = Decimal();
            });
        const QDate today = books.station.datum;
        books.zapocty.edit(now, [&](Zapocty& row) {
            // Posting sets the agreed flag as well, and from here on stillOpen refuses the offset.
            row.zsou = row.zuct = true;
            row.zstav = "Zaúčt. " + today.toString("dd.MM.yyyy");
        });
    });
}

QString partnerName(Books& books, qint64 partner)
{
    // Partner 0 stands for none, so nothing is looked up. An unknown partner also gives an empty
    // name, and a long one is cut to 30 characters.
    if (partner == 0)
        return {};
    return books.afm.find(Afm::Fcis == partner).value_or(Afm{}).fna1.left(30);
}

Zapocty storeOffset(Books& books, const ComposedOffset& offset, const std::vector<OffsetLine>& lines,
                    const posting::PostingLocks& locks)
{
    (void)locks;
    return books.transaction([&] {
        qint64 number = offset.number;
        // A record number of 0 means a new offset, which draws its number from the counter; a
        // stored one keeps the number it has.
        if (offset.recno != 0) {
            // Only an offset that nobody has agreed, posted or deleted meanwhile is composed again.
            const Zapocty now = stillOpen(books, offset.recno, number);
            if (now.zsou)
                throw Refusal("Zápočet mezitím odsouhlasil jiný uživatel.");
        } else {
            const qint64 next = books.dod.row().dczapoc;
            // A counter of 0 has not been used yet: the offset gets 1 and the counter becomes 2.
            // With 57 in it the offset gets 57 and the counter 58.
            number = next == 0 ? 1 : next;
            // The invoices and the pairing log hold six digits of it, as the counter does.
            if (!Dod::Dczapoc.field().fits(number + 1))
                throw Refusal("Číselná řada zápočtů je vyčerpána !", Refusal::Style::Stop);
            books.dod.edit([&](Dod& company) { company.dczapoc = int(number + 1); });
        }
        // These are the invoices marked when the offset was last stored. A new number has none, so
        // the register is not searched.
        const std::vector<Faktury> marked =
            offset.recno == 0 ? std::vector<Faktury>() : books.faktury.where(Faktury::Zapocet == number).rows();
        // Only ticked lines with an ID and without a soubor are checked and marked. Other ticked
        // lines still go into the stored text. The pointers lead into the caller's list, which
        // must not change meanwhile.
        std::vector<std::pair<const OffsetLine*, Faktury>> ticked;
        for (const OffsetLine& line : lines)
            if (line.vyberfa && !line.id.isEmpty() && line.soubor.isEmpty())
                if (const auto invoice = books.faktury.find(Faktury::Id == line.id))
                    ticked.emplace_back(&line, *invoice);
        std::vector<Faktury> all = marked;
        // An invoice can be both marked from before and ticked again; it is listed once, so that
        // it is not locked twice.
        for (const auto& [line, invoice] : ticked)
            if (std::ranges::find(all, invoice.recno, &Faktury::recno) == all.end())
                all.push_back(invoice);
        const std::vector<Lock> held = lockInvoices(books, all);

        // Every ticked invoice is checked under its lock before the first mark is changed. A mark
        // of this same offset is no obstacle, or an offset could not be composed again with its
        // own invoices.
        for (const auto& [line, invoice] : ticked) {
            const Faktury now = books.faktury.read(invoice.recno);
            if (now.zapocet != 0 && now.zapocet != number)
                throw Refusal(QString("Faktura je již použita v zápočtu č. %1 !").arg(now.zapocet));
            if (overpays(*line, now))
                throw Refusal(
                    QString("Fakturu %1 %2 mezitím uhradil jiný uživatel, k úhradě zbývá %3. Zápočet nebyl "
                            "uložen.")
                        .arg(now.drufa, QString::number(now.sbofa), (now.zrufa ? Decimal() : now.zbyfa).grouped()));
        }
        // The old marks must go before the new ones are set: an invoice no longer ticked becomes
        // free, and one ticked again gets its new amount further down. The other way round this
        // would wipe the new marks.
        for (const Faktury& invoice : marked)
            books.faktury.edit(invoice, [](Faktury& row) {
                row.zapocet = 0;
                row.z_castka = Decimal();
            });

        // One function fills both a new row and a stored one, so the two cannot drift apart. It
        // leaves the agreed and posted flags alone.
        const auto fill = [&](Zapocty& row) {
            row.zcislo = number;
            row.zdatum = offset.date;
            row.zcfm1 = offset.first;
            row.zcfm2 = offset.second;
            row.zfna1 = partnerName(books, offset.first);
            row.znadpis = offset.title;
            row.ztext = offset.above;
            row.ztextp = offset.below;
            row.druh = offset.kind;
            row.ke_dni = offset.asOf;
            row.zfaktury = encodeOffsetLines(lines);
        };
        Zapocty stored;
        if (offset.recno == 0) {
            fill(stored);
            // The row as appended replaces the local one, so the caller gets the offset as the
            // register returned it.
            stored = books.zapocty.append(stored);
        } else {
            stored = books.zapocty.edit(offset.recno, fill);
        }
        // The condition is the same as for the ticked list above, so no invoice is marked that was
        // not looked up first. Posting and deleting find the invoices by this number again.
        for (const OffsetLine& line : lines)
            if (line.vyberfa && !line.id.isEmpty() && line.soubor.isEmpty())
                books.faktury.where(Faktury::Id == line.id).edit([&](Faktury& row) {
                    row.zapocet = number;
                    row.z_castka = line.zapocfa;
                });
        return stored;
    });
}

void deleteOffset(Books& books, const Zapocty& offset, const posting::PostingLocks& locks)
{
    (void)locks;
    books.transaction([&] {
        const Zapocty now = stillOpen(books, offset.recno, offset.zcislo);
        // The invoices are found by their marks alone; the stored lines are not read.
        const std::vector<Faktury> marked = books.faktury.where(Faktury::Zapocet == now.zcislo).rows();
        const std::vector<Lock> held = lockInvoices(books, marked);
        for (const Faktury& invoice : marked)
            books.faktury.edit(invoice, [](Faktury& row) {
                row.zapocet = 0;
                row.z_castka = Decimal();
            });
        // The row is not removed but closed with both flags, so its number and text remain on
        // record while stillOpen turns away any later change.
        books.zapocty.edit(now, [](Zapocty& row) {
            row.zsou = row.zuct = true;
            row.zstav = "Smazán";
        });
    });
}

void agreeOffset(Books& books, const Zapocty& offset)
{
    const QDate today = books.station.datum;
    books.transaction([&] {
        // The agreed flag stops storeOffset from composing the offset again, while posting and
        // deleting remain open to it. The check runs inside the transaction, on the row that is
        // then edited.
        books.zapocty.edit(stillOpen(books, offset.recno, offset.zcislo), [&](Zapocty& row) {
            row.zsou = true;
            row.zstav = "Odsouhl. " + today.toString("dd.MM.yyyy");
        });
    });
}

} // namespace obrix::saldo

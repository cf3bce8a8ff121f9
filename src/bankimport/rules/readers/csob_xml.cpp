#include "bankimport/rules/readers/readers.h"

#include "framework/formats/code_page.h"

#include <QXmlStreamReader>

#include <limits>

namespace obrix::bankimport::readers {

namespace {

/// Where a tag stands in the file, every time, so that each search looks its tags up here instead of scanning the
/// stretch again.
class TagPositions {
public:
    TagPositions(const QByteArray& text, const QByteArray& tag) : size_(tag.size())
    {
        for (qsizetype at = text.indexOf(tag); at >= 0; at = text.indexOf(tag, at + 1))
            at_.push_back(at);
    }
    /// The first at or after `from` and before `before`, or -1.
    qsizetype first(qsizetype from, qsizetype before = std::numeric_limits<qsizetype>::max()) const
    {
        const auto found = std::lower_bound(at_.begin(), at_.end(), from);
        return found != at_.end() && *found < before ? *found : -1;
    }
    qsizetype size() const { return size_; }

private:
    std::vector<qsizetype> at_;
    qsizetype size_;
};

/// `vrat_1tag`: the text of the first element of that name within [from, to).
class Element {
public:
    Element(const QByteArray& text, const QByteArray& name)
        : text_(text), open_(text, '<' + name + '>'), close_(text, "</" + name + '>')
    {}
    QByteArray in(qsizetype from, qsizetype to) const
    {
        const qsizetype start = open_.first(from, to), end = close_.first(from, to);
        if (start < 0 || end < 0 || end < start + open_.size())
            return {};
        return text_.mid(start + open_.size(), end - start - open_.size());
    }

private:
    const QByteArray& text_;
    TagPositions open_, close_;
};

/// The line, counted from 1, of a position of the text.
int lineOf(const QByteArray& text, qsizetype at)
{
    return int(QByteArrayView(text).first(at).count('\n')) + 1;
}

/// The signed amount of the item that begins at line `line`. The bank writes a decimal comma; a point is read as one
/// too, as in every other statement, for a point taken for the end of the number left "12100.40" stored as 12100
/// crowns. A second separator ("1.250,00") is refused by the amount reader.
Decimal commaAmount(const StatementFile& file, int line, const QByteArray& amount)
{
    return amountText(file, line, amount.trimmed(), "částka");
}

} // namespace

std::vector<ReaderRow> csobXml(const StatementFile& file, std::size_t mostItems, const Progress& progress)
{
    QByteArray text;
    for (const QByteArray& line : file.lines())
        text += line + '\n';
    // The tags are found as text, and text that is no markup may hold them: the stretches of comments, CDATA
    // sections, processing instructions and the document type, where a tag would bring an item or an amount that the
    // statement does not have. Each letter of the code page is one character of the decoded text.
    QXmlStreamReader xml(formats::decode(text));
    std::vector<std::pair<qsizetype, qsizetype>> unmarked;
    for (qint64 before = 0; !xml.atEnd(); before = xml.characterOffset()) {
        xml.readNext();
        if (xml.isComment() || xml.isCDATA() || xml.isProcessingInstruction() || xml.isDTD())
            unmarked.emplace_back(before, xml.characterOffset());
    }
    if (xml.hasError())
        file.refuse("není úplný soubor XML", int(xml.lineNumber()));
    static const QList<QByteArray> names{"FINSTA03",         "FINSTA05",       "S25_CISLO_UCTU", "SHORT_NAME",
                                         "S28_CISLO_VYPISU", "S62_DATUM",      "DPROCD",         "PART_ACCNO",
                                         "PART_BANK_ID",     "S61_CASTKA",     "S61_MENA",       "S86_VARSYMPAR",
                                         "S86_KONSTSYM",     "S86_SPECSYMPAR", "PART_ACC_ID",    "S61_POST_NAR"};
    for (const auto& [from, to] : unmarked) {
        if (from >= text.size())
            continue;
        const QByteArrayView stretch = QByteArrayView(text).sliced(from, std::min<qsizetype>(to, text.size()) - from);
        for (const QByteArray& name : names) {
            qsizetype at = stretch.indexOf(QByteArray('<' + name));
            if (const qsizetype closing = stretch.indexOf(QByteArray("</" + name));
                at < 0 || (closing >= 0 && closing < at))
                at = closing;
            if (at >= 0)
                file.refuse("značka " + QString::fromLatin1(name) +
                                " stojí v komentáři, v bloku CDATA nebo v deklaraci",
                            lineOf(text, from + at));
        }
    }

    const auto element = [&](const char* name) { return Element(text, name); };
    // `vrat_tag`: from the first "<FINSTA03>" up to the first "<FINSTA05" after it.
    const qsizetype headAt = text.indexOf("<FINSTA03>");
    const qsizetype headEnd = headAt < 0 ? -1 : text.indexOf("<FINSTA05", headAt + 10);
    const auto headOf = [&](const char* name) {
        return headEnd < 0 ? QByteArray() : element(name).in(headAt, headEnd);
    };
    const int headLine = lineOf(text, std::max<qsizetype>(0, headAt));
    ReaderRow header;
    header.hlavicka = true;
    const AccountParts own = accountParts(file, headLine, headOf("S25_CISLO_UCTU"));
    header.kl_predc = own.prefix;
    header.kl_nucet = own.number;
    header.kl_banka = own.bank;
    header.kl_ucet = ucet(own.prefix, own.number, own.bank);
    header.kl_nazev = textOf(headOf("SHORT_NAME"));
    // A number past three digits is taken by its last three when the file is staged.
    header.c_vypisu = int(wholeNumber(file, headLine, headOf("S28_CISLO_VYPISU").trimmed(), 5, "číslo výpisu"));
    header.d_vypisu = dottedDate(QString::fromLatin1(headOf("S62_DATUM").trimmed()));
    std::vector<ReaderRow> rows{header};

    // Item k: from the k-th "<FINSTA05>" up to the first "</FINSTA05>" after it.
    const TagPositions opens(text, "<FINSTA05>"), closes(text, "</FINSTA05>");
    const Element date = element("DPROCD"), account = element("PART_ACCNO"), bank = element("PART_BANK_ID"),
                  amount = element("S61_CASTKA"), currency = element("S61_MENA"), variable = element("S86_VARSYMPAR"),
                  constant = element("S86_KONSTSYM"), specific = element("S86_SPECSYMPAR"),
                  name = element("PART_ACC_ID"), note = element("S61_POST_NAR");
    int line = 1;
    qsizetype counted = 0;
    for (qsizetype at = opens.first(0); at >= 0; at = opens.first(at + 1)) {
        const qsizetype end = closes.first(at + opens.size());
        if (end < 0)
            break;
        // An item ends at the first closing tag after it: one opened inside it would end there too and bring the
        // same elements again, its payment twice.
        if (const qsizetype inner = opens.first(at + opens.size(), end); inner >= 0)
            file.refuse("položka výpisu začíná uvnitř jiné", lineOf(text, inner));
        line += int(QByteArrayView(text).sliced(counted, at - counted).count('\n'));
        counted = at;
        const int n = line;
        progress(qint64(rows.size()), 0);
        // Items need no line of their own, so the file's bound on lines does not bound them.
        if (rows.size() > mostItems)
            file.refuse("má víc než " + QString::number(mostItems) + " položek", n);
        ReaderRow row = header;
        row.hlavicka = false;
        row.kl_nazev.clear();
        row.d_vypisu = dottedDate(QString::fromLatin1(date.in(at, end).trimmed()));
        const QByteArray counter = account.in(at, end).trimmed();
        if (!counter.isEmpty())
            row.ps_ucet = textOf(counter + '/' + bank.in(at, end).trimmed(), 23);
        row.castka = commaAmount(file, n, amount.in(at, end));
        row.mena = textOf(currency.in(at, end), 3);
        row.vs = separatedNumber(file, n, variable.in(at, end).trimmed(), 10, "variabilní symbol");
        row.ks = int(separatedNumber(file, n, constant.in(at, end).trimmed(), 4, "konstantní symbol"));
        row.ss = separatedNumber(file, n, specific.in(at, end).trimmed(), 10, "specifický symbol");
        row.text1 = textOf(name.in(at, end));
        row.text2 = textOf(note.in(at, end));
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers

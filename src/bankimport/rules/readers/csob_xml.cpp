#include "bankimport/rules/readers/readers.h"

#include "framework/formats/code_page.h"

#include <QXmlStreamReader>

namespace obrix::bankimport::readers {

namespace {

/// `vrat_tag`: from the first `open` at or after `from` up to the first `close` after it; empty without either.
/// `from` moves past the stretch, so that item k is found from where item k - 1 was.
QByteArray stretch(const QByteArray& text, const QByteArray& open, const QByteArray& close, qsizetype& from)
{
    const qsizetype at = text.indexOf(open, from);
    if (at < 0)
        return {};
    const qsizetype end = text.indexOf(close, at + open.size());
    if (end < 0)
        return {};
    from = at + 1;
    return text.mid(at, end - at);
}

/// `vrat_1tag`: the text of the first element of that name in the stretch.
QByteArray element(const QByteArray& text, const QByteArray& name)
{
    const QByteArray open = '<' + name + '>', close = "</" + name + '>';
    const qsizetype start = text.indexOf(open), end = text.indexOf(close);
    if (start < 0 || end < 0 || end < start + open.size())
        return {};
    return text.mid(start + open.size(), end - start - open.size());
}

/// A signed amount with a decimal comma; a point ends it.
Decimal commaAmount(const StatementFile& file, int line, const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    const qsizetype point = trimmed.indexOf('.');
    return amountText(file, line, point < 0 ? trimmed : trimmed.left(point), "částka");
}

/// The line, counted from 1, of a position of the text.
int lineOf(const QByteArray& text, qsizetype at)
{
    return int(QByteArrayView(text).first(at).count('\n')) + 1;
}

} // namespace

std::vector<ReaderRow> csobXml(const StatementFile& file)
{
    QByteArray text;
    for (const QByteArray& line : file.lines())
        text += line + '\n';
    QXmlStreamReader xml(formats::decode(text));
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        file.refuse("není úplný soubor XML", int(xml.lineNumber()));

    qsizetype from = 0;
    const QByteArray head = stretch(text, "<FINSTA03>", "<FINSTA05", from);
    const int headLine = lineOf(text, std::max<qsizetype>(0, text.indexOf("<FINSTA03>")));
    ReaderRow header;
    header.hlavicka = true;
    const AccountParts own = accountParts(file, headLine, element(head, "S25_CISLO_UCTU"));
    header.kl_predc = own.prefix;
    header.kl_nucet = own.number;
    header.kl_banka = own.bank;
    header.kl_ucet = ucet(own.prefix, own.number, own.bank);
    header.kl_nazev = textOf(element(head, "SHORT_NAME"));
    header.c_vypisu = int(wholeNumber(file, headLine, element(head, "S28_CISLO_VYPISU").trimmed(), 5, "číslo výpisu"));
    header.d_vypisu = QDate::fromString(QString::fromLatin1(element(head, "S62_DATUM").trimmed()), "dd.MM.yyyy");
    std::vector<ReaderRow> rows{header};
    qsizetype next = 0;
    int line = 1;
    qsizetype counted = 0;
    for (;;) {
        const qsizetype at = text.indexOf("<FINSTA05>", next);
        const QByteArray item = stretch(text, "<FINSTA05>", "</FINSTA05>", next);
        if (item.isEmpty())
            break;
        line += int(QByteArrayView(text).sliced(counted, at - counted).count('\n'));
        counted = at;
        const int n = line;
        ReaderRow row = header;
        row.hlavicka = false;
        row.kl_nazev.clear();
        row.d_vypisu = QDate::fromString(QString::fromLatin1(element(item, "DPROCD").trimmed()), "dd.MM.yyyy");
        const QByteArray account = element(item, "PART_ACCNO").trimmed();
        if (!account.isEmpty())
            row.ps_ucet = textOf(account + '/' + element(item, "PART_BANK_ID").trimmed(), 23);
        row.castka = commaAmount(file, n, element(item, "S61_CASTKA"));
        row.mena = textOf(element(item, "S61_MENA"), 3);
        row.vs = wholeNumber(file, n, element(item, "S86_VARSYMPAR").trimmed(), 10, "variabilní symbol");
        row.ks = int(wholeNumber(file, n, element(item, "S86_KONSTSYM").trimmed(), 4, "konstantní symbol"));
        row.ss = wholeNumber(file, n, element(item, "S86_SPECSYMPAR").trimmed(), 10, "specifický symbol");
        row.text1 = textOf(element(item, "PART_ACC_ID"));
        row.text2 = textOf(element(item, "S61_POST_NAR"));
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers

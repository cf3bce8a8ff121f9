/*
 * Builds the XML text of a VAT filing and the taxpayer element that goes into it.
 * requireTaxpayerValues is meant to run first and throws when the company's data or the period
 * cannot make a filing. After that, Sentence objects are filled through pridej_tag, which converts
 * and escapes each value at once. generuj then sets the finished elements between the wrapper tags
 * in their given order and encodes the whole as its last step.
 */
#include "vat/rules/filing.h"

#include "framework/formats/code_page.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::vat {

namespace {

QString escaped(const QString& text)
{
    // Entities are made first, so that the ampersand of a numeric reference added in the loop is
    // not escaped again. The loop takes whole code points, not UTF-16 units: U+1F600 becomes one
    // reference with the number 128512 instead of two broken halves.
    QString result;
    for (const char32_t code : text.toHtmlEscaped().toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        // XML has no way to write these at all.
        if (QChar::category(code) == QChar::Other_Control || QChar::isNonCharacter(code))
            result += ' ';
        else if (formats::decode(formats::encode(character)) == character)
            result += character;
        else
            result += "&#" + QString::number(code) + ';';
    }
    return result;
}

QString tradeNameOf(const Dodn& names)
{
    QStringList parts{names.dphpoj.trimmed(), names.dphpoj2.trimmed(), names.dphpod.trimmed()};
    // Without this a blank part in the middle would leave two spaces in the joined name.
    parts.removeAll(QString());
    return parts.join(' ');
}

QString stateOf(const Dodn& names)
{
    const QString state = names.dpstat.trimmed().toUpper();
    return QStringList{"", "CZ", "CR", "ČR"}.contains(state) ? "ČESKO" : state;
}

void addRepresentative(Sentence& sentence, const Dodn& names)
{
    if (names.dphz_typ != "F" && names.dphz_typ != "P")
        return;
    sentence.pridej_tag("zast_typ", names.dphz_typ).pridej_tag("zast_kod", names.dphz_kod);
    if (names.dphz_typ == "P") {
        sentence.pridej_tag("zast_nazev", names.dphz_naz).pridej_tag("zast_ic", names.dphz_ico);
        return;
    }
    sentence.pridej_tag("zast_prijmeni", names.dphz_pri).pridej_tag("zast_jmeno", names.dphz_jme);
    sentence.pridej_tag("zast_dat_nar", names.dphz_nar).pridej_tag("zast_ev_cislo", names.dphz_cis);
}

} // namespace

Sentence& Sentence::pridej_tag(const QString& attribute, const Value& value, const char* equals)
{
    // The trailing space separates this attribute from the next. XML forbids repeating an
    // attribute in one element, so a caller must add each name only once.
    text_ += attribute + equals + '"' + escaped(value.is<QDate>() ? dateText(value.toDate()) : alltstr(value)) + "\" ";
    return *this;
}

QByteArray Filing::generuj() const
{
    QStringList lines{R"(<?xml version="1.0" encoding="windows-1250"?>)",
                      QString(R"(<Pisemnost nazevSW="%1" verzeSW="%2">)").arg(software, version),
                      '<' + form + R"( verzePis="01.01">)"};
    for (const Sentence& sentence : sentences)
        lines << sentence.text();
    lines << "</" + form + '>' << "</Pisemnost>";
    // The encoding here has to agree with the one declared in the first line of the file.
    return formats::encode(QString(lines.join('\n') + '\n'));
}

Compiler Compiler::of(Books& books)
{
    const Dodn names = books.dodn.row();
    const QString telephone = books.dod.row().dtlf, user = books.station.uz_jmeno;
    if (!names.dphs_pri.trimmed().isEmpty())
        return {names.dphs_pri.trimmed(), names.dphs_jme.trimmed(), telephone};
    const qsizetype blank = user.indexOf(' ');
    // No blank gives -1 and a leading one gives 0; either way the whole name becomes the surname.
    // Otherwise "Alfa Beta" gives the surname Alfa and the first name Beta, which is cut to 20
    // characters.
    if (blank <= 0)
        return {user.trimmed(), {}, telephone};
    return {user.left(blank), user.mid(blank + 1, 20).trimmed(), telephone};
}

QString ownVatNumber(const Dod& company)
{
    // Skips the two letters of the country, so CZ12345678 gives 12345678. A text of two characters
    // or fewer gives an empty number, which requireTaxpayerValues refuses.
    return company.ddic.mid(2, 10).trimmed();
}

void requireTaxpayerValues(Books& books, int month, int quarter, int year)
{
    const auto refuse = [](const QString& reason) { throw Refusal(reason, Refusal::Style::Stop); };
    if (leadingNumber(books.dodn.row().dphcfu) == 0)
        refuse("Doplňte si číslo finančního úřadu v informacích o firmě na stránce Přiz.DPH.");
    if (ownVatNumber(books.dod.row()).isEmpty())
        refuse("Doplňte si DIČ firmy v informacích o firmě na stránce Údaje.");
    // Equal answers mean that both or neither are set: month 3 with quarter 0 passes, 3 with 1 or
    // 0 with 0 is refused.
    if (year == 0 || (month == 0) == (quarter == 0))
        refuse("Zdaňovací období musí být jeden měsíc nebo jedno čtvrtletí roku.");
}

Sentence taxpayerSentence(Books& books, const Compiler& compiler)
{
    const Dodn names = books.dodn.row();
    Sentence sentence("VetaP");
    const auto add = [&](std::initializer_list<std::pair<const char*, QString>> attributes) {
        for (const auto& [attribute, value] : attributes)
            sentence.pridej_tag(attribute, value);
    };
    add({{"c_ufo", names.dphcfu}, {"dic", ownVatNumber(books.dod.row())}, {"typ_ds", names.dphtyp}});
    if (names.dphtyp == "F")
        add({{"jmeno", names.dphfoj}, {"prijmeni", names.dphfop}, {"titul", names.dphfot}});
    else
        add({{"zkrobchjm", tradeNameOf(names)}});
    // The postcode loses its spaces on a copy, since remove changes the string in place: "110 00"
    // becomes "11000".
    add({{"email", names.dphemail},
         {"naz_obce", names.dphobe},
         {"ulice", names.dphuli},
         {"c_orient", names.dphcor},
         {"c_pop", names.dphcp},
         {"psc", QString(names.dphpsc).remove(' ')},
         {"stat", stateOf(names)},
         {"c_telef", names.dphtel},
         {"opr_jmeno", names.dphjme},
         {"opr_postaveni", names.dphoso},
         {"opr_prijmeni", names.dphprij},
         {"sest_jmeno", compiler.firstName},
         {"sest_prijmeni", compiler.surname},
         {"sest_telef", compiler.telephone}});
    addRepresentative(sentence, names);
    return sentence;
}

} // namespace obrix::vat

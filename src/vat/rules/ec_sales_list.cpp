/*
 * Prepares the EC sales list and writes it as XML. hlaseni_eu adds up the issued invoices by VAT
 * number and fills the pages with blank rows, which generuj_xml skips because their count is 0.
 * EcSalesHeader keeps the texts of the form and stores them as one memo of name and text pairs.
 * Texts are read with at(), which throws on an absent name, so load enters each saved name before
 * anything else uses the header.
 */
#include "vat/rules/ec_sales_list.h"

#include "framework/values/text.h"
#include "masterdata/rules/partners.h"
#include "vat/rules/filing.h"
#include "vat/rules/kinds.h"

namespace obrix::vat {

namespace {

constexpr int rowsPerPage = 20;
constexpr auto formName = "SHV", birthDate = "zast_dat_nar";

// Compared with the first two letters of a VAT number, so Greece stands here as EL and not as GR.
const QStringList memberStates{"AT", "BE", "BG", "CY", "DE", "DK", "EE", "EL", "ES", "FI", "FR", "GB", "HU",
                               "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};

/// Written for every taxpayer, in this order.
const QStringList commonNames{"c_ufo",      "dic",           "naz_obce",      "psc",       "ulice",
                              "c_orient",   "c_pop",         "opr_postaveni", "opr_jmeno", "opr_prijmeni",
                              "sest_jmeno", "sest_prijmeni", "sest_telef"};

// Fixes which texts are stored and in what order. The month, the quarter and shvies_forma are not
// among them and start from their defaults at each load; the birth date is a date and is stored
// separately.
QStringList savedNames()
{
    return QStringList{"rok", "typ_ds", "zkrobchjm", "dodobchjm", "jmeno", "prijmeni", "titul"} + commonNames +
           QStringList{"zast_typ", "zast_ev_cislo", "zast_nazev", "zast_ic", "zast_kod", "zast_jmeno", "zast_prijmeni"};
}

// Used as long as no memo has been saved. The postcode loses its spaces, so 110 00 becomes 11000.
std::map<QString, QString> firstDefaults(Books& books)
{
    const Dodn names = books.dodn.row();
    return {{"typ_ds", "P"},
            {"zkrobchjm", names.dphpoj},
            {"dodobchjm", names.dphpod},
            {"prijmeni", names.dphfop},
            {"jmeno", names.dphfoj},
            {"titul", names.dphfot},
            {"c_ufo", "00"},
            {"dic", ownVatNumber(books.dod.row())},
            {"psc", QString(names.dphpsc).remove(' ')},
            {"naz_obce", names.dphobe},
            {"ulice", names.dphuli},
            {"c_pop", names.dphcp},
            {"opr_prijmeni", names.dphprij},
            {"opr_jmeno", names.dphjme},
            {"opr_postaveni", names.dphoso}};
}

// Blank texts are left out, so no empty attribute is written for them.
void addTexts(Sentence& sentence, const EcSalesHeader& header, const QStringList& names)
{
    for (const QString& name : names)
        if (const QString& text = header.texts.at(name); !text.trimmed().isEmpty())
            sentence.pridej_tag(name, text);
}

// The type of the taxpayer and that of the representative decide which names are written, so texts
// left over from another type stay out of the file.
Sentence taxpayerSentence(const EcSalesHeader& header)
{
    Sentence sentence("VetaP");
    const auto add = [&](const QStringList& names) { addTexts(sentence, header, names); };
    const QString &taxpayer = header.texts.at("typ_ds"), &representative = header.texts.at("zast_typ");
    add({"typ_ds"});
    if (taxpayer == "P")
        add({"zkrobchjm", "dodobchjm"});
    if (taxpayer == "F")
        add({"jmeno", "prijmeni", "titul"});
    add(commonNames);
    if (representative == "P")
        add({"zast_typ", "zast_kod", "zast_nazev", "zast_ic"});
    if (representative == "F") {
        add({"zast_typ", "zast_kod", "zast_jmeno", "zast_prijmeni"});
        sentence.pridej_tag(birthDate, header.zast_dat_nar);
    }
    add({"zast_ev_cislo"});
    return sentence;
}

} // namespace

std::vector<Souhrn> hlaseni_eu(Books& books, const TaxPeriod& range)
{
    const Kinds kinds(books);
    const auto issued =
        Faktury::Smefa == "O" && range.covers(Faktury::Obdfa) && Faktury::Cfmfa != 0 && !Faktury::Zalohova;
    std::map<QString, Souhrn> customers;
    for (const Faktury& invoice : books.faktury.where(issued).rows()) {
        // An unknown kind does not exclude the invoice; only a known one without shlaseni does.
        if (const Dandok* kind = kinds.find(invoice.dddfa); kind && !kind->shlaseni)
            continue;
        // Trimming and upper case let differently typed forms of one number share a row.
        const QString number = masterdata::findPartner(books, invoice.cfmfa).value_or(Afm()).fdic.trimmed().toUpper();
        if (!memberStates.contains(number.left(2)))
            continue;
        // DE123456789 is split into the country DE and the number 123456789.
        const Souhrn first{.zeme = number.left(2), .dic = number.mid(2), .kod_plneni = "0"};
        // An existing row is returned unchanged, so the first invoice creates the customer and
        // later ones add to it. The map also puts the customers in the order of their numbers.
        Souhrn& row = customers.try_emplace(number, first).first->second;
        ++row.pocet;
        row.castka += invoice.casfa0 + invoice.casfa1 + invoice.casfa2;
    }

    std::vector<Souhrn> rows;
    rows.reserve(customers.size());
    for (const auto& [number, row] : customers)
        rows.push_back(row);
    // There are at least two pages, and the last one has at least one blank row: 45 customers get
    // 3 pages, and 20 get 2, because the division gives 1 and one is added.
    rows.resize(rowsPerPage * std::max<std::size_t>(2, rows.size() / rowsPerPage + 1));
    int place = 0;
    for (Souhrn& row : rows) {
        // Rounding happens once per customer, after the invoices are added up.
        row.castka = row.castka.round(0);
        // Places count from 0 and printed positions from 1: place 20 is row 1 of page 2.
        row.strana = place / rowsPerPage + 1;
        row.radek = place++ % rowsPerPage + 1;
    }
    return rows;
}

EcSalesHeader EcSalesHeader::load(Books& books)
{
    EcSalesHeader header{{{"rok", "2012"}, {"mesic", "1"}, {"ctvrt", "0"}, {"shvies_forma", "R"}},
                         books.station.clock.today()};
    // Adds the missing names with empty texts and leaves the year set above as it is.
    for (const QString& name : savedNames())
        header.texts.try_emplace(name);

    const auto saved = books.dod_xml.find(DodXml::Tiskopis == formName);
    if (!saved) {
        for (const auto& [name, text] : firstDefaults(books))
            header.texts[name] = text.trimmed();
        return header;
    }
    // Both kinds of line break separate entries. The blank pieces between a pair of them have no
    // name and are ignored below.
    for (const QString& line : QString(saved->hodnoty).replace('\n', '\r').split('\r')) {
        const qsizetype mark = line.indexOf('#');
        // The first # ends the name, so the text may contain further ones. A line without a name
        // before the mark is skipped.
        const QString name = mark > 0 ? line.left(mark).trimmed() : QString(), text = line.mid(mark + 1).trimmed();
        if (name == birthDate)
            header.zast_dat_nar = parseDate(text);
        else if (header.texts.contains(name))
            header.texts[name] = text;
    }
    return header;
}

void EcSalesHeader::save(Books& books) const
{
    QString memo;
    for (const QString& name : savedNames())
        memo += name + '#' + texts.at(name).trimmed() + '\r';
    memo += QString(birthDate) + '#' + dateText(zast_dat_nar) + '\r';
    // The row is created on the first save and then edited like an existing one, both in one
    // transaction.
    books.transaction([&] {
        const auto saved = books.dod_xml.find(DodXml::Tiskopis == formName);
        books.dod_xml.edit(saved ? *saved : books.dod_xml.append({.tiskopis = formName}),
                           [&](DodXml& row) { row.hodnoty = memo; });
    });
}

// Leaves the texts alone unless the range is a month or a quarter of calendar months, since the
// form can name nothing else.
void EcSalesHeader::takePeriod(const TaxPeriod& range)
{
    const int month = range.month(), quarter = range.quarter();
    if (!range.from.isCalendarMonth() || (month == 0 && quarter == 0))
        return;
    texts["rok"] = QString::number(range.from.year());
    texts["mesic"] = QString::number(month);
    texts["ctvrt"] = QString::number(quarter);
}

// A code with the number 0, such as the first default 00, counts as not filled in.
bool EcSalesHeader::namesTaxOffice() const
{
    return leadingNumber(texts.at("c_ufo")) != 0;
}

QByteArray generuj_xml(const EcSalesHeader& header, const std::vector<Souhrn>& rows)
{
    const auto number = [&](const char* name) { return leadingNumber(header.texts.at(name)); };
    if (!header.namesTaxOffice())
        throw Refusal("Doplňte si číslo finančního úřadu.", Refusal::Style::Stop);

    Sentence document("VetaD");
    document.pridej_tag("k_uladis", "DPH").pridej_tag("dokument", formName);
    // One period attribute is written: mesic 0 with ctvrt 2 writes ctvrt, and any set month takes
    // precedence.
    addTexts(document, header,
             {"rok", number("mesic") == 0 && number("ctvrt") != 0 ? "ctvrt" : "mesic", "shvies_forma"});
    document.pridej_tag("d_poddp", header.d_poddp);

    Filing filing{"DPHSHV", {document, taxpayerSentence(header)}, "RArezu", "1.1.1"};
    for (const Souhrn& row : rows) {
        if (row.pocet == 0)
            continue;
        Sentence& sentence = filing.sentences.emplace_back("VetaR");
        const auto add = [&](const char* attribute, const Value& value) {
            sentence.pridej_tag(attribute, value, "= ");
        };
        add("c_vat", row.dic);
        add("k_stat", row.zeme);
        add("k_pln_eu", row.kod_plneni);
        add("pln_hodnota", row.castka.round(0));
        add("pln_pocet", row.pocet);
        // The cancellation mark is written only when shvies_forma is N; on other forms a filled
        // storno is ignored.
        if (header.texts.at("shvies_forma") == "N" && !row.storno.trimmed().isEmpty())
            add("k_storno", "A");
    }
    return filing.generuj();
}

} // namespace obrix::vat

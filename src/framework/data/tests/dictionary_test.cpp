/*
 * Checks the dictionary of tables against itself and the shipped rows against the dictionary. The
 * first tests walk the declarations: aliases, indexes and the widths of user numbers. The others
 * read the compiled-in data and look for values that a field, a code page or another table would
 * not bear out.
 */
#include "framework/data/shipped.h"
#include "framework/formats/code_page.h"
#include "support/books/company.h"

#include <QDirIterator>

namespace obrix::test {
namespace {

TEST(Dictionary, FindsAnAliasInAnyLetterCase)
{
    EXPECT_EQ(soubory(u"FakturyD")->structure, &Fakturyr::structure());
    EXPECT_EQ(soubory(u"DOKLP")->home, Home::Work);
    EXPECT_EQ(soubory(u"VYSL2")->key, "RADEK");
    // The beginning of an alias is not enough; the result is null, which callers must expect.
    EXPECT_EQ(soubory(u"FAKTUR"), nullptr);
}

TEST(Dictionary, IndexesNameFieldsOfTheirTables)
{
    for (const Declaration& table : dictionary())
        for (const Index& index : table.indexes)
            for (const QString& entry : index) {
                // The deleted mark is the store's own, and no field.
                if (entry == onlyDeleted)
                    continue;
                // An entry may carry a mark such as `!`, so the bare field name is what is looked
                // up.
                const int field = indexOf(table.fields(), indexedField(entry));
                // This has to stop the test, since `field` is used as an index below and is
                // negative when nothing was found.
                ASSERT_GE(field, 0) << table.name << '.' << entry;
                // Only a mark can leave rows out of an index.
                if (entry.startsWith(u'!')) {
                    EXPECT_EQ(table.fields()[field].type, FieldType::Logical) << table.name << '.' << entry;
                }
            }
}

TEST(Dictionary, EveryUserNumberFitsWhereItIsKept)
{
    const QStringList userNumbers = {"UZIVATEL", "ZAUCT", "ODPOVED"};
    for (const Declaration& table : dictionary()) {
        for (const Field& field : table.fields()) {
            if (field.type == FieldType::Number && userNumbers.contains(field.name)) {
                // A narrower field could not hold each number that the table of users allows.
                // Fields are matched by name and type, so a user number kept under a new name must
                // be added to the list above.
                EXPECT_GE(field.width, Uzivatel::JmCislo.field().width) << table.name << '.' << field.name;
            }
        }
    }
}

TEST(ShippedData, AFileOfAnotherStructureIsRefusedByName)
{
    // The fields named in the file are not those of `Str`. The message must name the file, because
    // the caller's row type alone does not tell which one is wrong.
    EXPECT_THAT([] { shipped<Str>("cis/MENY"); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("MENY.tsv")));
}

TEST(ShippedData, SurvivesTheCodePageOfExchangeFiles)
{
    QDirIterator files(":/data", {"*.tsv"}, QDir::Files, QDirIterator::Subdirectories);
    // With no files found, the loop would check nothing and the test would pass.
    ASSERT_TRUE(files.hasNext());
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const auto page = formats::CodePage::Windows1250;
        // A character that the code page lacks does not come back from the round trip, so equal
        // texts show that the whole file can be written in it.
        EXPECT_TRUE(formats::decode(formats::encode(text, page), page) == text) << file.fileName();
    }
}

TEST(ShippedData, DeadlinesAreWorkingDaysInDateOrder)
{
    const auto deadlines = shipped<Terminy>("TERMINY");
    // An empty list would pass both checks below.
    ASSERT_FALSE(deadlines.empty());
    // Equal dates are allowed here: several deadlines may fall on one day.
    EXPECT_TRUE(std::ranges::is_sorted(deadlines, {}, &Terminy::termin));
    for (const Terminy& deadline : deadlines)
        EXPECT_LE(deadline.termin.dayOfWeek(), Qt::Friday) << deadline.popis;
}

TEST(ShippedData, TemplatesNameOnlyWhatTheListsHave)
{
    Company company;
    Books& books = company.books;

    const Dod dod = books.dod.row();
    const Pokl desk = books.pokl.row();
    const Uctyb bank = books.uctyb.row();
    // The accounts named by the settings, the cash desk, the bank account and, below, the invoice
    // types. A new field that names an account belongs in this list too.
    std::vector<int> accounts = {dod.ducz,    dod.dexpp,   desk.uctpo,  desk.ud1pop, desk.ud2pop,
                                 desk.ud1pov, desk.ud2pov, desk.prepop, desk.prepov, desk.stapop,
                                 desk.stapov, bank.uctuc,  bank.ud1plp, bank.ud2plp, bank.ud1plv,
                                 bank.ud2plv, bank.preplp, bank.preplv, bank.staucm, bank.staucd};
    for (const Drufakt& type : books.drufakt.rows()) {
        accounts.insert(accounts.end(), {type.uctfa, type.prefa, type.ud1fa, type.ud2fa});
        // The further two accounts are checked just for the types whose `smefa` is "D".
        if (type.smefa == "D")
            accounts.insert(accounts.end(), {type.ud1fap, type.ud2fap});
    }
    // The count of one catches a missing account as well as one listed twice.
    for (const int account : accounts)
        EXPECT_EQ(books.anucty.where(Anucty::Aucet == account).count(), 1) << account;
    for (const Anucty& account : books.anucty.rows()) {
        // Dividing by 100 cuts the two analytic digits: 31102 gives 311, which must be listed
        // once.
        EXPECT_EQ(books.syucty.where(Syucty::Sucet == account.aucet / 100).count(), 1) << account.aucet;
        EXPECT_FALSE(account.anazevn.isEmpty() || account.anazeva.isEmpty()) << account.aucet;
    }

    const Dodf issuing = books.dodf.row();
    // The code alone is not enough: the type must be there for the direction "O", and the kinds
    // below for "P".
    for (const QString& type : {issuing.ddrf, issuing.ddrp})
        EXPECT_TRUE(books.drufakt.find(Drufakt::Drufa == type && Drufakt::Smefa == "O")) << type;
    for (const QString& kind : {issuing.dddf, issuing.dddp})
        EXPECT_TRUE(books.dandok.find(Dandok::Drudd == kind && Dandok::Smedd == "P")) << kind;
}

} // namespace
} // namespace obrix::test

/*
 * Checks the help lookup by form name against a ZQHELP.DBF that each test writes, leaves out or
 * damages. HelpTexts reports through the interaction, whose messages are taken afterwards, and
 * hands a found record to a callback that notes it in shown instead of opening a form.
 */
#include "framework/formats/dbf.h"
#include "shell/rules/help_texts.h"
#include "support/books/company.h"

namespace obrix::shell {
namespace {

using testing::ElementsAre;

// ASSERT_TRUE needs a void function and returns from this helper alone. The file is closed, and
// its bytes flushed, when the function ends.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class HelpTextsTest : public testing::Test, public test::Company {
protected:
    void writeHelp(const std::vector<Zqhelp>& records)
    {
        // The writer gets the fields of the structure, and the values are collected by the same
        // index, so both keep one order.
        formats::DbfWriter writer(startFolder / "ZQHELP.DBF", Zqhelp::structure().fields());
        for (const Zqhelp& record : records) {
            std::vector<Value> values;
            for (int at = 0; at < std::ssize(Zqhelp::structure().fields()); ++at)
                values.push_back(Zqhelp::structure().get(&record, at));
            writer.append(values);
        }
        writer.commit();
    }

    /// What the help form was shown: its caption and text.
    QStringList shown;
    HelpTexts texts{station, interaction, [this](Table<Zqhelp>&, Zqhelp& record, const QString& caption) {
                        shown << caption + ": " + record.popis;
                    }};
};

TEST_F(HelpTextsTest, WithoutTheFileOnlySaysSo)
{
    texts.show("FMFAKT");
    EXPECT_THAT(interaction.takeMessages(), ElementsAre("Program nenašel soubor ZQHELP.DBF"));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(HelpTextsTest, FindsTheFormOrTheOneItShares)
{
    // FMDOBR borrows the text of FMFAKT through formularp, while FMPOKL points to a form that has
    // no record.
    writeHelp({{.formular = "FMFAKT", .popis = "Faktury"},
               {.formular = "FMDOBR", .formularp = "fmfakt", .duplik = true},
               {.formular = "FMPOKL", .formularp = "FMNIC", .duplik = true}});
    // Blanks around the name and its case do not matter.
    texts.show("  fmfakt ");
    texts.show("FMDOBR");
    EXPECT_THAT(shown, ElementsAre("Nápověda programu ZQ-OBRIX: Faktury", "Nápověda programu ZQ-OBRIX: Faktury"));
    texts.show("FMPOKL");
    texts.show("FMJINY");
    EXPECT_THAT(interaction.takeMessages(),
                ElementsAre("Nápověda k formuláři není k dispozici ", "Nápověda k formuláři není k dispozici "));
}

TEST_F(HelpTextsTest, AnAuthorAddsAndDatesARecord)
{
    writeHelp({});
    // Without this file, as in the test before, an unknown form brings just a message; with it
    // comes the offer to add a record.
    writeFile(startFolder / "radel.cfg", "");
    interaction.answers = {true};
    texts.show("fmnovy");
    EXPECT_THAT(interaction.takeMessages(), ElementsAre("Zavést nápovědu pro fmnovy"));
    EXPECT_THAT(shown, ElementsAre("fmnovy: "));
    const auto records = Table<Zqhelp>(station.store.table({startFolder.path()}, "ZQHELP")).rows();
    ASSERT_EQ(records.size(), 1);
    // The question and the caption keep the name as it was given, but the record stores it in
    // capitals.
    EXPECT_EQ(records[0].formular, "FMNOVY");
    EXPECT_EQ(records[0].hdatum, clock.today());
}

TEST_F(HelpTextsTest, AFileThatIsNoTableIsRefusedByName)
{
    writeFile(startFolder / "ZQHELP.DBF", "not a table at all");
    // A try block instead of EXPECT_THROW, because the text of the exception is checked too: it
    // has to name the table.
    try {
        texts.show("FMFAKT");
        ADD_FAILURE() << "read a damaged file";
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("ZQHELP"));
    }
}

} // namespace
} // namespace obrix::shell

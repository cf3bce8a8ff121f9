/*
 * Checks how an `EditBuffer` brings a form's changes into the tables while another station works
 * on the same records. The tests take records in with `edit()` or `append()`, change them under
 * the item number they get back, and end with `ulozeni_dat()`. That call puts its questions to one
 * callback and its errors to another, and leaves the outcome in `ukoncit_form` and `bylo_ulozeno`.
 * Conflicts come from a second workstation that writes to the same folder between the edit and the
 * save, or while a question is open.
 */
#include "shell/rules/edit_buffer.h"
#include "support/books/company.h"

namespace obrix::shell {
namespace {

using testing::ElementsAre;
using Answer = EditBuffer::Answer;
using Kind = EditBuffer::Kind;

/// Partners with change stamps, and codes without; users 1 "Nováková" and 2 "Svoboda".
class EditBufferTest : public testing::Test, public test::Company {
protected:
    EditBufferTest()
    {
        books.uzivatel.edit(*books.uzivatel.find(Uzivatel::JmCislo == 1), [](Uzivatel& u) { u.jm_uziv = "Nováková"; });
        books.uzivatel.edit(*books.uzivatel.find(Uzivatel::JmCislo == 2), [](Uzivatel& u) { u.jm_uziv = "Svoboda"; });
        // The number that a stamped save by this station must leave in UZIVAKT.
        station.uz_cislo = 1;
        const Field id{.name = "ID", .type = FieldType::Number, .width = 4};
        // The order of the fields counts: `stored()` reads by position, so 0 is ID, 1 NAZEV, 2
        // MESTO, 3 DATAKT and 4 UZIVAKT.
        station.store.create(data.path(), "PARTNERI",
                             {id,
                              {.name = "NAZEV", .width = 30},
                              {.name = "MESTO", .width = 20},
                              {.name = "DATAKT", .type = FieldType::DateTime},
                              {.name = "UZIVAKT", .type = FieldType::Number, .width = 5}},
                             {});
        station.store.create(data.path(), "KODY", {id, {.name = "NAZEV", .width = 30}}, {});
        partners.appendRecord({.values = {Decimal(1), QString("Alfa"), QString("Brno")}});
        partners.appendRecord({.values = {Decimal(2), QString("O'Neil"), QString("Praha")}});
        codes.appendRecord({.values = {Decimal(1), QString("první")}});
    }

    /// Another station's user stores a change of partner 2 at 10:04:05.
    void svobodaRenames(const QString& name)
    {
        // Sets the stamps by hand, as the table is written directly and not through an
        // `EditBuffer`.
        AnyTable theirs = other.station.store.table({data.path()}, "PARTNERI");
        theirs.set(2, u"NAZEV", name);
        theirs.set(2, u"DATAKT", QDateTime(QDate(2012, 3, 15), QTime(10, 4, 5)));
        theirs.set(2, u"UZIVAKT", 2);
    }

    // Reads the record anew by its number. The default field 1 is NAZEV in both tables.
    QString stored(const AnyTable& table, RecordNumber recno, int field = 1)
    {
        const RecordNumber numbers[] = {recno};
        return table.records(numbers).front().values[field].toString();
    }

    /// Answers in order, and notes each question.
    EditBuffer buffer(std::vector<Answer> answers)
    {
        // The call operator of the callback is const, and the callback may be copied. The shared
        // pointer lets it take answers off all the same, with one queue for all copies.
        return EditBuffer(
            station,
            [this, answers = std::make_shared<std::deque<Answer>>(answers.begin(), answers.end())](
                const QString& title, const QString& text, bool) {
                asked << title + ": " + text;
                EXPECT_FALSE(answers->empty()) << text.toStdString();
                // A question beyond the script fails the test and is answered with Cancel, so the
                // empty queue is not read.
                const Answer answer = answers->empty() ? Answer::Cancel : answers->front();
                if (!answers->empty())
                    answers->pop_front();
                return answer;
            },
            [this](const QString& text) { errors << text; });
    }

    test::TempFolder data;
    // These handles are made before the constructor's body creates the tables, so nothing may be
    // read through them earlier. They need `data` to be declared above them.
    AnyTable partners = station.store.table({data.path()}, "PARTNERI");
    AnyTable codes = station.store.table({data.path()}, "KODY");
    test::Workstation other{*this};
    QStringList asked, errors;
};

TEST_F(EditBufferTest, AChangeStoredMeanwhileIsKeptUnlessTheUserInsists)
{
    for (const Answer insist : {Answer::No, Answer::Yes}) {
        // The first answer confirms the save, the second settles the conflict.
        EditBuffer edit = buffer({Answer::Yes, insist});
        const int item = edit.edit(partners, 2, true);
        edit.set(item, u"MESTO", QString("Ostrava"));
        svobodaRenames("O'Neill");
        edit.ulozeni_dat(Kind::Save);
        EXPECT_THAT(asked, ElementsAre("Uložení dat: Skutečně chcete uložit provedené změny ?",
                                       "Konflikt při ukládání: Data byla mezitím změněna uživatelem: Svoboda\n"
                                       "Tato aktualizace byla provedena: 10:04:05\n\nUložit přesto Vaše změny ?\n"));
        asked.clear();
        // With No the user's change is dropped, yet the form closes as it does after a save.
        EXPECT_TRUE(edit.ukoncit_form);
        EXPECT_EQ(edit.bylo_ulozeno, insist == Answer::Yes);
        // Insisting writes the user's whole version, name included, under his stamp.
        EXPECT_EQ(stored(partners, 2), insist == Answer::Yes ? "O'Neil" : "O'Neill");
        EXPECT_EQ(stored(partners, 2, 2), insist == Answer::Yes ? "Ostrava" : "Praha");
        EXPECT_EQ(stored(partners, 2, 4), insist == Answer::Yes ? "1" : "2");
        // Puts the old name back for the second round. The stamps of the first round stay, so
        // there the rename is the one difference from what the buffer has read, and it must be
        // enough to raise the conflict.
        partners.set(2, u"NAZEV", QString("O'Neil"));
    }
}

TEST_F(EditBufferTest, InsistingWritesTheUsersVersionOverWhatWasStoredDuringTheQuestion)
{
    AnyTable theirs = other.station.store.table({data.path()}, "PARTNERI");
    EditBuffer edit(
        station,
        [&](const QString& title, const QString&, bool) {
            // Only the conflict question triggers the late write. The plain question whether to
            // save comes first and is just answered with Yes.
            if (title == "Konflikt při ukládání")
                theirs.set(2, u"MESTO", QString("Plzeň"));
            return Answer::Yes;
        },
        [&](const QString& text) { errors << text; });
    const int item = edit.edit(partners, 2, true);
    edit.set(item, u"MESTO", QString("Ostrava"));
    // The other user happened to move the partner to the same town, and moves it on while this one is asked.
    theirs.set(2, u"MESTO", QString("Ostrava"));
    svobodaRenames("O'Neill");
    edit.ulozeni_dat(Kind::Save);
    EXPECT_TRUE(edit.bylo_ulozeno);
    EXPECT_EQ(stored(partners, 2), "O'Neil");
    // When the conflict was found, the stored town equalled the user's, and it became "Plzeň"
    // during the question. A save that wrote only the differences found earlier would leave
    // "Plzeň" here.
    EXPECT_EQ(stored(partners, 2, 2), "Ostrava");
    EXPECT_EQ(stored(partners, 2, 4), "1");
}

TEST_F(EditBufferTest, OneQuestionForAllTablesAndNothingAskedWhenNothingChanged)
{
    // One answer is scripted for changes in two tables, so a second question would fail the test.
    EditBuffer edit = buffer({Answer::Yes});
    const int partner = edit.edit(partners, 1, true), code = edit.edit(codes, 1, false);
    // Nothing was set on either item, so even Cancel closes the form without a question.
    edit.ulozeni_dat(Kind::Cancel);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(edit.ukoncit_form);

    edit.set(partner, u"NAZEV", QString("Alfa a.s."));
    edit.set(code, u"NAZEV", QString("druhý"));
    edit.ulozeni_dat(Kind::Save);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(stored(partners, 1), "Alfa a.s.");
    EXPECT_EQ(stored(codes, 1), "druhý");
    EXPECT_EQ(stored(partners, 1, 4), "1");
    // The save takes the time of the stamp from the test's clock.
    EXPECT_EQ(clock.now(), partners.records(std::vector<RecordNumber>{1}).front().values[3].toDateTime());
}

TEST_F(EditBufferTest, CancelAndCloseThrowAwayOrStay)
{
    // One kind of ending with one answer, and whether the form then closes and `onDelete` runs.
    struct Case {
        Kind kind;
        Answer answer;
        bool closes, deleted;
    };
    // The same answer means different things: No to Cancel goes back to the form, while No to
    // Close throws the changes away and closes.
    for (const Case& c : {Case{Kind::Cancel, Answer::Yes, true, true}, Case{Kind::Cancel, Answer::No, false, false},
                          Case{Kind::Close, Answer::No, true, true}, Case{Kind::Close, Answer::Cancel, false, false},
                          Case{Kind::Save, Answer::No, false, false}}) {
        EditBuffer edit = buffer({c.answer});
        bool deleted = false;
        edit.onDelete = [&] { deleted = true; };
        const int changed = edit.edit(partners, 1, true);
        // Taken in but not changed, so the buffer holds a changed, an untouched and an appended
        // item at once.
        edit.edit(partners, 2, true);
        edit.set(changed, u"NAZEV", QString("Jiná"));
        const int added = edit.append(codes, false);
        edit.set(added, u"ID", Decimal(5));
        edit.ulozeni_dat(c.kind);
        EXPECT_EQ(edit.ukoncit_form, c.closes);
        EXPECT_EQ(deleted, c.deleted);
        // The changes survive exactly when the form stays open.
        EXPECT_EQ(edit.isChanged(changed), !c.closes);
        EXPECT_EQ(stored(partners, 1), "Alfa");
        EXPECT_EQ(codes.count(), 1);
    }
}

TEST_F(EditBufferTest, ADuplicateKeyTakesTheUsersFilledValues)
{
    EditBuffer edit = buffer({Answer::Yes, Answer::Yes});
    const int item = edit.append(partners, true);
    // The number 2 is taken by a stored partner, so the append cannot go through as a new record.
    edit.set(item, u"ID", Decimal(2));
    edit.set(item, u"MESTO", QString("Zlín"));
    // Gives the stored partner Svoboda's stamp, from which the question can name her as the one
    // who was first.
    svobodaRenames("O'Neill");
    edit.ulozeni_dat(Kind::Save);
    EXPECT_EQ(asked[1].section(u'\n', 0, 0), "Konflikt při ukládání: Uživatel: Svoboda vložil tuto položku před Vámi.");
    EXPECT_EQ(partners.count(), 2);
    // The name was not filled in, so the stored one stays. Only the town and the stamp are
    // replaced, and no third record appears.
    EXPECT_EQ(stored(partners, 2), "O'Neill");
    EXPECT_EQ(stored(partners, 2, 2), "Zlín");
    EXPECT_EQ(stored(partners, 2, 4), "1");
}

TEST_F(EditBufferTest, ATableWithoutStampsIsOverwrittenWithoutAQuestion)
{
    // The single answer is for the save itself. KODY has no stamps, so the other station's
    // "jejich" is overwritten without a conflict question.
    EditBuffer edit = buffer({Answer::Yes});
    const int item = edit.edit(codes, 1, false);
    edit.set(item, u"NAZEV", QString("moje"));
    other.station.store.table({data.path()}, "KODY").set(1, u"NAZEV", QString("jejich"));
    edit.ulozeni_dat(Kind::Save);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(stored(codes, 1), "moje");
}

TEST_F(EditBufferTest, AFailedSaveKeepsTheFormOpenWithItsChanges)
{
    EditBuffer edit = buffer({Answer::Yes});
    const int item = edit.edit(codes, 1, false);
    // Six digits do not fit the ID field of width 4, so the write fails and the stored 1 remains.
    edit.set(item, u"ID", Decimal(123456));
    edit.ulozeni_dat(Kind::Save);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(edit.bylo_ulozeno);
    EXPECT_FALSE(edit.ukoncit_form);
    EXPECT_TRUE(edit.isChanged(item));
    EXPECT_EQ(stored(codes, 1, 0), "1");
}

TEST_F(EditBufferTest, AnItemDeletedMeanwhileIsNotSavedAndTheChangesStay)
{
    // The first Yes saves on closing, the second confirms the Cancel at the end.
    EditBuffer edit = buffer({Answer::Yes, Answer::Yes});
    const int item = edit.edit(partners, 2, true);
    edit.set(item, u"MESTO", QString("Ostrava"));
    other.station.store.table({data.path()}, "PARTNERI").remove(2);
    edit.ulozeni_dat(Kind::Close);
    EXPECT_THAT(errors, ElementsAre("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena."));
    EXPECT_FALSE(edit.bylo_ulozeno);
    EXPECT_FALSE(edit.ukoncit_form);
    EXPECT_EQ(edit.value(item, u"MESTO"), Value(QString("Ostrava")));
    // A deleted record can still be read by its number, which shows that the town was not written
    // to it.
    EXPECT_EQ(stored(partners, 2, 2), "Praha");
    // Throwing the changes away still closes the form.
    edit.ulozeni_dat(Kind::Cancel);
    EXPECT_TRUE(edit.ukoncit_form);
}

TEST_F(EditBufferTest, AnItemDeletedWhileTheUserIsAskedToInsistIsNotSaved)
{
    // The other station changed the partner, or stored one under the same number, and deletes it while the user is
    // asked whether his changes shall win.
    for (const bool appended : {false, true}) {
        // The deletion happens inside the conflict question, after the conflict has been found and
        // before the answer is carried out.
        EditBuffer edit(
            station,
            [&](const QString& title, const QString&, bool) {
                if (title == "Konflikt při ukládání")
                    other.station.store.table({data.path()}, "PARTNERI").remove(2);
                return Answer::Yes;
            },
            [&](const QString& text) { errors << text; });
        // Two ways into the same question: a changed record with a newer version in the table, or
        // a new item whose ID 2 exists already.
        const int item = appended ? edit.append(partners, true) : edit.edit(partners, 2, true);
        if (appended)
            edit.set(item, u"ID", Decimal(2));
        svobodaRenames("O'Neill");
        edit.set(item, u"MESTO", QString("Ostrava"));
        edit.ulozeni_dat(Kind::Close);
        EXPECT_THAT(errors, ElementsAre("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.")) << appended;
        EXPECT_FALSE(edit.bylo_ulozeno);
        EXPECT_FALSE(edit.ukoncit_form);
        EXPECT_EQ(edit.value(item, u"MESTO"), Value(QString("Ostrava")));
        EXPECT_EQ(stored(partners, 2, 2), "Praha");
        errors.clear();
        // Brings the deleted partner back for the second round, where the appended item needs a
        // stored ID 2 to collide with.
        partners.recall(2);
    }
}

} // namespace
} // namespace obrix::shell

/*
 * Drives an edit form over one record of a small table through a simulated user and checks when
 * typed text reaches the table. open() runs the form inside user.start, so a test goes on typing
 * and clicking while edit.run() waits. The result of run() lands in saved, which has its final
 * value once finish() has returned.
 */
#include "shell/forms/edit_form.h"
#include "support/ui/user.h"

namespace obrix::shell {
namespace {

class EditFormTest : public test::FormTest {
protected:
    EditFormTest()
    {
        station.store.create(data.path(), "KODY",
                             {{.name = "ID", .type = FieldType::Number, .width = 4}, {.name = "NAZEV", .width = 30}},
                             {});
        // Values stand in field order, so values[1] is NAZEV. As the first record it gets number
        // 1, which open() edits and stored() reads.
        codes.appendRecord({.values = {Decimal(1), QString("první")}});
    }

    void open()
    {
        user.start([&] {
            EditForm edit(books);
            const int item = edit.buffer.edit(codes, 1, false);
            edit.form.row("Název:", ui::text(edit.field(item, "NAZEV"), 30));
            edit.band();
            saved = edit.run();
        });
    }

    QString stored() { return codes.records(std::vector<RecordNumber>{1}).front().values[1].toString(); }

    test::TempFolder data;
    AnyTable codes = station.store.table({data.path()}, "KODY");
    bool saved = false;
};

TEST_F(EditFormTest, SavesOnlyWhenAskedAndAsksOnClosing)
{
    open();
    // Neither the no here nor the cancel at closing ends the form or drops the text, so the last
    // save still has "druhý" to write.
    user.fill("Název:", "druhý").click("Uložit změny").no("Skutečně chcete uložit provedené změny ?");
    EXPECT_EQ(stored(), "první");
    user.press(Qt::Key_Escape).cancel("Došlo ke změně dat. Přejete si uložit změny ?");
    user.click("Uložit změny").yes("Skutečně chcete uložit provedené změny ?").finish();
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored(), "druhý");
}

TEST_F(EditFormTest, ClosingTakesWhatIsBeingTyped)
{
    open();
    // Nothing moves the focus between typing and Escape, so the closing itself must bring the text
    // into the buffer.
    user.type("xyz").press(Qt::Key_Escape).yes("Došlo ke změně dat. Přejete si uložit změny ?").finish();
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored(), "xyz");
}

TEST_F(EditFormTest, CancelThrowsTheChangesAway)
{
    open();
    user.fill("Název:", "jiný").click("Zrušit změny").yes("Uzavírám formulář. Chcete zrušit změny?").finish();
    EXPECT_FALSE(saved);
    EXPECT_EQ(stored(), "první");
}

} // namespace
} // namespace obrix::shell

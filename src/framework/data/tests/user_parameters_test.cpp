/*
 * Checks that settings survive a round trip through a memo field of the user's row, and that a
 * missing field name or user is refused with its own text.
 */
#include "framework/data/user_parameters.h"
#include "support/books/company.h"

namespace obrix::data {
namespace {

class UserParameters : public testing::Test, public test::Company {};

TEST_F(UserParameters, KeepSettingsInTheUsersMemo)
{
    Parametrs saved;
    saved.cApplication = "OBRIX";
    saved.logged_user = 1;
    // Slots count from 0 in the array but from 1 in the memo, so the second value of slot 0 is
    // stored as aparametrs_1_2.
    saved.aparametrs[0] = {Value(true), Value("A")};
    saved.aparametrs[99] = {Value(12.50_d), Value(QDate(2012, 3, 15))};
    saved.save_to_mem(station);
    EXPECT_THAT(books.uzivatel.find(Uzivatel::JmCislo == 1)->obrix.toStdString(),
                testing::HasSubstr("aparametrs_1_2 = \"A\""));

    Parametrs read;
    // The field name is written in lower case here and must still find the same memo.
    read.cApplication = "obrix";
    read.logged_user = 1;
    read.restore_from_memo(station);
    EXPECT_EQ(read.aparametrs, saved.aparametrs);

    // The same object is reused for another user, so values left over from user 1 would show up
    // here.
    read.logged_user = 2;
    read.restore_from_memo(station);
    EXPECT_EQ(read.aparametrs[0], Parametrs::Setting(Value(false), Value(false)));
}

TEST_F(UserParameters, NameWhatIsMissing)
{
    // Gives the text of the refusal, or an empty string when the settings were read without one.
    const auto refusal = [&](QString field, int user) {
        Parametrs settings;
        settings.cApplication = field;
        settings.logged_user = user;
        try {
            settings.restore_from_memo(station);
        } catch (const Refusal& refused) {
            return refused.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal("", 1), "Parametrs : není uveden název pole pro načtení");
    EXPECT_EQ(refusal("OBRIX", 0), "Parametrs : není nastaven uživatel");
    EXPECT_EQ(refusal("OBRIX", 7), "Parametrs : specifikovaný uživatel nenalezen v tabulce uživatelů");
}

} // namespace
} // namespace obrix::data

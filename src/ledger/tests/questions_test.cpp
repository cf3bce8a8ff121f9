/*
 * Checks that four ledger commands propose No when Enter would answer their question, and that Esc
 * leaves the stored documents as they were. Each Question carries the steps that lead to its
 * dialog and the steps that leave the command afterwards. The one parameterized test runs them
 * around the same checks, on the two documents that its fixture adds.
 */
#include "ledger/tests/document_fixture.h"
#include "support/ui/proposal.h"

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

/// A question of the ledger, what Enter answers to it, and how the command ends after Esc.
struct Question {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(DocumentTest&)> reach;
    QString text;
    QString proposal;
    std::function<void(test::User&)> declined;
};

struct Questions : DocumentTest, testing::WithParamInterface<Question> {
    Questions()
    {
        addDocument("A", 2, 1);
        addDocument("B", 1, 1);
    }
};

TEST_P(Questions, EnterGivesTheSafeAnswerAndEscChangesNothing)
{
    const Question& question = GetParam();
    question.reach(*this);
    EXPECT_EQ(test::enterAnswers(user, question.text), question.proposal);
    test::escape(user, question.text);
    question.declined(user);
    user.finish();
    // Read after the command has ended, so a change made while leaving it would show too.
    EXPECT_THAT(documents(), ElementsAre("A 1", "B 2"));
}

const auto closeBook = [](test::User& user) { user.press(Qt::Key_Escape); };

INSTANTIATE_TEST_SUITE_P(
    Ledger, Questions,
    testing::Values(
        // Renumbering rewrites the numbers of stored documents, in closed periods too.
        Question{"RenumberingAKind",
                 [](DocumentTest& test) {
                     test.configure([](Dod& company) { company.dcdokj = true; });
                     // The 50 filled in here comes back in the question's text, so the two must be
                     // changed together.
                     test.user.run(addCommands, "pddokl").click("oprava").fill("Od prvního čísla řady", "50");
                     test.user.click("Přečíslovat");
                 },
                 "Přečíslovat tuto řadu dokladů od čísla 50 ?", "No",
                 [](test::User& user) { user.click("ok").press(Qt::Key_Escape); }},
        Question{"SortingTheBook", [](DocumentTest& test) { test.openCorrections().click("S"); },
                 "setřídit zápisy v hlavní knize", "No",
                 [](test::User& user) { closeBook(user.ok("nebyl setříděn")); }},
        Question{"DeletingADocument", [](DocumentTest& test) { test.openCorrections().click("X"); },
                 "vymazat doklad číslo 1", "No", [](test::User& user) { closeBook(user.ok("nebyl vymazán")); }},
        Question{"MovingADocument", [](DocumentTest& test) { test.openCorrections().click("\\/"); },
                 "Přesunout dolů doklad číslo 1", "No",
                 [](test::User& user) { closeBook(user.ok("nebyl přesunut")); }}),
    [](const testing::TestParamInfo<Question>& info) { return info.param.name; });

} // namespace
} // namespace obrix::ledger

/*
 * Drives a `FormManager` through a simulated user and checks what its toolbar does to open forms:
 * closing, minimising, and standing still under a modal form. The fixture registers one form under
 * "KOD" and opens it before the test body begins, so the tests start with the caption "Kód" in the
 * list.
 */
#include "framework/data/books.h"
#include "shell/forms/base_forms.h"
#include "shell/forms/form_manager.h"
#include "support/ui/user.h"

#include <QToolBar>
#include <QToolButton>

namespace obrix::shell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A code that may not be left as "x", and a question over the form.
class CodeForm : public FrmChild {
public:
    CodeForm(FormManager& manager, Station& station) : FrmChild(manager, station, "Kód")
    {
        form.row("Kód:", ui::text(code_, 10).onLeave([this] {
            if (code_ == "x")
                ui::stay();
        }));
        form.buttons(ui::button("Dotaz",
                                [this, &manager] {
                                    manager.shared_datasession = &zq;
                                    FrmModal question(manager, "Otázka");
                                    question.form.row("Jistě?");
                                    question.form.buttons(ui::okButton());
                                    asked = question.run();
                                }),
                     ui::closeButton());
    }

    bool asked = false;

private:
    QString code_;
};

class BaseForms : public test::FormTest {
protected:
    // The started function stays in `untilAllClosed()` while a form is open, so each test closes
    // its form before or with `finish()`.
    BaseForms()
    {
        manager.addForm("KOD", [this](const QString&, const QString&) {
            return FrmChild::open(std::make_unique<CodeForm>(manager, station));
        });
        user.start([this] {
            manager.run_form("KOD", "Kód");
            manager.untilAllClosed();
        });
    }

    // Clicks the buttons whose tool tip begins with `tip`, so the rest of the tip does not matter.
    // If none matches, nothing is clicked and only the later checks show it.
    void toolbar(const QString& tip)
    {
        user.act([this, tip] {
            for (auto* button : manager.toolbar()->findChildren<QToolButton*>())
                if (button->toolTip().startsWith(tip))
                    button->click();
        });
    }
    void closeByToolbar() { toolbar("Zavřít aktuální formulář"); }

    FormManager manager{nullptr, &books.station};
};

TEST_F(BaseForms, TheToolbarClosesAFormOnlyOnceWhatIsTypedHolds)
{
    user.fill("Kód:", "x");
    EXPECT_TRUE(user.isAt("Kód:"));
    closeByToolbar();
    EXPECT_THAT(manager.captions(), ElementsAre("Kód"));
    EXPECT_TRUE(user.isAt("Kód:"));
    // The backspace removes the "x" and "y" takes its place, so the field may now be left and the
    // same button closes the form.
    user.type("\by");
    closeByToolbar();
    user.finish();
    EXPECT_THAT(manager.captions(), IsEmpty());
}

TEST_F(BaseForms, AModalFormHoldsTheToolbarOffAndLeavesItAsItFoundIt)
{
    user.click("Dotaz");
    EXPECT_EQ(user.title(), "Otázka");
    EXPECT_FALSE(manager.toolbar()->isEnabled());
    EXPECT_THAT(manager.captions(), ElementsAre("Kód"));
    user.click("OK");
    EXPECT_TRUE(manager.toolbar()->isEnabled());

    // The second round starts with the toolbar already off. A modal form that simply switched it
    // on at its end would pass the first round and fail this one.
    manager.toolbar()->setEnabled(false);
    user.click("Dotaz").click("OK");
    EXPECT_FALSE(manager.toolbar()->isEnabled());
    user.press(Qt::Key_Escape).finish();
}

TEST_F(BaseForms, MinimisedFormsStayListedAndComeBack)
{
    QWidget* form = manager.formAt(1);
    toolbar("Minimalizovat formuláře");
    EXPECT_TRUE(form->isMinimized());
    EXPECT_THAT(manager.captions(), ElementsAre("Kód"));
    // Asking for a form that is open already brings the minimised one back with a notice.
    user.act([this] { manager.run_form("KOD", "Kód"); });
    EXPECT_FALSE(form->isMinimized());
    EXPECT_THAT(user.takeNotices(), testing::Contains("Formulář existuje."));
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::shell

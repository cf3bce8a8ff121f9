/*
 * Checks how the form manager lists open forms by caption and position. Positions count from 1 and
 * 0 means none. run_form() makes a form through the registered factory or brings forward the one
 * already open, and closing a window takes it off the list.
 */
#include "shell/forms/form_manager.h"

#include <QToolBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace obrix::shell {
namespace {

using testing::ElementsAre;

struct FormManagerTest : testing::Test {
    FormManagerTest()
    {
        // Registered in capitals and run in small letters below: the lookup of a form's name
        // ignores case.
        manager.addForm("FMFILTRY", [this](const QString& caption, const QString&) {
            auto* form = new QWidget(&main, Qt::Window);
            form->setObjectName("fmfiltry" + QString::number(opened.size()));
            opened.push_back(form);
            (void)caption;
            return form;
        });
        manager.notice = [this](const QString& text) { notices << text; };
    }

    QWidget main;
    FormManager manager{&main};
    std::vector<QWidget*> opened;
    QStringList notices;
};

TEST_F(FormManagerTest, ListsTheOpenFormsAndForgetsTheClosedOne)
{
    for (const char* caption : {"Filtry", "Pohledy", "Sestavy"})
        manager.run_form("fmfiltry", caption);
    EXPECT_EQ(manager.posledni(), 3);
    EXPECT_EQ(manager.active_form, 3);
    EXPECT_EQ(manager.pre_form, 2);
    EXPECT_THAT(manager.captions(), ElementsAre("Filtry", "Pohledy", "Sestavy"));
    EXPECT_EQ(manager.logged("fmfiltry1"), opened[1]);
    EXPECT_EQ(manager.logged("nic"), nullptr);
    EXPECT_EQ(manager.index("Nic"), 0);

    // The caption is open already, so the factory is not called: opened stays at 3 and position 2
    // becomes active.
    manager.run_form("fmfiltry", "Pohledy");
    EXPECT_EQ(opened.size(), 3);
    EXPECT_THAT(notices, ElementsAre("Formulář existuje."));
    EXPECT_EQ(manager.active_form, 2);

    // The list closes up: "Sestavy" moves from position 3 to 2.
    opened[1]->close();
    EXPECT_THAT(manager.captions(), ElementsAre("Filtry", "Sestavy"));
    EXPECT_EQ(manager.formAt(1), opened[0]);
    EXPECT_EQ(manager.formAt(2), opened[2]);
    for (QWidget* form : {opened[0], opened[2]})
        form->close();
    EXPECT_EQ(manager.posledni(), 0);
    EXPECT_TRUE(manager.captions().isEmpty());
}

TEST_F(FormManagerTest, ClosingOneOfTwoFormsOfACaptionKeepsTheOther)
{
    // Both are children of main but are destroyed before it, at the end of the test body, so main
    // does not delete them.
    QWidget first(&main, Qt::Window), second(&main, Qt::Window);
    manager.login(&first, "Filtry");
    manager.login(&second, "Filtry");
    EXPECT_EQ(manager.index("Filtry"), 1);
    // The caption alone would lead to first, at position 1, so the entry to remove has to be found
    // by its window.
    second.close();
    EXPECT_EQ(manager.posledni(), 1);
    EXPECT_EQ(manager.formAt(1), &first);
    EXPECT_FALSE(manager.toolbar()->actions().isEmpty());
}

} // namespace
} // namespace obrix::shell

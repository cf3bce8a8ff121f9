#include "framework/store/store.h"
#include "framework/ui/controls/container.h"
#include "framework/ui/form_window.h"
#include "invoices/rules/buffer.h"
#include "novyr/program.h"
#include "shell/commands.h"
#include "support/books/bare_database.h"
#include "support/sample/sample_books.h"
#include "support/ui/screen_text.h"
#include "support/ui/user.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

namespace obrix {
namespace {

/// Walks a command as a hurried user would: prints whatever offers itself to be printed, answers every question
/// with its most careful button and leaves every form with Esc, until the command has ended.
class Walker {
public:
    explicit Walker(test::User& user) : user_(user) {}

    /// Gives what went wrong, or nothing.
    QString walk(const std::function<void()>& command)
    {
        try {
            user_.start(command);
            for (int step = 0; step < 60; ++step) {
                if (user_.isDone())
                    return {};
                this->step();
            }
            return "the command does not end; " + user_.title();
        } catch (const std::exception& failure) {
            return QString::fromStdString(failure.what());
        }
    }

    int printed = 0;
    QStringList seen;
    /// "form: control" of each button or check box that the keys cannot press.
    QStringList unreachable;
    /// "form: width x height" of each form larger than the screen, or "form: its rows scroll".
    QStringList larger;
    /// "form: Alt+X: control, control" of each letter that two controls of a form take on the same page.
    QStringList sharedLetters;

private:
    /// Each page of a set gives its letters anew, and what stands outside the pages, as a caption's letter, shares its
    /// letters with them all.
    /// Buttons that can be pressed by turns, never together, may share one.
    void noteSharedLetters(const ui::FormWindow& form)
    {
        std::map<std::pair<const ui::Control*, int>, QStringList> holders;
        std::map<int, QStringList> outside;
        for (const ui::Control* control : form.controls())
            for (const QKeyCombination key :
                 control->widget()->isEnabled() ? control->ownKeys() : std::vector<QKeyCombination>())
                if (key.keyboardModifiers() == Qt::AltModifier)
                    holders[{ui::pageOf(*control), key.toCombined()}] << control->text() + '|' + control->traits.tip;
        // A caption's letter is the form's whole, on every page, and counts once however many boxes its row holds.
        std::set<const ui::Control*> captions;
        for (const ui::Control* control : form.controls())
            if (const ui::Control* caption = control->traits.caption;
                caption && caption->traits.accessKey != Qt::Key_unknown && control->widget()->isEnabled() &&
                captions.insert(caption).second)
                holders[{nullptr, (Qt::ALT | caption->traits.accessKey).toCombined()}] << caption->text();
        for (const auto& [place, names] : holders)
            if (!place.first)
                outside[place.second] = names;
        for (const auto& [place, names] : holders) {
            QStringList all = names;
            if (place.first && outside.contains(place.second))
                all += outside[place.second];
            if (all.size() > 1)
                sharedLetters << user_.title() + ": " + QKeySequence(place.second).toString() + ": " + all.join(", ");
        }
    }

    void step()
    {
        if (user_.noticeHolds()) {
            user_.readNotice();
            return;
        }
        seen << user_.title() + (user_.message().isEmpty() ? "" : ": " + user_.message().left(60));
        if (auto* box = qobject_cast<QMessageBox*>(&user_.window())) {
            answer(*box);
            return;
        }
        // A hurried user chooses no file.
        if (qobject_cast<QFileDialog*>(&user_.window())) {
            user_.pick({});
            return;
        }
        if (user_.title() == "Tisk sestavy") {
            user_.printed();
            ++printed;
            return;
        }
        const QWidget* before = &user_.window();
        if (const auto* form = dynamic_cast<const ui::FormWindow*>(before); form && looked_.insert(before).second) {
            for (const QString& control : form->unreachable())
                unreachable << user_.title() + ": " + control;
            const QSize size = form->frameGeometry().size(), screen = form->screen()->availableSize();
            if (size.width() > screen.width() || size.height() > screen.height())
                larger << QString("%1: %2 x %3").arg(user_.title()).arg(size.width()).arg(size.height());
            // Rows that scroll are the last resort of a screen too small for a form.
            else if (qobject_cast<const QScrollArea*>(form->layout()->itemAt(0)->widget()))
                larger << user_.title() + ": its rows scroll";
            noteSharedLetters(*form);
        }
        if (!asked_.contains(before) && user_.has("tisk") && user_.isEnabled("tisk")) {
            asked_.insert(before);
            user_.click("tisk");
            return;
        }
        // A list opens the card of its row, whose keys are looked at too; the card writes nothing unless changed.
        for (const QString edit : {"oprava", "oprav"})
            if (!opened_.contains(before) && user_.has(edit) && user_.isEnabled(edit)) {
                opened_.insert(before);
                user_.click(edit);
                return;
            }
        user_.press(Qt::Key_Escape);
        escaped_ = true;
        if (!user_.isDone() && &user_.window() == before)
            user_.closeWindow();
    }

    void answer(const QMessageBox& box)
    {
        const QString text = box.text();
        // A question that Esc brings back after No asks whether to leave: the hurried user wants out.
        const bool leaving = std::exchange(escaped_, false);
        if (leaving && text == refused_ && box.button(QMessageBox::Yes)) {
            refused_.clear();
            user_.yes(text);
            return;
        }
        for (const auto button : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Yes})
            if (box.button(button)) {
                switch (button) {
                case QMessageBox::No:
                    refused_ = leaving ? text : QString();
                    user_.no(text);
                    return;
                case QMessageBox::Cancel:
                    user_.cancel(text);
                    return;
                case QMessageBox::Ok:
                    user_.ok(text);
                    return;
                default:
                    user_.yes(text);
                    return;
                }
            }
        user_.closeWindow();
    }

    test::User& user_;
    /// The last question that came after Esc and was answered No, and whether Esc was the last step.
    QString refused_;
    bool escaped_ = false;
    /// The forms whose print button was pressed already.
    QSet<const QWidget*> asked_;
    QSet<const QWidget*> opened_;
    std::set<const QWidget*> looked_;
};

/// Every row of every table in the databases below `folder`, as text of "COLUMN=value" cells, by "database: table".
std::map<QString, QStringList> tablesBelow(const QString& folder)
{
    std::map<QString, QStringList> tables;
    QDirIterator files(folder, {Store::databaseFileName}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        test::BareDatabase database(file, SQLITE_OPEN_READONLY);
        QStringList names;
        sqlite3_stmt* catalogue = database.prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
        while (sqlite3_step(catalogue) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(catalogue, 0)));
        sqlite3_finalize(catalogue);
        for (const QString& name : names) {
            // The store's own catalogue changes with the tables it describes.
            if (name.startsWith(u'_'))
                continue;
            QStringList& rows = tables[QDir(folder).relativeFilePath(file) + ": " + name];
            sqlite3_stmt* select = database.prepare("SELECT * FROM \"" + name.toStdString() + "\"");
            while (sqlite3_step(select) == SQLITE_ROW) {
                QStringList cells;
                for (int column = 0; column < sqlite3_column_count(select); ++column)
                    cells << QString::fromUtf8(sqlite3_column_name(select, column)) + u'=' +
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
                rows << cells.join(u'|');
            }
            sqlite3_finalize(select);
        }
    }
    return tables;
}

/// The files below those folders that this process holds open, but for the databases and lock files of data folders,
/// which the store keeps between commands. The libraries' own files, such as caches that they map once, are theirs.
QStringList openFilesBelow(const QStringList& folders)
{
    QStringList files;
    for (const QFileInfo& descriptor :
         QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        const QFileInfo file(descriptor.symLinkTarget());
        const bool ours = std::ranges::any_of(folders, [&](const QString& folder) {
            return file.canonicalFilePath().startsWith(QFileInfo(folder).canonicalFilePath() + u'/');
        });
        if (ours && file.isFile() && file.fileName() != Store::databaseFileName && !file.fileName().endsWith(".lock"))
            files << file.filePath();
    }
    files.sort();
    return files;
}

/// Everything below `folder`, by its path within it.
QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator each(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        entries << QDir(folder).relativeFilePath(each.next());
    entries.sort();
    return entries;
}

class EveryCommand : public test::FormTest {
public:
    /// The files and the entries of the system's temporary folder that a command left behind.
    struct Leftovers {
        QStringList files, temporary;
    };

    Leftovers leftovers() const
    {
        return {openFilesBelow({startFolder.path(), temp.path()}), entriesBelow(temp.path())};
    }

    /// A file that a command left open, or something that it left in the system's temporary folder.
    QString leftOpen(const Leftovers& before) const
    {
        const Leftovers after = leftovers();
        QStringList left;
        for (const QString& file : after.files)
            if (!before.files.contains(file))
                left << "open " + file;
        for (const QString& entry : after.temporary)
            if (!before.temporary.contains(entry))
                left << "left in the temporary folder " + entry;
        return left.join(", ");
    }

    /// The tables that a command changed although it was left at every turn, but for what it keeps up by itself
    /// whenever it runs: a table, or with "TABLE.COLUMN" that column of its rows alone.
    QString leftBehind(const QString& key, const std::map<QString, QStringList>& before)
    {
        QStringList changed;
        for (const auto& [table, rows] : tablesBelow(startFolder.path())) {
            const auto was = before.find(table);
            if (was != before.end() && was->second == rows)
                continue;
            const auto kept = std::ranges::find_if(keptUp[key], [&](const QString& name) {
                const QString tableName = name.section(u'.', 0, 0), column = name.section(u'.', 1);
                if (!table.endsWith(": " + tableName))
                    return false;
                if (column.isEmpty())
                    return true;
                const auto without = [&](QStringList each) {
                    return each.replaceInStrings(QRegularExpression("(^|\\|)" + column + "=[^|]*"), "\\1");
                };
                return was != before.end() && without(was->second) == without(rows);
            });
            if (kept != keptUp[key].end()) {
                keptUpSeen.insert(key + ": " + *kept);
                continue;
            }
            changed << table;
            for (const QString& row : rows)
                if (was == before.end() || !was->second.contains(row))
                    changed << "+" + row;
            if (was != before.end())
                for (const QString& row : was->second)
                    if (!rows.contains(row))
                        changed << "-" + row;
        }
        return changed.isEmpty() ? QString() : "left changed: " + changed.join(", ");
    }

    /// Whatever a command leaves held keeps another station from holding the whole folder.
    QString leftHeld()
    {
        {
            Zq own(station);
            const Books fresh(own);
            if (fresh.zq_lock.where(ZqLock::Stanice == station.name.toUpper()).count() > 0)
                return "a logical lock";
        }
        test::Workstation second(*this);
        try {
            const Lock all = second.station.store.exclusive(books.folder);
        } catch (const std::exception& refusal) {
            return QString::fromStdString(refusal.what());
        }
        return {};
    }

    void walkAll()
    {
        QStringList faults;
        int printed = 0;
        for (const auto& [key, command] : shell::allCommands()) {
            if (skipped.contains(key))
                continue;
            const auto before = tablesBelow(startFolder.path());
            const Leftovers kept = leftovers();
            Walker walker(user);
            // As in the main loop, each command has a framework object of its own, and its tables close with it.
            QString fault = walker.walk([&, run = command] {
                Zq own(station);
                Books fresh(own);
                run(fresh);
            });
            printed += walker.printed;
            if (fault.isEmpty())
                fault = leftOpen(kept);
            if (fault.isEmpty())
                fault = leftHeld();
            if (fault.isEmpty())
                fault = leftBehind(key, before);
            if (fault.isEmpty() && !walker.unreachable.isEmpty())
                fault = "no key reaches " + walker.unreachable.join(", ");
            if (fault.isEmpty() && !walker.larger.isEmpty())
                fault = "larger than the screen: " + walker.larger.join(", ");
            if (fault.isEmpty() && !walker.sharedLetters.isEmpty())
                fault = "letters taken twice: " + walker.sharedLetters.join("; ");
            if (!fault.isEmpty())
                faults << key + ": " + fault + "\n    after " + walker.seen.join(" / ");
        }
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
        EXPECT_GT(printed, 0);
    }

    /// Of this test alone, so that whatever a command leaves there shows.
    const test::SystemTempFolder temp;
    /// The exit asks the main loop to end, which a walk has no use for.
    QStringList skipped{"konec"};
    /// What a command writes as it opens, before anything is asked: the settings rows that it makes when they are
    /// missing, the one blank line that an entry starts with, the provisional register numbers of a buffer, the
    /// periods of desks, accounts and invoice types brought in line with the company's, and the event log.
    std::map<QString, QStringList> keptUp{{"imppo_vendix", {"NASTIMP"}},
                                          {"imppokl(true)", {"NASTIMP"}},
                                          {"pdod", {"AKCE", "ST_FORMS"}},
                                          {"poriz(1)", {"DOKLAD1"}},
                                          {"poriz(2)", {"DOKLAD2"}},
                                          {"poriz(3)", {"DOKLADZ"}},
                                          {"ppriks", {"UHRADYO"}},
                                          {"ppokl", {"POKL"}},
                                          {"puctb", {"UCTYB"}},
                                          {"pdruf", {"DRUFAKT"}},
                                          {"vstfakt(false, 'O')", {"FAKTURYR.SBOFA"}},
                                          {"vstfakt(false, 'D')", {"FAKTURYD.SBOFA"}},
                                          {"vstfakt(true, 'O')", {"FAKTURYN.SBOFA"}}};
    /// The kept-up tables that a walk found changed, as "command: TABLE" or "command: TABLE.COLUMN".
    std::set<QString> keptUpSeen;
};

TEST_F(EveryCommand, OpensAndClosesOnAnEmptyCompany)
{
    walkAll();
}

TEST_F(EveryCommand, OpensAndClosesOnTheSampleBooks)
{
    {
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh);
        // An invoice waits in each buffer without its register number, which the entry forecasts as it opens.
        const Period december(201212);
        invoices::Buffer::of(fresh, "O")
            .rows.append(
                {.obdfa = december, .drufa = "OF", .smefa = "O", .cisfa = 1299001, .casfa = 1210, .kodfa = "K0000901"});
        invoices::Buffer::of(fresh, "D")
            .rows.append(
                {.obdfa = december, .drufa = "DF", .smefa = "D", .cisfa = 1299002, .casfa = 1210, .kodfa = "K0000902"});
        invoices::Buffer::imported(fresh).rows.append(
            {.obdfa = december, .drufa = "OF", .smefa = "O", .cisfa = 1299003, .casfa = 1210, .kodfa = "K0000903"});
    }
    walkAll();
    EXPECT_THAT(keptUpSeen,
                testing::IsSupersetOf({"vstfakt(false, 'O'): FAKTURYR.SBOFA", "vstfakt(false, 'D'): FAKTURYD.SBOFA",
                                       "vstfakt(true, 'O'): FAKTURYN.SBOFA"}));
}

TEST_F(EveryCommand, OpensAndClosesInTheYearThatTheTransferBegan)
{
    {
        Zq own(station);
        test::writeYearTurn(own);
    }
    {
        // The new year holds January's documents, entered in the old folder before it was closed.
        Zq own(station);
        Books year(own);
        EXPECT_EQ(year.dod.row().dobd, Period(201201));
        EXPECT_EQ(invoices::Buffer::of(year, "O").rows.where(Fakturyr::Cisfa == 1200001).count(), 1);
        EXPECT_EQ(year.pokladna.where(Pokladna::Obdpo == Period(201201)).count(), 1);
        EXPECT_EQ(year.platby.where(Platby::Obdpl == Period(201201)).count(), 1);
        EXPECT_EQ(year.dod.row().dcknihas.trimmed(), "2011/");
    }
    walkAll();

    // The transfer, started again in the new year, is left by Esc and writes nothing.
    Walker walker(user);
    EXPECT_EQ(walker.walk([&] { novyr::runTransfer(station); }), "");
    EXPECT_THAT(walker.unreachable, testing::ElementsAre());
    ASSERT_EQ(walker.seen.size(), 2);
    EXPECT_EQ(walker.seen[0], "Převedení dat z předchozího roku");
    EXPECT_TRUE(walker.seen[1].endsWith(": Nahrání dat nebylo provedeno.")) << walker.seen[1].toStdString();
    Zq own(station);
    EXPECT_EQ(Books(own).pokladna.where(Pokladna::Obdpo == Period(201201)).count(), 1);
}

// Many small laptops show their screen at a quarter larger scale, which leaves 1093 x 614 of its 1366 x 768 points:
// every form fits that too.
TEST(EveryCommandScaled, FitsTheLaptopsScreenAtAQuarterLargerScale)
{
    EXPECT_EQ(test::failuresOnAScaledScreen("EveryCommand.OpensAndClosesOnTheSampleBooks", false), "");
}

} // namespace
} // namespace obrix

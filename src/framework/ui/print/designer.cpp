/*
 * Edits the text of a layout beside the pages that it produces. Each change of the text restarts a
 * timer, and when that runs out the job's documents are paginated again with the unsaved text as a
 * draft. Either the pages or the fault message then change. Saving makes the text the new
 * baseline, with which closing compares the editor to decide whether to ask.
 */
#include "framework/ui/print/designer.h"

#include "framework/data/books.h"
#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "framework/ui/print/page_view.h"
#include "framework/ui/print/print_job.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>

namespace obrix::ui {
namespace {

constexpr int typingPauseMs = 300;

class Designer {
public:
    Designer(const PrintJob& job, const QString& layout)
        : job_(job), layout_(layout), path_(report::findLayout(layout, job.environment().folders)),
          saved_(report::layoutText(path_)), form_(job.books(), "Editace tiskové sestavy - " + layout)
    {
        editor_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        editor_.setLineWrapMode(QPlainTextEdit::NoWrap);
        editor_.setPlainText(saved_);
        // Read back because the editor turns every line ending into a plain newline. Against the
        // raw text, a layout with CR LF endings would look changed before anything was typed.
        saved_ = editor_.toPlainText();
        view_.setZoom(PageView::fitWidth);
        splitter_->addWidget(&editor_);
        splitter_->addWidget(&view_);
        splitter_->setSizes({480, 620});
        splitter_->setFocusPolicy(Qt::StrongFocus);
        splitter_->setFocusProxy(&editor_);

        pause_.setSingleShot(true);
        pause_.setInterval(typingPauseMs);
        // Starting a running timer begins its interval anew, so the pages wait for 300 ms without
        // a change.
        QObject::connect(&editor_, &QPlainTextEdit::textChanged, &pause_, qOverload<>(&QTimer::start));
        QObject::connect(&pause_, &QTimer::timeout, [this] { form_.attempt([this] { showDraft(); }); });
    }

    void run()
    {
        form_.row(custom([this] { return splitter_.release(); }).named("Rozvržení"));
        form_.buttons(label([this] { return fault_; }, TextStyle::Alert), gap(),
                      button("Uložit", [this] { save(); }).icon("save").key(Qt::CTRL | Qt::Key_S).returnsFocus(),
                      cancelButton("Konec", [this] { offerToSave(); }));
        form_.fillScreen();
        // The text was set before textChanged was connected, so the first pages need this call.
        form_.onOpen([this] { showDraft(); });
        form_.run();
    }

private:
    /// While the text has a fault, the pages of its last sound state stay.
    void showDraft()
    {
        // A copy, so that the draft stays out of the job's own environment.
        report::Environment environment = job_.environment();
        environment.drafts[path_] = editor_.toPlainText();
        fault_.clear();
        editor_.setExtraSelections({});
        try {
            view_.setReport(report::Report(job_.documentsIn(layout_), environment));
        } catch (const report::LayoutError& error) {
            // A fault may lie in another file or carry no line. Then the whole error text is shown
            // and nothing is marked.
            const bool here = error.file() == path_ && error.line() > 0;
            fault_ = here ? QString("Řádek %1: %2").arg(error.line()).arg(error.reason()) : error.text();
            if (here)
                markLine(error.line());
        } catch (const std::runtime_error& error) {
            fault_ = error.what();
        }
    }

    void markLine(int line)
    {
        QTextEdit::ExtraSelection mark{QTextCursor(editor_.document()->findBlockByNumber(line - 1)), {}};
        mark.format.setBackground(QColor(255, 215, 215));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        editor_.setExtraSelections({mark});
    }

    void save()
    {
        // A path that starts with ':' is a Qt resource, which cannot be written. The text then
        // goes to a file of the same name under the station's path.
        const QString file = path_.startsWith(':') ? job_.books().station.path(QFileInfo(path_).fileName()) : path_;
        refusingFileErrors([&] { formats::writeBytes(file, editor_.toPlainText().toUtf8()); });
        // Set after the write, so that a write that throws leaves the text counted as unsaved.
        path_ = file;
        saved_ = editor_.toPlainText();
        showDraft();
    }

    void offerToSave()
    {
        pause_.stop();
        if (editor_.toPlainText() == saved_)
            return;
        const Answer answer = askOrCancel(job_.books(), "Uložit změny sestavy " + layout_ + " ?", Answer::Yes);
        if (answer == Answer::Cancel)
            stay();
        if (answer == Answer::Yes)
            save();
    }

    const PrintJob& job_;
    const QString layout_;
    QString path_;
    QString saved_;
    QString fault_;
    Form form_;
    /// The owner of the two others, until the form takes it over.
    std::unique_ptr<QSplitter> splitter_ = std::make_unique<QSplitter>();
    QPlainTextEdit& editor_ = *new QPlainTextEdit;
    PageView& view_ = *new PageView;
    // Declared last and so destroyed first: its timeout uses the other members.
    QTimer pause_;
};

} // namespace

void design(const PrintJob& job, const QString& layout)
{
    Designer(job, layout).run();
}

} // namespace obrix::ui

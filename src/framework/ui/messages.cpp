/*
 * Puts up what the user is told or asked outside a form: message boxes, questions, file pickers
 * and a progress window. Boxes and questions pass ensureIdle() before they appear, and so does
 * runPicker(), which serves all the file and folder pickers. ProgressWindow makes no such check
 * and works the other way round: the caller's work goes on, and setText() and report() now and
 * then let the window paint and take a click.
 */
#include "framework/ui/messages.h"

#include "framework/data/translation.h"
#include "framework/data/zq.h"
#include "framework/ui/controls/message_box.h"
#include "framework/ui/form_window.h"
#include "framework/ui/hook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace obrix::ui {

namespace {

QString titleOr(Context context, const QString& title)
{
    return title.isEmpty() ? context.zq.station.msgcap : title;
}

void tell(Context context, const QString& text, const QString& title, Interaction::Icon icon)
{
    ensureIdle(context);
    context.zq.station.interaction.tell(titleOr(context, title), text, icon);
}

/// Folders, and the files that may be run. The dialog's own permission filter would hide every file that can be read
/// or written, and with it every folder.
class FoldersAndPrograms : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Folders pass whatever their permissions, so that the user can walk to a program; a plain
    // file passes only when it can be run.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }
};

std::optional<QString> runPicker(Context context, const FileRequest& request, QFileDialog::FileMode mode)
{
    ensureIdle(context);
    QFileDialog dialog(frontWindow(), request.title);
    dialog.setFileMode(mode);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    // pickNewFile() asks about an existing file itself, so the dialog must not ask a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, !request.mayCreateFolders);
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QStringList filters;
    // Both cases are listed for file systems that tell them apart: type `xls` gives `XLS (*.xls
    // *.XLS)`.
    for (const QString& type : request.types)
        filters << QString("%1 (*.%2 *.%1)").arg(type.toUpper(), type.toLower());
    if (mode != QFileDialog::Directory)
        dialog.setNameFilters(filters << "Všechny soubory (*)");
    if (request.executablesOnly) {
        // A proxy model works only in Qt's own dialog, so the native one is switched off first.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new FoldersAndPrograms(&dialog));
    }
    if (mode == QFileDialog::AnyFile) {
        // Keeps the ending added to a bare name in step with the chosen filter. `filters` and
        // `request.types` share their order: with XLS and CSV the second filter gives `csv`, while
        // the entry for all files has index 2, past the types, and falls back to `xls`. Without
        // types nothing is added.
        const auto endAs = [&](const QString& filter) {
            dialog.setDefaultSuffix(request.types.value(filters.indexOf(filter), request.types.value(0)).toLower());
        };
        endAs(filters.front());
        QObject::connect(&dialog, &QFileDialog::filterSelected, endAs);
    }
    if (!request.nameCaption.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, request.nameCaption);
    if (!request.buttonCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.buttonCaption);

    // Qt's own sizes cut the dates of the detail view short.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    // The detail view is found by the name Qt gives it in its own dialog; when there is none, the
    // columns are left alone.
    if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // A start that is no folder is split: `out/list.xls` opens `out` and proposes `list.xls`,
    // whether or not that file exists.
    const QFileInfo start(context.zq.station.path(request.start));
    dialog.setDirectory(start.isDir() ? start.filePath() : start.path());
    if (!start.isDir())
        dialog.selectFile(start.fileName());
    discardTypedAhead();
    const FocusReturn back;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

void ensureIdle(Context context)
{
    ensure(context.zq.station.store.isIdle(), "no transaction is open while the user is waited for");
}

void oznam(Context context, const QString& text, const QString& title)
{
    tell(context, text, title, Interaction::Icon::Information);
}

void warn(Context context, const QString& text, const QString& title)
{
    tell(context, text, title, Interaction::Icon::Warning);
}

void stop(Context context, const QString& text, const QString& title)
{
    tell(context, text, title, Interaction::Icon::Stop);
}

void plainText(Context context, const QString& text, const QString& title)
{
    tell(context, text, title, Interaction::Icon::None);
}

bool jistota(Context context, const QString& text, bool defaultYes, const QString& title)
{
    ensureIdle(context);
    return context.zq.station.interaction.ask(titleOr(context, title), text, defaultYes);
}

bool warnAndAsk(Context context, const QString& text, bool defaultYes, const QString& title)
{
    ensureIdle(context);
    return runMessageBox(context.zq.station.txjazyk, QMessageBox::Warning, titleOr(context, title), text,
                         QMessageBox::Yes | QMessageBox::No,
                         defaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

Answer askOrCancel(Context context, const QString& text, Answer preset, const QString& title)
{
    ensureIdle(context);
    // The order must follow that of Answer, since `preset` serves as the index: Answer::No is 1
    // and picks QMessageBox::No.
    constexpr std::array buttons{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    const auto pressed = runMessageBox(context.zq.station.txjazyk, QMessageBox::Warning, titleOr(context, title), text,
                                       buttons[0] | buttons[1] | buttons[2], buttons[static_cast<int>(preset)]);
    return pressed == QMessageBox::Yes ? Answer::Yes : pressed == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void notice(Context context, const QString& text)
{
    context.zq.station.interaction.notice(text);
}

void waitNotice(Context context, const QString& text, int milliseconds)
{
    context.zq.station.interaction.hold(text, milliseconds);
}

void zqwait(Context context, const QString& czech, const QString& german, const QString& english)
{
    context.zq.zqwait(czech, german, english);
}

std::optional<QString> pickFile(Context context, const FileRequest& request)
{
    return runPicker(context, request, QFileDialog::ExistingFile);
}

std::optional<QString> pickNewFile(Context context, const FileRequest& request)
{
    const Station& station = context.zq.station;
    // Each round uses the unchanged request, so after Cancel at the question the picker opens at
    // the original start and not at the file just picked.
    while (const auto picked = runPicker(context, request, QFileDialog::AnyFile)) {
        const QString file = station.path(*picked);
        if (!request.asksToReplace || !QFileInfo::exists(file))
            return file;
        const Answer answer =
            askOrCancel(context, tx(station, "Soubor") + ' ' + file + '\n' + tx(station, "již existuje. Přepsat ?"));
        if (answer != Answer::Cancel)
            return answer == Answer::Yes ? std::optional(file) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> pickFolder(Context context, const QString& title, const QString& start)
{
    return runPicker(context, {title, start}, QFileDialog::Directory);
}

std::optional<QString> pickFolder(Context context, const FileRequest& request)
{
    return runPicker(context, request, QFileDialog::Directory);
}

void refusingFileErrors(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        // Only a FileError is turned; anything else that `action` throws passes through unchanged.
        throw Refusal(error.text(), Refusal::Style::Stop);
    }
}

struct ProgressWindow::State : QDialog {
    static constexpr int hiddenMilliseconds = 400, repaintMilliseconds = 50, steps = 1000;

    State() : QDialog(frontWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) { age.start(); }
    /// Gone from the screen before the keys go back.
    ~State() override { hide(); }

    // Replaces QDialog::reject(), which would hide the window. Escape and the button both arrive
    // here and only leave a mark that breathe() acts on; without `cancellable` they do nothing.
    void reject() override { cancelled = cancellable; }

    /// Lets the window paint itself and its button be pressed. Being modal, it keeps the user from all else.
    void breathe()
    {
        // Nothing shows in the first 400 ms, and repaints then keep 50 ms apart: a call at 430 ms
        // paints and sets the next for 480, so one at 450 paints nothing.
        if (age.elapsed() >= nextBreath) {
            nextBreath = age.elapsed() + repaintMilliseconds;
            if (!back)
                back.emplace();
            show();
            QApplication::processEvents();
        }
        // Tested on every call, even between repaints, and after the events, so that a press
        // handled just above counts at once.
        if (cancelled)
            stay();
    }

    QLabel* text = new QLabel(this);
    QProgressBar* bar = new QProgressBar(this);
    QElapsedTimer age;
    /// Only once it has been shown does it owe the keys back.
    std::optional<FocusReturn> back;
    qint64 nextBreath = hiddenMilliseconds;
    bool cancellable = false;
    bool cancelled = false;
};

ProgressWindow::ProgressWindow(Context context, const QString& title, bool cancellable)
    : state_(std::make_unique<State>())
{
    state_->setObjectName("progress");
    state_->setWindowTitle(title);
    state_->setModal(true);
    state_->cancellable = cancellable;
    state_->text->setTextFormat(Qt::PlainText);
    state_->text->setText(title);
    // An empty range makes Qt show a busy bar until report() brings a total.
    state_->bar->setRange(0, 0);
    state_->bar->setMinimumWidth(48 * state_->fontMetrics().horizontalAdvance(u'0'));

    auto* layout = new QVBoxLayout(state_.get());
    // As a message box, it is as large as what it says, and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(state_->text);
    layout->addWidget(state_->bar);
    if (cancellable) {
        auto* button = new QPushButton(tx(context.zq.station, "Zrušit"));
        // Otherwise Enter could press this button, as Qt makes push buttons in a dialog
        // auto-default.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, state_.get(), &QDialog::reject);
        layout->addWidget(button, 0, Qt::AlignRight);
    }
}

// Defined here, where State is complete, as unique_ptr needs the full type to delete it.
ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::setText(const QString& text)
{
    state_->text->setText(text);
    state_->breathe();
}

void ProgressWindow::report(qint64 done, qint64 total)
{
    // QProgressBar counts in int, so the share is scaled to 1000 steps: 3,000,000,000 of
    // 4,000,000,000 gives 750, and a `done` beyond `total` stays at 1000. A total of 0 or less
    // turns the bar back to busy.
    state_->bar->setMaximum(total > 0 ? State::steps : 0);
    if (total > 0)
        state_->bar->setValue(static_cast<int>(std::min(done, total) * State::steps / total));
    state_->breathe();
}

Progress ProgressWindow::progress()
{
    // The callback holds `this`, so the window must outlive the Progress it gives out.
    return Progress([this](qint64 done, qint64 total) { report(done, total); });
}

} // namespace obrix::ui

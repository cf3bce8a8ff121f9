#pragma once

#include "framework/ui/context.h"
#include "framework/values/progress.h"

#include <QString>
#include <memory>
#include <optional>

// These show their texts as they stand; Zq::oznam and Zq::jistota translate. An empty title means the program's
// caption. Whatever waits for the user throws Error inside a transaction.
namespace obrix::ui {

/// The plain information box.
void oznam(Context context, const QString& text, const QString& title = {});
/// The same with the exclamation icon, with the stop icon, and with none.
void warn(Context context, const QString& text, const QString& title = {});
void stop(Context context, const QString& text, const QString& title = {});
void plainText(Context context, const QString& text, const QString& title = {});
/// The plain question. True only for Yes.
bool jistota(Context context, const QString& text, bool defaultYes = false, const QString& title = {});
/// The same with the exclamation icon.
bool warnAndAsk(Context context, const QString& text, bool defaultYes = false, const QString& title = {});

enum class Answer { Yes, No, Cancel };
Answer askOrCancel(Context context, const QString& text, Answer preset = Answer::No, const QString& title = {});

/// A passing notice: it needs no answer and goes with the next key or click.
void notice(Context context, const QString& text);
/// A notice that holds the work for a while, or until a key or click: for what must be read before the next window.
void waitNotice(Context context, const QString& text, int milliseconds = 1000);
/// The notice "please wait", in the language of the interface.
void zqwait(Context context, const QString& czech = {}, const QString& german = {}, const QString& english = {});

/// Shows how far long work is, for as long as it lives. It stays hidden while the work is quick, and may be used
/// inside a transaction: `ProgressWindow window(books, "Reindexace"); reindex(books, window.progress());`
class ProgressWindow {
public:
    /// With `cancellable` it has a button, after which the next report throws a silent Refusal.
    ProgressWindow(Context context, const QString& title, bool cancellable = false);
    ~ProgressWindow();

    void setText(const QString& text);
    void report(qint64 done, qint64 total);
    Progress progress();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// What a file picker asks for.
struct FileRequest {
    QString title;
    /// A folder or a proposed file, as seen from the start folder.
    QString start;
    /// Endings without the dot, such as "XLS"; the chosen one is added to a name that has none. Empty for any file.
    QStringList types;
    /// Captions of the name box and of the confirming button, where not the usual ones.
    QString nameCaption;
    QString buttonCaption;
    /// Off: pickNewFile() gives an existing file without asking.
    bool asksToReplace = true;
    /// Lists only the files that may be run, besides the folders.
    bool executablesOnly = false;
    /// Off: the picker offers to create, rename or delete nothing.
    bool mayCreateFolders = true;
};

/// Each gives an absolute path, or no value when cancelled.
std::optional<QString> pickFile(Context context, const FileRequest& request);
/// Asks before it gives an existing file: No gives up, Cancel offers the picker again.
std::optional<QString> pickNewFile(Context context, const FileRequest& request);
std::optional<QString> pickFolder(Context context, const QString& title = "Zvolte adresář", const QString& start = {});
/// The same with the title, start folder, confirming button's caption and the creation of folders of `request`.
std::optional<QString> pickFolder(Context context, const FileRequest& request);

/// For a file that the user chose or can mend: a FileError of `action` becomes a Refusal that names the file, in place
/// of the error form.
void refusingFileErrors(const std::function<void()>& action);

/// Throws Error when a transaction or statement is open. Call it before waiting for the user in a dialog of your own.
void ensureIdle(Context context);

} // namespace obrix::ui

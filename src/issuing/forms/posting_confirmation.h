#pragma once

#include "framework/ui/boxes.h"
#include "framework/ui/messages.h"
#include "issuing/rules/issue_store.h"

namespace obrix::issuing {

/// "Zaúčtování faktury": the pending row of a store about to be written, its text to edit, and its pre-posting to
/// accept in the posting editor or to decline. Sets the row's `muc` and, when accepted, the plan's lines.
void confirmPosting(Books& books, IssuePlan& plan);

/// Stores a document composed in the form, or the correction of `corrected`, asking first whatever the store needs to
/// know. For a new document the customers' unsaved invoices stay locked from the question to the end of the store.
void storeAsked(Books& books, const IssuedDocument& document, const std::optional<Opisy>& corrected = {});

/// Shows a document's form and stores the document when the user asks to. A store that is refused, or that the disk or
/// the database fails, shows why, and the form comes back with what was typed. Gives the user's last answer.
template <class Show, class Store>
auto untilStored(Books& books, Show show, Store store) -> decltype(show())
{
    using Answer = decltype(show());
    for (;;) {
        const Answer answer = show();
        if (answer != Answer::Store)
            return answer;
        try {
            store();
            return answer;
        } catch (const Refusal& refusal) {
            ui::oznam(books, refusal.text());
        } catch (const FileError& error) {
            // The error form: going on there brings the form back for another try.
            books.zq.show(error);
            books.zq.leaveIfEnded();
        }
    }
}

/// The rows and texts of a list, each with its value.
template <class Value>
ui::Choices choicesOf(const std::vector<std::pair<QString, Value>>& entries)
{
    ui::Choices choices;
    for (const auto& [text, value] : entries)
        choices.push_back({text, value});
    return choices;
}

} // namespace obrix::issuing

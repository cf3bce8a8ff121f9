#pragma once

#include "posting/rules/payment.h"

namespace obrix::posting {

/// How a journal line names its document, or its counter document.
struct DocumentKey {
    QString id, type, kind;
    qint64 number = 0;
    Period period;
    qint64 symbol = 0;
    /// The line of a split cash document.
    int item = 0;
};

/// The document whose journal lines are corrected.
struct CorrectedDocument {
    static CorrectedDocument of(Books& books, const Pokladna& document);
    static CorrectedDocument of(Books& books, const Platby& item);
    static CorrectedDocument of(Books& books, const Faktury& invoice);
    /// The lines that settle the invoice, in place of its own.
    static CorrectedDocument saldoOf(Books& books, const Faktury& invoice);

    Book book = Book::Cash;
    DocumentKey key;
    /// For lines without a note of their own.
    QString note;
    bool isSaldo = false;
};

/// The lines of a document that share a period and the document on their other side. They are corrected together.
struct LineGroup {
    Period period;
    DocumentKey other;
    QString text;
};

/// A group as the user edits it.
struct Correction {
    /// `precn` is a row's journal line, 0 for a new one, and `zamk` makes it read-only.
    std::vector<Doklad> rows;
    /// The journal lines as they were when the rows were made of them.
    std::vector<Hlaknif> loaded;
    /// The book has locked the group's period.
    bool isLocked = false;
};

bool hasLines(Books& books, const CorrectedDocument& document);
/// By period, with an empty group for new lines where the open period has none that can take them.
std::vector<LineGroup> groupsOf(Books& books, const CorrectedDocument& document);
Correction loadGroup(Books& books, const CorrectedDocument& document, const LineGroup& group);

/// Rewrites, adds and deletes the group's journal lines as the rows say. False, and nothing is written, when another
/// station has changed or locked them since they were loaded.
[[nodiscard]] bool saveGroup(Books& books, const CorrectedDocument& document, const LineGroup& group,
                             const Correction& correction);

} // namespace obrix::posting

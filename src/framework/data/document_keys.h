#pragma once

#include "framework/data/aliases.h"

#include <QHash>

// The key of a document as the journal lines name it: type, period, kind and number. Journal lines written before
// documents had IDs carry only this key, and are given the ID of their document through a DocumentKeys index.
namespace obrix::inline data {

/// Type (2 letters), the period as six characters, the kind (2 characters as stored) and the number with leading
/// zeros to six digits: 16 characters. A number above 999999 keeps all its digits, so that it meets no other key.
QString documentKey(const QString& type, Period period, const QString& kind, qint64 number);

/// "PP" for a receipt, "PV" otherwise (an empty document too).
QString documentKey(const Pokladna& document);
/// "BP" for a positive amount, "BV" otherwise.
QString documentKey(const Platby& item);
/// "FD" for a received invoice, "FO" otherwise.
QString documentKey(const Faktury& invoice);
/// The key of the document that the line belongs to.
QString documentKey(const Hlaknif& line);

/// Maps document keys to document IDs. Several documents may share a key: the first registered wins.
class DocumentKeys {
public:
    void add(const QString& key, const QString& id);
    template <class Document>
    void add(const Document& document)
    {
        add(documentKey(document), document.id);
    }

    /// Empty when no document has that key.
    std::optional<QString> find(const QString& key) const;
    std::optional<QString> find(const Hlaknif& line) const { return find(documentKey(line)); }

    qsizetype size() const { return ids_.size(); }

private:
    QHash<QString, QString> ids_;
};

} // namespace obrix::inline data

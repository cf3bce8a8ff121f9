#pragma once

#include <QStringList>

namespace obrix::inline data {
class Books;
}

namespace obrix::ui {

struct Message {
    QString to;
    QString subject;
    QString text;
    /// Full paths.
    QStringList attachments;
};

/// The mail form: hands a message to the user's mail program, after showing its attachments unless `MAIL.CFG` says
/// not to. False when the user left the form, or was told that the hand-over failed.
bool fm_mail(Books& books, const Message& message);

} // namespace obrix::ui

/*
 * Checks which button Enter would press in the message box in front, and answers such a box with
 * Esc. Both first make sure through boxOf() that the front window is a message box with the
 * expected text.
 */
#include "support/ui/proposal.h"

#include <QMessageBox>
#include <QtTest/QTest>

namespace obrix::test {

namespace {

QMessageBox& boxOf(const User& user, const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(&user.window());
    if (!box || !box->text().contains(text))
        user.fail("expected a box with \"" + text + '"');
    return *box;
}

} // namespace

QString enterAnswers(const User& user, const QString& text)
{
    const QMessageBox& box = boxOf(user, text);
    // Without a default button this is NoButton, which ends as "nothing".
    switch (box.standardButton(box.defaultButton())) {
    case QMessageBox::Yes:
        return "Yes";
    case QMessageBox::No:
        return "No";
    case QMessageBox::Cancel:
        return "Cancel";
    case QMessageBox::Ok:
        return "OK";
    default:
        return "nothing";
    }
}

User& escape(User& user, const QString& text)
{
    QMessageBox* box = &boxOf(user, text);
    return user.act([box] { QTest::keyClick(box, Qt::Key_Escape); });
}

} // namespace obrix::test

#include "support/sample/stations.h"

#include <QCoreApplication>
#include <QProcess>
#include <random>

namespace obrix::test {
namespace {

QString workerProgram()
{
    return QCoreApplication::applicationDirPath() + "/obrix-station";
}

QStringList argumentsOf(const QString& start, const QString& company, const QString& name, int user, int actions,
                        unsigned seed)
{
    return {start, company, name, QString::number(user), QString::number(actions), QString::number(seed)};
}

void take(Confirmed& confirmed, QProcess& station)
{
    for (const QString& line : QString::fromUtf8(station.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ');
        if (line.startsWith("stored cash "))
            confirmed.cash << words[2];
        else if (line.startsWith("stored bank "))
            confirmed.bank << words[2];
        else if (line.startsWith("stored ledger "))
            confirmed.ledger << words[2];
        else if (line.startsWith("undone "))
            confirmed.undone << words[1];
        else if (line.startsWith("refused "))
            ++confirmed.refusals;
        else if (line.startsWith("full "))
            ++confirmed.fullDisk;
        else
            confirmed.failures << line;
    }
}

template <class Row, class Key>
void findEachOnce(QStringList& faults, Table<Row>& table, const QStringList& ids, const Key& key, const char* book)
{
    std::map<QString, int> count;
    for (const Row& row : table.all().rows())
        ++count[row.id];
    for (const QString& id : ids)
        if (count[id] != 1)
            faults << QString("%1 %2 stands %3 times").arg(book, id).arg(count[id]);
    std::map<QString, int> numbers;
    for (const Row& row : table.all().rows())
        if (const QString number = key(row); !number.isEmpty() && ++numbers[number] == 2)
            faults << QString("%1 number %2 was issued twice").arg(book, number);
}

} // namespace

Confirmed& Confirmed::operator+=(const Confirmed& more)
{
    cash += more.cash;
    bank += more.bank;
    ledger += more.ledger;
    undone += more.undone;
    failures += more.failures;
    refusals += more.refusals;
    fullDisk += more.fullDisk;
    return *this;
}

Confirmed runStations(const QString& startFolder, const QString& company, int stations, int actions, unsigned seed,
                      bool cramped)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (int n = 0; n < stations; ++n) {
        running.push_back(std::make_unique<QProcess>());
        QStringList arguments =
            argumentsOf(startFolder, company, QString(QChar('A' + n)), 1 + n % 2, actions, seed + n);
        if (cramped)
            arguments << "cramped";
        running.back()->start(workerProgram(), arguments);
    }
    Confirmed confirmed;
    for (auto& station : running) {
        station->waitForFinished(-1);
        take(confirmed, *station);
        if (station->exitCode() != 0 || station->exitStatus() != QProcess::NormalExit)
            confirmed.failures << QString::fromUtf8(station->readAllStandardError());
    }
    return confirmed;
}

Confirmed killStations(const QString& startFolder, const QString& company, int kills, int longest, unsigned seed)
{
    std::mt19937 random(seed);
    Confirmed confirmed;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess station;
        station.start(workerProgram(), argumentsOf(startFolder, company, "K", 1, 100000, seed + kill));
        station.waitForStarted();
        station.waitForFinished(std::uniform_int_distribution<int>(1, longest)(random));
        station.kill();
        station.waitForFinished();
        take(confirmed, station);
    }
    return confirmed;
}

QStringList lostOrDoubled(Books& books, const Confirmed& confirmed)
{
    QStringList faults = confirmed.failures;
    findEachOnce(
        faults, books.pokladna, confirmed.cash,
        [](const Pokladna& row) {
            return row.dpor > 0 ? QString()
                                : row.oznpo + (row.caspov.isZero() ? "+" : "-") + QString::number(row.cvupo);
        },
        "cash");
    findEachOnce(
        faults, books.platby, confirmed.bank, [](const Platby& row) { return row.banpl + QString::number(row.cvupl); },
        "bank");
    findEachOnce(
        faults, books.idoklady, confirmed.ledger,
        [](const Idoklady& row) { return row.druh + QString::number(row.doklad); }, "ledger");
    return faults;
}

} // namespace obrix::test

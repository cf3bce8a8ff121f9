#pragma once

#include "cash/rules/foreign_table.h"
#include "cash/rules/till_import.table.h"
#include "framework/data/books.h"
#include "framework/formats/variable_set.h"
#include "posting/rules/posting_locks.h"

// The takings of the Vendix till program: each closing of a till not yet taken over becomes one receipt of a desk,
// its VAT on the desk's VAT accounts, its goods on their revenue accounts and the rest on a rounding account. The
// closing is then marked in Vendix's `DATA_KAS.DBF`; the receipt names it in `TIP`, so that a closing stored by a run
// that could not mark it is only marked by the next one.
namespace obrix::cash {

/// The area of `NASTIMP` that holds the settings of the takings import.
constexpr int tillImport = 5;

/// What the settings record keeps as a saved set in `POPIS`.
struct TillSettings {
    /// Revenue accounts of goods exempt or at 0 % or without an account, at the reduced and at the standard rate.
    int pw_trz0 = 60400, pw_trz1 = 60400, pw_trz2 = 60400;
    /// Rounding account.
    int pw_zaokr = 64800;
    /// Centre of the revenues and of the rounding line.
    int pw_str = 0;
    /// The desk that takes the takings.
    QString pw_pokl = "P1";
    /// Tax-document kind of the receipts.
    QString pw_ddd = "B6";

    formats::Variables variables();
};

/// The settings record, added with its name when there is none.
Nastimp ensureTillSettings(Books& books);
/// The saved settings of the record, or the defaults.
TillSettings tillSettingsOf(const Nastimp& record);
/// The settings as the record keeps them.
QString settingsText(TillSettings settings);

/// Refuses a folder that is not set, is a data folder of ours or lacks Vendix's closings and tills.
void requireTillFolder(const Zq& zq, const QString& folder);

/// A closing of a till, with its till.
struct TillClosing {
    RecordNumber recno = 0;
    QString key;
    QDate date;
    Decimal takings, base0, base1, base2, vat1, vat2;
    bool exported = false;
    Decimal tillNumber;
    QString tillName;
};

/// What Vendix's files hold. Without goods, only the closings and the tills are read.
struct TillData {
    enum class Reading { Preview, Import };

    struct Goods {
        QString group;
        int account = 0, centre = 0;
        Decimal rate;
        /// "Soubor …, věta n": where a refusal of its account points.
        QString origin;
    };
    struct Group {
        int account = 0, centre = 0;
        QString origin;
    };
    struct Sale {
        QString goods;
        Decimal amount;
        /// Why the amount cannot be posted, with the file and the record; empty when it can.
        QString fault;
    };

    QString closingFile;
    /// Those of tills that the till list holds, by date and till number.
    std::vector<TillClosing> closings;
    /// By closing.
    std::map<QString, std::vector<Sale>> sales;
    std::map<QString, Goods> goods;
    std::map<QString, Group> groups;
};

/// Reads the files of the folder whole. For an import the closings file must be writable too. A closing not yet taken
/// over that shares its key with another record is refused: the goods sold could not be told apart.
TillData readTillData(const QString& folder, TillData::Reading reading);

/// The closings up to `upTo` that the preview shows: those not taken, and the last week's taken ones.
std::vector<TillPreview> previewOf(const TillData& data, QDate upTo);
/// The closings up to `upTo` not yet taken over.
std::vector<TillClosing> closingsUpTo(const TillData& data, QDate upTo);
/// Those of them that no stored receipt names: what an import takes.
std::vector<TillClosing> closingsToTake(Books& books, const TillData& data, QDate upTo);

/// The revenue of a closing's goods by account and centre.
std::map<std::pair<int, int>, Decimal> revenuesOf(const TillData& data, const TillClosing& closing,
                                                  const TillSettings& settings, const Dod& company);
/// Refuses a closing whose revenue would go to an account that the chart lacks, or to a centre that the list of centres
/// lacks, naming the record of the price list or goods group that gave it, or the settings.
void requireRevenueAccounts(Books& books, const TillData& data, const TillClosing& closing,
                            const TillSettings& settings, const Dod& company);

/// What the user asks the import for.
struct TillImport {
    TillSettings settings;
    QDate upTo;
    /// The date of all receipts; without one each gets the date of its takings.
    std::optional<QDate> fixedDate;
};

/// The period into which the chosen desk's receipts go: its entry period. None when the register lacks the desk.
std::optional<Period> tillPeriod(Books& books, const TillSettings& settings);
/// Refuses closings to take into a desk kept in a foreign currency: the takings are in CZK.
void requireTakingsDesk(const Pokl& desk, const TillData& data, const std::vector<TillClosing>& closings);
/// Refuses when a receipt's date would lie outside the period.
void requireDatesIn(const std::vector<TillClosing>& closings, const TillImport& import, Period period);

/// The name of a closing: "Vendix " + its key. A receipt keeps it in `TIP`, followed by the closing's date and
/// takings ("Vendix 7 20120310 1770.00") where they fit.
QString sourceOf(const TillClosing& closing);

/// Stores a receipt for each closing of `data` up to the date that is neither marked nor named by a stored receipt, in
/// one transaction, in the order of date and till, or none where requireTakingsDesk() or requireDatesIn() refuses. Read
/// `data` once the locks are held. Gives how many. `onClosing` may show how far the work is.
int storeTakings(Books& books, const TillData& data, const TillImport& import, const posting::PostingLocks& locks,
                 const std::function<void(const TillClosing&)>& onClosing = {});

/// Marks as taken over, in Vendix's closings file, each closing not yet marked that a stored receipt names.
int markTakenClosings(Books& books, const TillData& data);

} // namespace obrix::cash

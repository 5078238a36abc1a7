#pragma once

#include "records/fiscal.h"
#include "records/payinfo.h"
#include "shell/workstate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The shared data service: where the client keeps its files, the books loaded once at start,
// the purpose list, the grid layouts and the book lookups. One instance for the program's life,
// reached through DataMain(); tests make their own over a temporary directory.
class TDataMain
{
public:
    enum class BookLoading
    {
        Now,
        // When StartLoadingBooks puts them on a thread of their own, or when DataMain() first
        // needs them, whichever comes first; DataMain() waits for a load under way, so no screen
        // sees a book before it is whole. The main window shows without waiting for large books.
        Later,
    };

    // Creates the param, dfdk and BatchLog directories under dataDir when missing and loads
    // the books, the purposes and the fiscal books.
    explicit TDataMain(const QString& dataDir, BookLoading loading = BookLoading::Now);
    ~TDataMain();
    TDataMain(const TDataMain&) = delete;
    TDataMain& operator=(const TDataMain&) = delete;

    const QString& DataDir() const { return m_dataDir; } // without a trailing separator
    QString ParamDir() const;
    QString ParamFile(const QString& name) const;
    QString DfdkFile(const QString& name) const;
    QString DfdkDir() const;
    QString BatchLogFile(const QString& name) const;

    PayerList PayerBook;
    PayeeList PayeeBook;
    PayeeList LocalPayeeBook;
    QStringList UsageLines; // sorted, one entry per text regardless of letter case
    CertPayerList CertPayerBook;
    CertPayeeList CertPayeeBook;
    CertAddInfoList CertAddInfoBook;
    QString LastPayAccNo;
    TWorkState Work; // the lines the file screens share

    // Book lookups; account numbers compare exactly. Pointers stay valid until the book changes.
    TPayerInfo* FindPayer(const QString& accNo);
    TPayerInfo* FindPayerLast(const QString& accNo);
    TPayeeInfo* FindPayee(const QString& accNo);
    TPayeeInfo* FindPayeeAny(const QString& accNo);
    void RefreshFromBooks(TPayMoneyInfo& payment);

    // Adds a purpose unless an equal one (ignoring letter case) is present; keeps the order.
    bool AddUsage(const QString& usage);
    // Restores the order and drops texts equal to an earlier one, after UsageLines was edited in place.
    void SortUsage();
    // One line per purpose, in GBK, replacing Usage.txt.
    bool SaveUsage(QString* error = nullptr);

    bool SavePayerBook(QString* error = nullptr);
    bool SavePayeeBook(QString* error = nullptr);
    bool SaveLocalPayeeBook(QString* error = nullptr);
    bool SaveCertPayerBook(QString* error = nullptr);
    bool SaveCertPayeeBook(QString* error = nullptr);
    bool SaveCertAddInfoBook(QString* error = nullptr);

    // Empties list and fills it with the payees of worksheet 1 of the spreadsheet named by config
    // (PayeesFromRows). False with *error set to a text to show when the file cannot be read. A
    // sheet whose number cell would fill an account or code wrongly (TextFieldProblem) gives no
    // payee, with *refusal (when given) naming the cell.
    bool ImportPayeesFromExcel(PayeeList& list, const TInfoConfig& config, QString* error = nullptr,
                               QString* refusal = nullptr) const;
    // The field names of the payee spreadsheet's 18 columns, in the import's order.
    static const QStringList& PayeeColumnNames();

    // Column widths of a grid in Grid.xml, from column 1 on (column 0 is never kept);
    // 0 where nothing is saved.
    QList<int> LoadGridWidths(const QString& key, int columnCount) const;
    void SaveGridWidths(const QString& key, const QList<int>& widths) const;
    // The columns in the order the clerk arranged them (column numbers from 0, as shown left to
    // right); empty when nothing fitting columnCount columns is saved.
    QList<int> LoadGridOrder(const QString& key, int columnCount) const;
    void SaveGridOrder(const QString& key, const QList<int>& order) const;
    // The sizes of the splitter beside a grid, one per pane; empty when nothing fitting is saved.
    QList<int> LoadGridSplit(const QString& key, int paneCount) const;
    void SaveGridSplit(const QString& key, const QList<int>& sizes) const;

    // Reads the books on a thread of their own (BookLoading::Later); nothing once under way.
    void StartLoadingBooks();
    // Puts the books in place, waiting for the background load or loading them now; nothing
    // once they are.
    void JoinBooks();

private:
    struct TLoadedBooks;
    struct TPendingBooks;
    void LoadUsage();
    void TakeBooks(TLoadedBooks&& books);

    QString m_dataDir;
    std::unique_ptr<TPendingBooks> m_pendingBooks;
};

// The service in use, its books loaded.
TDataMain& DataMain();
void SetDataMain(TDataMain* dataMain); // not owned

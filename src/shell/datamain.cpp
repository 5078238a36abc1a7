/*
 * Implements the data service: the constructor creates the param, dfdk and BatchLog directories
 * under the cleaned data directory, loads the purposes, and then either reads the six XML books at
 * once or leaves a pending slot for a later load. StartLoadingBooks runs the reading on a
 * std::async thread. JoinBooks, which DataMain() calls on every access, waits for that result, or
 * reads the books on the spot when no thread was started, and then moves the lists into the public
 * book members. The lookups scan a book linearly and return pointers into it, and each save method
 * writes one book back to the parameter directory.
 */
#include "shell/datamain.h"

#include <QDir>

#include <algorithm>
#include <future>

namespace {

// The instance DataMain() returns; SetDataMain sets it, and the destructor clears it only while it
// still points at the object being destroyed.
TDataMain* g_dataMain = nullptr;

// Returns a pointer to the first record whose member key equals accNo exactly, or nullptr; e.g.
// findFirst(PayerBook, &TPayerInfo::PayAccNo, n) finds the earliest payer with account n.
template <class List, class Key> auto findFirst(List& list, Key key, const QString& accNo)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& record) { return record.*key == accNo; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

// The XML books as read from the parameter directory; a missing or damaged file gives an empty book.
struct TDataMain::TLoadedBooks
{
    PayerList payers;
    PayeeList payees;
    PayeeList localPayees;
    CertPayerList certPayers;
    CertPayeeList certPayees;
    CertAddInfoList certAddInfo;

    explicit TLoadedBooks(const QString& paramDir)
    {
        LoadList(payers, PayerConfig, paramDir);
        LoadList(payees, PayeeConfig, paramDir);
        LoadList(localPayees, LocalPayeeConfig, paramDir);
        LoadList(certPayers, CertPayerConfig, paramDir);
        LoadList(certPayees, CertPayeeConfig, paramDir);
        LoadList(certAddInfo, CertAddInfoConfig, paramDir);
    }
};

struct TDataMain::TPendingBooks
{
    std::future<TLoadedBooks> books; // not valid until StartLoadingBooks
};

// QDir::cleanPath drops a trailing separator and doubled slashes, so the path joins below need
// exactly one '/'.
TDataMain::TDataMain(const QString& dataDir, BookLoading loading) : m_dataDir(QDir::cleanPath(dataDir))
{
    // mkpath also creates missing parent directories and leaves existing ones alone; its result is
    // not checked here.
    for (const char16_t* sub : {u"param", u"dfdk", u"BatchLog"})
        QDir(m_dataDir).mkpath(QString::fromUtf16(sub));
    LoadUsage();
    // With Later the books stay empty until JoinBooks; a non-null m_pendingBooks is what marks
    // them as not yet taken.
    if (loading == BookLoading::Later)
        m_pendingBooks = std::make_unique<TPendingBooks>();
    else
        TakeBooks(TLoadedBooks(ParamDir()));
}

TDataMain::~TDataMain()
{
    if (g_dataMain == this)
        g_dataMain = nullptr;
}

void TDataMain::StartLoadingBooks()
{
    // Does nothing when the books were read at construction (no slot) or a load is already under
    // way (future valid). The lambda captures the path by value, so the thread touches no member
    // of this object.
    if (m_pendingBooks && !m_pendingBooks->books.valid())
        m_pendingBooks->books =
            std::async(std::launch::async, [paramDir = ParamDir()] { return TLoadedBooks(paramDir); });
}

void TDataMain::JoinBooks()
{
    if (!m_pendingBooks)
        return;
    // Moving the slot out resets m_pendingBooks first, so any later JoinBooks returns at once; the
    // slot itself is destroyed at the end of this call.
    const std::unique_ptr<TPendingBooks> pending = std::move(m_pendingBooks);
    // get() blocks until the thread has finished; when no load was started, the books are read
    // here on the caller's thread.
    TakeBooks(pending->books.valid() ? pending->books.get() : TLoadedBooks(ParamDir()));
}

void TDataMain::TakeBooks(TLoadedBooks&& books)
{
    // The move replaces whatever the books held, so pointers the Find methods returned into the
    // old lists no longer apply.
    PayerBook = std::move(books.payers);
    PayeeBook = std::move(books.payees);
    LocalPayeeBook = std::move(books.localPayees);
    CertPayerBook = std::move(books.certPayers);
    CertPayeeBook = std::move(books.certPayees);
    CertAddInfoBook = std::move(books.certAddInfo);
}

QString TDataMain::ParamDir() const
{
    // m_dataDir has no trailing separator, so "/data" gives "/data/param".
    return m_dataDir + u"/param";
}

QString TDataMain::ParamFile(const QString& name) const
{
    return ParamDir() + u'/' + name;
}

QString TDataMain::DfdkFile(const QString& name) const
{
    return DfdkDir() + u'/' + name;
}

QString TDataMain::DfdkDir() const
{
    return m_dataDir + u"/dfdk";
}

QString TDataMain::BatchLogFile(const QString& name) const
{
    return m_dataDir + u"/BatchLog/" + name;
}

TPayerInfo* TDataMain::FindPayer(const QString& accNo)
{
    return findFirst(PayerBook, &TPayerInfo::PayAccNo, accNo);
}

// Scans from the end, so when an account appears more than once it returns the last payer in the
// book, where FindPayer returns the first.
TPayerInfo* TDataMain::FindPayerLast(const QString& accNo)
{
    const auto it = std::find_if(PayerBook.rbegin(), PayerBook.rend(),
                                 [&](const TPayerInfo& payer) { return payer.PayAccNo == accNo; });
    return it == PayerBook.rend() ? nullptr : &*it;
}

TPayeeInfo* TDataMain::FindPayee(const QString& accNo)
{
    return findFirst(PayeeBook, &TPayeeInfo::RcvAccNo, accNo);
}

// The local book only stands in for accounts at our own bank.
TPayeeInfo* TDataMain::FindPayeeAny(const QString& accNo)
{
    // The main payee book wins; a local entry is used only when its account matches and its IsQRB
    // is the text "1".
    if (TPayeeInfo* payee = FindPayee(accNo))
        return payee;
    const auto it = std::find_if(LocalPayeeBook.begin(), LocalPayeeBook.end(), [&](const TPayeeInfo& payee) {
        return payee.RcvAccNo == accNo && payee.IsQRB == u"1";
    });
    return it == LocalPayeeBook.end() ? nullptr : &*it;
}

void TDataMain::RefreshFromBooks(TPayMoneyInfo& payment)
{
    // Each side is overwritten only when its account is found; an unknown account leaves that side
    // as it was entered.
    if (const TPayerInfo* payer = FindPayer(payment.Payer.PayAccNo))
        payment.Payer.Assign(*payer);
    if (const TPayeeInfo* payee = FindPayee(payment.Payee.RcvAccNo))
        payment.Payee.Assign(*payee);
}

bool TDataMain::SavePayerBook(QString* error)
{
    return SaveList(PayerBook, PayerConfig, ParamDir(), error);
}

bool TDataMain::SavePayeeBook(QString* error)
{
    return SaveList(PayeeBook, PayeeConfig, ParamDir(), error);
}

bool TDataMain::SaveLocalPayeeBook(QString* error)
{
    return SaveList(LocalPayeeBook, LocalPayeeConfig, ParamDir(), error);
}

bool TDataMain::SaveCertPayerBook(QString* error)
{
    return SaveList(CertPayerBook, CertPayerConfig, ParamDir(), error);
}

bool TDataMain::SaveCertPayeeBook(QString* error)
{
    return SaveList(CertPayeeBook, CertPayeeConfig, ParamDir(), error);
}

bool TDataMain::SaveCertAddInfoBook(QString* error)
{
    return SaveList(CertAddInfoBook, CertAddInfoConfig, ParamDir(), error);
}

TDataMain& DataMain()
{
    // The first caller after a Later construction waits here for the books; later calls return at
    // once because the pending slot is gone.
    Q_ASSERT(g_dataMain);
    g_dataMain->JoinBooks();
    return *g_dataMain;
}

void SetDataMain(TDataMain* dataMain)
{
    g_dataMain = dataMain;
}

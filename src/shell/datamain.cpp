#include "shell/datamain.h"

#include <QDir>

#include <algorithm>

namespace {

TDataMain* g_dataMain = nullptr;

template <class List, class Key> auto findFirst(List& list, Key key, const QString& accNo)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& record) { return record.*key == accNo; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TDataMain::TDataMain(const QString& dataDir) : m_dataDir(QDir::cleanPath(dataDir))
{
    for (const char16_t* sub : {u"param", u"dfdk", u"BatchLog"})
        QDir(m_dataDir).mkpath(QString::fromUtf16(sub));
    const QString paramDir = ParamDir();
    LoadList(PayerBook, PayerConfig, paramDir);
    LoadList(PayeeBook, PayeeConfig, paramDir);
    LoadList(LocalPayeeBook, LocalPayeeConfig, paramDir);
    LoadUsage();
    LoadList(CertPayerBook, CertPayerConfig, paramDir);
    LoadList(CertPayeeBook, CertPayeeConfig, paramDir);
    LoadList(CertAddInfoBook, CertAddInfoConfig, paramDir);
}

TDataMain::~TDataMain()
{
    if (g_dataMain == this)
        g_dataMain = nullptr;
}

QString TDataMain::ParamDir() const
{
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
    if (TPayeeInfo* payee = FindPayee(accNo))
        return payee;
    const auto it = std::find_if(LocalPayeeBook.begin(), LocalPayeeBook.end(), [&](const TPayeeInfo& payee) {
        return payee.RcvAccNo == accNo && payee.IsQRB == u"1";
    });
    return it == LocalPayeeBook.end() ? nullptr : &*it;
}

void TDataMain::RefreshFromBooks(TPayMoneyInfo& payment)
{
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
    Q_ASSERT(g_dataMain);
    return *g_dataMain;
}

void SetDataMain(TDataMain* dataMain)
{
    g_dataMain = dataMain;
}

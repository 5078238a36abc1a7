#pragma once

#include <QString>

#include <vector>

// The bank's own branch tree from branch.xml: first-level branches and their outlets, used when
// the payee holds a 澄行 account. The client only reads the file.

class TCounter
{
public:
    QString CounterNo;
    QString CounterName;
    QString UBankNo;
};

class TBranch
{
public:
    QString BranchCode;
    QString BranchName;

    int Count() const { return int(m_counters.size()); }
    const TCounter& Items(int i) const { return m_counters.at(std::size_t(i)); }
    void Add(TCounter counter) { m_counters.push_back(std::move(counter)); }
    // The first outlet whose number equals no, or -1.
    int IndexOfCounterNo(const QString& no) const;

private:
    std::vector<TCounter> m_counters;
};

class TBranchList
{
public:
    // Replaces the list with the branches of the file; a missing or damaged file, or one with
    // another document element than "AreaCodeConf", leaves it empty.
    void LoadFromFile(const QString& path);

    int Count() const { return int(m_branches.size()); }
    const TBranch& Items(int i) const { return m_branches.at(std::size_t(i)); }
    // The first branch whose code equals code, or -1.
    int IndexOfCode(const QString& code) const;

private:
    std::vector<TBranch> m_branches;
};

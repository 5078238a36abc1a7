#pragma once

#include "records/fiscal.h"
#include "shell/bookscreen.h"

#include <optional>
#include <vector>

// A fiscal book screen: 新增, 修改, 删除, 查询 and 查询下一个 over one of the data service's fiscal
// books, every change saved at once. A double click edits the record under it, or adds one to
// an empty book.
template <class Record> class TCertBookScreen : public TBookScreen
{
protected:
    using Book = std::vector<Record>;

    TCertBookScreen(const QString& name, const QString& caption, QWidget* parent);
    // Called by the concrete screen's constructor, once its overrides exist.
    void AddActions(const QString& category);

    virtual Book& TheBook() const = 0;
    virtual bool SaveTheBook(QString* error) const = 0;
    virtual std::optional<Record> NewRecord() = 0;
    virtual void EditRecord(Record& record) = 0;
    virtual QString DeleteQuestion() const = 0;

    virtual QString RecordCellText(const Record& record, int position, int column) const = 0;

    int RecordCount() const override { return int(TheBook().size()); }
    // The grid asks for its one empty row too.
    QString CellText(int column, int index) const final
    {
        return index >= 0 && index < RecordCount()
                   ? RecordCellText(TheBook()[std::size_t(index)], index + 1, column)
                   : QString();
    }

private:
    void New();
    void Modify();
    void Delete();
    void Save() const;
};

// 中央财政支付付款人名册 (screen code 15).
class TFormCertPayerBook final : public TCertBookScreen<TCertPayer>
{
    Q_OBJECT
public:
    explicit TFormCertPayerBook(QWidget* parent = nullptr);

protected:
    Book& TheBook() const override;
    bool SaveTheBook(QString* error) const override;
    std::optional<TCertPayer> NewRecord() override;
    void EditRecord(TCertPayer& record) override;
    QString DeleteQuestion() const override;
    QString RecordCellText(const TCertPayer& record, int position, int column) const override;
};

// 中央财政支付收款人名册 (screen code 16).
class TFormCertPayeeBook final : public TCertBookScreen<TCertPayee>
{
    Q_OBJECT
public:
    explicit TFormCertPayeeBook(QWidget* parent = nullptr);

protected:
    Book& TheBook() const override;
    bool SaveTheBook(QString* error) const override;
    std::optional<TCertPayee> NewRecord() override;
    void EditRecord(TCertPayee& record) override;
    QString DeleteQuestion() const override;
    QString RecordCellText(const TCertPayee& record, int position, int column) const override;
};

// 中央财政支付附加信息 (screen code 17).
class TFormCertPayAddInfo final : public TCertBookScreen<TCertAddInfo>
{
    Q_OBJECT
public:
    explicit TFormCertPayAddInfo(QWidget* parent = nullptr);

protected:
    Book& TheBook() const override;
    bool SaveTheBook(QString* error) const override;
    std::optional<TCertAddInfo> NewRecord() override;
    void EditRecord(TCertAddInfo& record) override;
    QString DeleteQuestion() const override;
    QString RecordCellText(const TCertAddInfo& record, int position, int column) const override;
};

#pragma once

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QMap>

class QLabel;

// The electronic receipt of the selected row as a panel of static texts under the receipt's
// heading, each text found by its control name and read by screen readers with its caption.
class TReceiptPanel : public QGroupBox
{
    Q_OBJECT
public:
    struct Item
    {
        QString caption; // empty: the text stands alone (a hidden one too)
        QString name;    // empty: the caption alone, over a side of the receipt (付款人, 收款人)
        bool hidden = false;
    };
    using Row = QList<Item>;

    TReceiptPanel(const QList<Row>& rows, const QString& note, QWidget* parent = nullptr);
    // The rows every receipt has: the payer's and the payee's name, account and bank side by
    // side, then the amount in words and in figures.
    static QList<Row> PartyRows();

    void Clear();
    // Sets the texts given by name; the others stay as they are.
    void SetTexts(const QMap<QString, QString>& texts);
    QString Text(const QString& name) const;
    // Every text by name, as the receipt is made from them.
    QMap<QString, QString> Texts() const;

private:
    QHash<QString, QLabel*> m_texts;
};

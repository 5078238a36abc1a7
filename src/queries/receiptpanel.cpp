/*
 * Builds a group box of captioned value labels from rows of items and keeps each named label in
 * m_texts. Clear, SetTexts, Text and Texts all work through that name map, so the receipt is
 * filled and read back by control name alone. Each caption is linked to its label as a buddy.
 * Hidden items are registered but never laid out.
 */
#include "queries/receiptpanel.h"

#include "shell/accessiblevalue.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Four rows, payer item first and payee second, giving the caption/value/caption/value pattern
// whose value columns 1 and 3 the constructor stretches.
QList<TReceiptPanel::Row> TReceiptPanel::PartyRows()
{
    const QString name = QStringLiteral("全  称");
    const QString account = QStringLiteral("账  号");
    return {
        {Item{name, QStringLiteral("stxtPayName")}, Item{name, QStringLiteral("stxtRevName")}},
        {Item{account, QStringLiteral("stxtPayAcc")}, Item{account, QStringLiteral("stxtRevAcc")}},
        {Item{QStringLiteral("汇出行名称"), QStringLiteral("stxtPayBank")},
         Item{QStringLiteral("汇入行名称"), QStringLiteral("stxtRevBank")}},
        {Item{QStringLiteral("大写金额"), QStringLiteral("stxtDMoney")},
         Item{QStringLiteral("小写金额"), QStringLiteral("stxtMoney")}},
    };
}

TReceiptPanel::TReceiptPanel(const QList<Row>& rows, const QString& note, QWidget* parent)
    : QGroupBox(QStringLiteral("中国澄岚银行网上银行电子回单"), parent)
{
    setObjectName(QStringLiteral("pnlReceipt"));
    auto* grid = new QGridLayout;
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (const Item& item : rows[r]) {
            // A nameless item is a caption spanning two columns, the width of a caption plus its
            // value.
            if (item.name.isEmpty()) {
                grid->addWidget(new QLabel(item.caption, this), r, column, 1, 2);
                column += 2;
                continue;
            }
            auto* text = new QLabel(this);
            text->setObjectName(item.name);
            MakeValueLabel(*text);
            text->setWordWrap(true);
            // Registered before the hidden check, so hidden labels still take part in SetTexts,
            // Text and Texts. A repeated name replaces the earlier map entry.
            m_texts.insert(item.name, text);
            if (item.hidden) {
                text->hide();
                // A hidden item takes no grid cell and does not advance the column.
                continue;
            }
            if (!item.caption.isEmpty()) {
                auto* caption = new QLabel(item.caption, this);
                caption->setBuddy(text);
                grid->addWidget(caption, r, column++);
            }
            grid->addWidget(text, r, column++);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("lblReceiptNote"));
    noteLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(noteLabel);
    layout->addStretch(1);
}

void TReceiptPanel::Clear()
{
    for (QLabel* text : std::as_const(m_texts))
        text->clear();
}

void TReceiptPanel::SetTexts(const QMap<QString, QString>& texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // Names without a label are skipped.
        if (QLabel* text = m_texts.value(it.key()))
            text->setText(it.value());
    }
}

QString TReceiptPanel::Text(const QString& name) const
{
    const QLabel* text = m_texts.value(name);
    return text ? text->text() : QString();
}

QMap<QString, QString> TReceiptPanel::Texts() const
{
    // QMap returns the texts ordered by name, whatever order the rows had.
    QMap<QString, QString> texts;
    for (auto text = m_texts.cbegin(); text != m_texts.cend(); ++text)
        texts.insert(text.key(), text.value()->text());
    return texts;
}

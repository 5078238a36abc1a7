/*
 * Reads the bank's XML data file with pugixml into client settings, the announcement, and a list
 * of customers with their operators. It keeps the parsed document for later use and answers
 * lookups by id.
 */
#include "bankd/bankdata.h"

#include <QFile>

// A missing attribute, or a null node, gives an empty string.
QString AttributeText(pugi::xml_node node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

pugi::xml_node AppendText(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node node = parent.append_child(name);
    node.text().set(text.toUtf8().constData());
    return node;
}

// A linear search: when ids repeat, the first one listed wins, and nullptr comes back when none
// matches.
const BankOperator* BankCustomer::findOperator(const QString& operatorId) const
{
    for (const BankOperator& op : operators) {
        if (op.id == operatorId)
            return &op;
    }
    return nullptr;
}

const BankCustomer* BankData::findCustomer(const QString& customerId) const
{
    for (const BankCustomer& customer : customers) {
        if (customer.id == customerId)
            return &customer;
    }
    return nullptr;
}

bool BankData::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), bytes.size());
    const pugi::xml_node bank = document.child("BANK");
    // A parse error and a root other than BANK both fail here, with pugixml's description in the
    // message.
    if (!parsed || !bank) {
        *error =
            QStringLiteral("%1 is no bank data file: %2").arg(path, QString::fromUtf8(parsed.description()));
        return false;
    }
    const pugi::xml_node client = bank.child("CLIENT");
    clientTime = AttributeText(client, "TIME");
    // TIME may be present but empty, so presence is tested on the attribute itself; the text alone
    // cannot tell the two cases apart.
    hasClientTime = !client.attribute("TIME").empty();
    updatePath = AttributeText(client, "UPDATE");
    const pugi::xml_node notice = bank.child("ANNOUNCEMENT");
    // SHOW defaults to "0" when it is absent; an empty SHOW stays empty.
    showAnnouncement = notice.attribute("SHOW") ? AttributeText(notice, "SHOW") : QStringLiteral("0");
    announcement = QString::fromUtf8(notice.text().get());
    for (pugi::xml_node c : bank.children("CUSTOMER")) {
        BankCustomer customer{
            AttributeText(c, "ID"), AttributeText(c, "NAME"), c.attribute("TRADETYPE").as_int(), {}};
        for (pugi::xml_node o : c.children("OPERATOR"))
            customer.operators.append(
                {AttributeText(o, "ID"), AttributeText(o, "PASSWORD"), AttributeText(o, "OPENTYPE")});
        customers.append(customer);
    }
    return true;
}

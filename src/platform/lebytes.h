/*
 * Builds a binary record by appending little-endian integers, doubles, raw bytes and zero padding
 * to one QByteArray, in call order. A writer can note size() where a 32-bit field goes, write a
 * placeholder, and fill it in later with patchU32 once the value is known; take() then hands over
 * the finished bytes.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

// A little-endian byte builder for the binary file formats.
class LeBytes
{
public:
    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value) { append(qToLittleEndian(value)); }
    void u32(quint32 value) { append(qToLittleEndian(value)); }
    void f64(double value) { append(qToLittleEndian(value)); }
    void raw(QByteArrayView bytes) { m_bytes.append(bytes); }
    void zeros(qsizetype count) { m_bytes.append(count, '\0'); }

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }
    // Unchecked: at plus four bytes must lie within size().
    void patchU32(qsizetype at, quint32 value) { qToLittleEndian(value, m_bytes.data() + at); }

private:
    template <typename T> void append(T value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray m_bytes;
};

#pragma once

#include "records/xmlstore.h"

#include <QString>

#include <iterator>

// A record's text fields as a table of element names and members, so that loading, saving and
// the element order of a book file are written down once.
template <class Record> struct TextField
{
    const char16_t* name;
    QString Record::*member;
};

// Each field from its child element (trimmed; empty when missing), in any order.
template <class Record, class Iterator>
void LoadTextFields(Record& record, pugi::xml_node element, Iterator first, Iterator last)
{
    for (; first != last; ++first)
        record.*(first->member) = ChildText(element, first->name);
}

template <class Record, class Table>
void LoadTextFields(Record& record, pugi::xml_node element, const Table& table)
{
    LoadTextFields(record, element, std::begin(table), std::end(table));
}

// Each field as a child element, in table order.
template <class Record, class Iterator>
void SaveTextFields(const Record& record, pugi::xml_node element, Iterator first, Iterator last)
{
    for (; first != last; ++first)
        SetChildText(element, first->name, record.*(first->member));
}

template <class Record, class Table>
void SaveTextFields(const Record& record, pugi::xml_node element, const Table& table)
{
    SaveTextFields(record, element, std::begin(table), std::end(table));
}

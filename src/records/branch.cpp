/*
 * Reads the bank's branch tree into a TBranchList. LoadFromFile parses the file and requires the
 * document element AreaCodeConf. Each element child of that root becomes a TBranch, and the
 * branch's Counter children become its TCounter entries. Lookups by branch code or counter number
 * are linear scans that return the first match.
 */
#include "records/branch.h"

#include "records/xmlstore.h"

#include <algorithm>
#include <cstring>

namespace {

bool isElement(pugi::xml_node node, const char* name)
{
    // A document with no element root yields a null node, whose type is not node_element, so it
    // fails this test before the name is compared.
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

TCounter readCounter(pugi::xml_node element)
{
    TCounter counter;
    counter.CounterNo = ChildText(element, u"CounterNo");
    counter.CounterName = ChildText(element, u"CounterName");
    counter.UBankNo = ChildText(element, u"UBankNo");
    return counter;
}

TBranch readBranch(pugi::xml_node element)
{
    TBranch branch;
    branch.BranchCode = ChildText(element, u"BranchCode");
    branch.BranchName = ChildText(element, u"BranchName");
    // Only children named Counter become outlets; other elements inside a branch are skipped.
    for (pugi::xml_node child : element.children("Counter"))
        branch.Add(readCounter(child));
    return branch;
}

} // namespace

int TBranch::IndexOfCounterNo(const QString& no) const
{
    const auto found = std::find_if(m_counters.begin(), m_counters.end(),
                                    [&](const TCounter& counter) { return counter.CounterNo == no; });
    return found == m_counters.end() ? -1 : int(found - m_counters.begin());
}

void TBranchList::LoadFromFile(const QString& path)
{
    // Cleared first, so every early return below leaves the list empty rather than holding the
    // previous file's branches.
    m_branches.clear();
    pugi::xml_document document;
    if (!LoadGbXml(document, path))
        return;
    const pugi::xml_node root = document.document_element();
    if (!isElement(root, "AreaCodeConf"))
        return;
    // Every element child is taken as a branch, whatever its name; comments and text between them
    // are skipped.
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element)
            m_branches.push_back(readBranch(child));
    }
}

int TBranchList::IndexOfCode(const QString& code) const
{
    const auto found = std::find_if(m_branches.begin(), m_branches.end(),
                                    [&](const TBranch& branch) { return branch.BranchCode == code; });
    return found == m_branches.end() ? -1 : int(found - m_branches.begin());
}

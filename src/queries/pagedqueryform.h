#pragma once

#include "platform/dialogs.h"
#include "queries/onlinequeryform.h"
#include "queries/querybodies.h"
#include "server/request.h"
#include "shell/disabledwhile.h"

#include <memory>
#include <optional>
#include <variant>

#include <pugixml.hpp>

// The steps of a screen's query: make checks the inputs and gives the criteria to store, page
// makes the request for the page the criteria name, read takes the reply's rows into a data set
// and what it hands back (page numbers, keys) into the criteria, download makes the request for
// the whole selection as a file.
template <typename Sel, typename Inputs> struct TQuerySteps
{
    std::variant<Sel, QueryInputProblem> (*make)(QueryFamily family, const Inputs& inputs);
    FormBody (*page)(QueryFamily family, const Sel& sel);
    std::optional<QString> (*read)(pugi::xml_node root, QueryFamily family, Sel& sel, TRecordSet& dataSet);
    FormBody (*download)(QueryFamily family, const Sel& sel);

    // One page; throws EResponseError as PostForm does.
    std::optional<QString> fetch(QueryFamily family, Sel& sel, TRecordSet& dataSet) const
    {
        const ReplyDocument reply = PostForm(PathFor(family), page(family, sel));
        return read(reply.Root(), family, sel, dataSet);
    }
};

// The panel's receipt counted by count (CountedTransferReceipt, CountedDetailReceipt) with the
// windows disabled; nullptr once the reason there is none was shown.
template <class Report, class Count>
std::unique_ptr<Report> CountedShowingErrors(QWidget* screen, Count&& count)
{
    const TRequestGuard busy(screen);
    try {
        std::variant<std::unique_ptr<Report>, QString> counted = count();
        if (const auto* error = std::get_if<QString>(&counted)) {
            ShowError(*error);
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<Report>>(counted));
    } catch (const EResponseError& error) {
        ShowResponseError(error);
        return nullptr;
    }
}

// An online query screen over stored criteria of type Sel made from its Inputs: the query button,
// the paging, the download and the export's pages go the same way on both screens; they differ
// in their inputs and in their TQuerySteps.
template <typename Sel, typename Inputs> class TPagedQueryForm : public TOnlineQueryForm
{
public:
    const Sel& SelItem() const { return m_selItem; }

    void SpeedButtonQueryClick() override
    {
        if (!EnsureOnline())
            return; // the account list reloads on logging on, so the inputs are read only after it
        const std::variant<Sel, QueryInputProblem> made = m_steps.make(Family(), inputs());
        if (const auto* problem = std::get_if<QueryInputProblem>(&made)) {
            ShowProblem(*problem);
            return;
        }
        query(std::get<Sel>(made));
    }

protected:
    TPagedQueryForm(const QString& caption, const ToolNames& names, const TQuerySteps<Sel, Inputs>& steps,
                    QWidget* parent)
        : TOnlineQueryForm(caption, names, parent), m_steps(steps)
    {}

    // The inputs of the criteria panel as the clerk left them.
    virtual Inputs inputs() const = 0;

    void QueryPage(int pageDelta) override
    {
        Sel sel = m_selItem;
        sel.Page += pageDelta;
        query(sel);
    }

    // Posts the download of the stored criteria's selection (the window stays enabled).
    void DownloadSelection()
    {
        RunShowingResponseErrors([this] {
            const QueryFamily family = Family();
            PostDownload(PathFor(family), m_steps.download(family, m_selItem));
        });
    }

    // The pages of 导出全部 from the criteria first on, each page sent with what the one before
    // it handed back.
    TPageFetch FetchPagesFrom(Sel first) const
    {
        return [steps = m_steps, family = Family(),
                sel = std::move(first)](int page, TRecordSet& dataSet) mutable -> std::optional<QString> {
            sel.Page = page;
            try {
                return steps.fetch(family, sel, dataSet);
            } catch (const EResponseError& error) {
                return error.Message();
            }
        };
    }
    TPageFetch AllPagesFetch() override { return FetchPagesFrom(m_selItem); }

    Sel m_selItem;

private:
    void query(Sel sel)
    {
        const TRequestGuard busy(this);
        try {
            // A reply not read whole moved nothing: the rows, the criteria and the paging shown are
            // still those of the last reply read whole, as after a failed request.
            if (const std::optional<QString> error = m_steps.fetch(Family(), sel, m_dataSet))
                ShowError(*error);
            else
                m_selItem = sel;
        } catch (const EResponseError& error) {
            ShowResponseError(error);
        }
        UpdatePaging();
    }

    TQuerySteps<Sel, Inputs> m_steps;
};

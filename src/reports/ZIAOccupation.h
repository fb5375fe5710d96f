#pragma once
// The base of the occupational group pages of the Extended reports.  A group
// page object is created for one page, bound with Prepare like a generator,
// asked for WriteGroupPage once and freed; it never uses Step.
//
// An edition's class fixes the heading of the job table (WriteJobTable); each
// group's leaf holds the group's description and sample jobs (WriteGroupPage).
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportHandler.h"

class TZIAOccupation : public TReportHandler {
public:
    explicit TZIAOccupation(TOutputWriter* output = nullptr);

    // The pieces of the text being written: description pieces, or jobs made
    // of a title, "|" and the code.
    std::vector<std::string> Lines;
    // Body text and job rows are written at 12 points, whatever the report font.
    int TextSize = 12;

    // An empty line at size 4.
    void WriteSmallGap();
    // Lines as one running paragraph at TextSize, then a small gap.
    void WriteLines();
    // Lines as a 6.5-inch table centred between the margins: the title, a
    // tab, the code; headed by Heading1 and Heading2 between two rules.
    void WriteTable(const std::string& heading1, const std::string& heading2);

    // The edition's job table; the base writes nothing.
    virtual void WriteJobTable();
    // The group's page; the base writes nothing.
    virtual void WriteGroupPage();

protected:
    // The common shape of a group page: the description, a line break, the
    // pointer sentence, a line break; a small gap; then the job table.
    void WriteGroupText(const std::vector<std::string>& description, const std::vector<std::string>& pointer,
                        const std::vector<std::string>& jobs);
};

// The page writer of group 1 to 12 of an edition, whose leaf classes are
// TPages in group order; null for any other number.
template <class TBase, class... TPages>
std::unique_ptr<TBase> CreateGroupPage(int group, TOutputWriter* output)
{
    static_assert(sizeof...(TPages) == 12, "one page class for each of the 12 groups");
    std::unique_ptr<TBase> page;
    int number = 0;
    ((++number == group ? void(page = std::make_unique<TPages>(output)) : void()), ...);
    return page;
}

// One group's page of an Extended report: the title in a title box, then the
// group's page, bound to the report's record, scores and settings, with a
// blank line before and after it.  Without a page only the title is written.
void WriteTitledGroupPage(TReportHandler& report, const std::string& title,
                          std::unique_ptr<TZIAOccupation> page);

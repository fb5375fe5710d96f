#pragma once
// The base of the occupational group pages of the Extended reports.  A group
// page object is created for one page, bound with Prepare like a generator,
// asked for WriteGroupPage once and freed; it never uses Step.
//
// An edition's class fixes the heading of the job table (WriteJobTable); each
// group's leaf holds the group's description and sample jobs (WriteGroupPage).
#include <string>
#include <vector>

#include "reports/WinRpt.h"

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
    void WriteGroupText(const std::vector<std::string>& description,
                        const std::vector<std::string>& pointer,
                        const std::vector<std::string>& jobs);
};

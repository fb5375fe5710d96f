/*
 * Writes the body of an occupational group page. WriteGroupText fills the shared Lines buffer with
 * the description and pointer pieces and writes them through WriteLines as one paragraph. It then
 * loads Lines with the job entries and calls the virtual WriteJobTable, which is empty in the base
 * and can lay the jobs out with WriteTable. WriteTitledGroupPage adds a title box around one page
 * and binds the page with Prepare to the calling report's record, scorer and settings before
 * WriteGroupPage runs. Lines is overwritten at each step, so it has to be filled just before each
 * write.
 */
#include "reports/ZIAOccupation.h"

#include "reports/ZIALayout.h"

TZIAOccupation::TZIAOccupation(TOutputWriter* output) : TReportHandler(output) {}

void TZIAOccupation::WriteSmallGap() { Out().WriteText("", 4, STYLE_NONE, true); }

void TZIAOccupation::WriteLines()
{
    // Lines.back() below needs at least one piece; an empty Lines writes nothing, not even the gap
    // or EndBox.
    if (Lines.empty()) return;
    TOutputWriter& out = Out();
    out.ResetParagraph();
    // Every piece but the last is written without ending its line, so the pieces run on as one
    // paragraph that only the last piece ends.
    for (std::size_t i = 0; i + 1 < Lines.size(); ++i) out.WriteText(Lines[i], TextSize, STYLE_NONE, false);
    out.WriteText(Lines.back(), TextSize, STYLE_NONE, true);
    WriteSmallGap();
    out.EndBox();
}

void TZIAOccupation::WriteTable(const std::string& heading1, const std::string& heading2)
{
    if (Lines.empty()) return;
    constexpr double TableWidth = 6.5;
    TOutputWriter& out = Out();
    // Centres the table: with a text width of 7.5 inches, (7.5 - 6.5) / 2 puts 0.5 inch on each
    // side.
    const double left = (out.GetTextWidth() - TableWidth) / 2;
    out.SetParagraph(ALIGN_LEFT, 0, left, left, 0, 0);
    // The code column starts 5.5 inches into the table, which leaves 1 inch for the codes.
    out.SetTab(TAB_LEFT, true, left + 5.5);
    out.WriteText(heading1 + "\t" + heading2, 0, STYLE_BOLD, true);
    // A rule 0.01 inch high across the table's width; GoToEnd moves the text position below it
    // before the rows.
    out.DrawBox(COLOR_BLACK, left, 0, TableWidth, 0.01);
    out.GoToEnd();
    for (const std::string& line : Lines) {
        // "Cook|C1" gives title "Cook" and code "C1". A line with no "|" is all title with an
        // empty code, and any text after a second "|" is dropped.
        const auto first = line.find('|');
        std::string title = line.substr(0, first);
        std::string code;
        if (first != std::string::npos) {
            const auto second = line.find('|', first + 1);
            code =
                line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        }
        out.WriteText(title + "\t" + code, TextSize, STYLE_NONE, true);
    }
    out.DrawBox(COLOR_BLACK, left, 0, TableWidth, 0.01);
    out.GoToEnd();
    WriteSmallGap();
    WriteSmallGap();
    out.EndBox();
}

void TZIAOccupation::WriteJobTable() {}

void TZIAOccupation::WriteGroupPage() {}

void TZIAOccupation::WriteGroupText(const std::vector<std::string>& description,
                                    const std::vector<std::string>& pointer,
                                    const std::vector<std::string>& jobs)
{
    Lines.clear();
    Lines.insert(Lines.end(), description.begin(), description.end());
    // The break piece is written inside the same running paragraph, which separates the
    // description from the pointer text.
    Lines.push_back("\r\n\r\n\r\n");
    Lines.insert(Lines.end(), pointer.begin(), pointer.end());
    Lines.push_back("\r\n\r\n\r\n");
    WriteLines();
    WriteSmallGap();
    // The jobs replace the paragraph pieces because WriteJobTable reads its rows from Lines.
    Lines = jobs;
    WriteJobTable();
}

void WriteTitledGroupPage(TReportHandler& report, const std::string& title,
                          std::unique_ptr<TZIAOccupation> page)
{
    TOutputWriter& out = report.Out();
    TZIALayout(out).TitleBox(title);
    out.WriteBlankLine();
    // A null page writes only the title box and the two blank lines.
    if (page) {
        page->Prepare(report.RespData, report.Scorer, report.Settings);
        page->WriteGroupPage();
    }
    out.WriteBlankLine();
}

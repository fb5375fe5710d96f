#include "reports/GroupSummaryReportHandler.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "app/FormatSettings.h"
#include "app/Defaults.h"
#include "reports/ZIALayout.h"
#include "reports/texts/FrenchNames.h"
#include "scoring/ZIAScoreKey.h"

namespace {

// The tables are written at a fixed size, small enough for the respondent
// table's nine columns on a portrait page, whatever the report font.
constexpr int TableSize = 9;
// Inches kept clear at the right of every column, so neighbours never touch.
constexpr double CellGap = 0.08;
// Respondents written by one step of the respondent table.
constexpr std::size_t RowsPerStep = 40;
// The legend under the respondent table.
constexpr int LegendSize = 8;
// The size of the thin empty line between two rows of the respondent table.
constexpr int RowGapSize = 4;

const char* const Ellipsis = "\u2026";
const char* const EnDash = "\u2013";

std::string Plural(int count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A mean or median percent score: one decimal, with the user's separator.
std::string FormatOneDecimal(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    for (char& ch : text)
        if (ch == '.') ch = FormatSettings().DecimalSeparator;
    return text;
}

// --- the words of one report language -------------------------------------------------

struct TGroupWords {
    std::string Title;  // the title box and every page header
    // The lines under the title box, each label starting with its tab.
    std::string FileLabel, ReportedLabel, LeftOutLabel, DateLabel;

    std::string RespondentsTitle;
    // Name, ID, gender, age, highest scales, their score, most similar
    // group, its similarity, validity.
    std::array<std::string, 9> RespondentHeadings;
    std::string Male, Female, Unspecified;  // the gender column
    std::string NotScored;                  // in place of the scores of a row with too many missing responses
    std::string FlagMissing, FlagPOF, FlagRCIModerate, FlagRCILow;
    std::vector<std::string> Legend;  // paragraphs under the respondent table
    std::string NobodyReported;       // in place of the respondent table and the group tables

    std::string ProfileTitle, ProfileIntro;
    std::array<std::string, 4> ProfileHeadings;  // scale, mean, median, among the three highest
    std::string NobodyScored;                    // in place of the group tables

    std::string OccupationsTitle, OccupationsIntro;
    std::array<std::string, 3> OccupationHeadings;  // group, most similar for, mean similarity

    std::string LeftOutTitle;
    std::array<std::string, 2> LeftOutHeadings;  // name, reason
    std::array<std::string, 3> Reasons;          // by TLeftOutReason

    std::array<std::string, 12> ScaleNames;
    std::array<std::string, 12> GroupNames;
};

TGroupWords EnglishWords(const std::string& counselor, int maxMissing, int groupCount)
{
    TGroupWords w;
    w.Title = "ZIA Group Summary";
    w.FileLabel = "\tRespondent file:";
    w.ReportedLabel = "\tRespondents reported:";
    w.LeftOutLabel = "\tRespondents left out:";
    w.DateLabel = "\tReport date:";

    w.RespondentsTitle = "Respondents";
    w.RespondentHeadings = {"Name", "ID",      "Gender", "Age", "Highest scales", "%", "Most similar group",
                            "Sim.", "Validity"};
    w.Male = "M";
    w.Female = "F";
    w.Unspecified = EnDash;
    w.NotScored = "not scored";
    w.FlagMissing = "Missing";
    w.FlagPOF = "POF>5%";
    w.FlagRCIModerate = "RCI mod.";
    w.FlagRCILow = "RCI low";
    w.Legend = {
        "Gender: M male, F female, " + std::string(EnDash) +
            " not specified.  Highest scales: the three scales with the highest percent score (%) by "
            "the respondent's own norm (male, female, or combined when the gender is not specified).  "
            "Sim.: the similarity to the most similar occupational group, from " +
            FormatTwoDecimals(-1) + " to " + FormatSimilarity(1) + ".",
        "Validity: Missing = more than " + std::to_string(maxMissing) +
            " missing or unscorable responses; no scores are reported and the respondent is left out "
            "of the group tables.  POF>5% = the percentage of failed responses is above 5%.  RCI mod. "
            "= the response consistency index is moderate (above " +
            FormatTwoDecimals(0.30) + ", up to " + FormatTwoDecimals(0.50) + "); RCI low = it is low (" +
            FormatTwoDecimals(0.30) + " or below).  Scale scores entered by hand have no validity indices.",
        "The " + counselor +
            " should look over the answers of a flagged respondent before using the results.",
    };
    w.NobodyReported = "No respondent could be reported, so there are no group tables.";

    w.ProfileTitle = "Group Profile";
    w.ProfileIntro = "The mean and the median percent score of each scale over the " +
                     Plural(groupCount, "respondent", "respondents") +
                     " in the group tables, by each one's own norm; how many of them have the scale "
                     "among their three highest; and a bar of the mean.";
    w.ProfileHeadings = {"Scale", "Mean", "Median", "Among the three highest"};
    w.NobodyScored = "No respondent could be scored, so there is no group profile and no table of "
                     "occupational groups.";

    w.OccupationsTitle = "Occupational Groups";
    w.OccupationsIntro = "For each occupational group: how many of the " +
                         Plural(groupCount, "respondent", "respondents") +
                         " in the group tables have it as their most similar group, and their mean "
                         "similarity to it.";
    w.OccupationHeadings = {"Occupational group", "Most similar for", "Mean similarity"};

    w.LeftOutTitle = "Respondents Left Out";
    w.LeftOutHeadings = {"Name", "Reason"};
    w.Reasons = {"Nothing to score", "Could not be read", "In use at another workstation"};

    std::copy(std::begin(ScaleNames), std::end(ScaleNames), w.ScaleNames.begin());
    std::copy(std::begin(OccupationalGroupNames), std::end(OccupationalGroupNames), w.GroupNames.begin());
    return w;
}

TGroupWords FrenchWords(int maxMissing, int groupCount)
{
    TGroupWords w;
    w.Title = "Sommaire de groupe ZIA";
    w.FileLabel = "\tFichier de répondants:";
    w.ReportedLabel = "\tRépondants inclus:";
    w.LeftOutLabel = "\tRépondants exclus:";
    w.DateLabel = "\tDate du rapport:";

    w.RespondentsTitle = "Répondants";
    w.RespondentHeadings = {"Nom", "No. d'identité",           "Sexe", "Âge",     "Échelles les plus élevées",
                            "%",   "Groupe le plus semblable", "Sim.", "Validité"};
    w.Male = "M";
    w.Female = "F";
    w.Unspecified = EnDash;
    w.NotScored = "non évalué";
    w.FlagMissing = "Omis";
    w.FlagPOF = "ÉR>5%";
    w.FlagRCIModerate = "IF modéré";
    w.FlagRCILow = "IF faible";
    w.Legend = {
        "Sexe: M masculin, F féminin, " + std::string(EnDash) +
            " non précisé.  Échelles les plus élevées: les trois échelles aux scores-percentiles (%) "
            "les plus élevés selon la norme du répondant (masculine, féminine, ou combinée lorsque le "
            "sexe n'est pas précisé).  Sim.: la similarité au groupe professionnel le plus semblable, "
            "de " +
            FormatTwoDecimals(-1) + " à " + FormatSimilarity(1) + ".",
        "Validité: Omis = plus de " + std::to_string(maxMissing) +
            " énoncés omis ou ratés; aucun score n'est rapporté et le répondant est exclu des tableaux "
            "du groupe.  ÉR>5% = le pourcentage d'énoncés ratés dépasse 5%.  IF modéré = l'index de "
            "fiabilité est modéré (plus de " +
            FormatTwoDecimals(0.30) + ", jusqu'à " + FormatTwoDecimals(0.50) +
            "); IF faible = il est faible (" + FormatTwoDecimals(0.30) +
            " ou moins).  Les scores entrés à la main n'ont pas d'indices de validité.",
        "Le conseiller/la conseillère devrait revoir les réponses d'un répondant signalé avant d'utiliser "
        "ses résultats.",
    };
    w.NobodyReported = "Aucun répondant n'a pu être inclus dans le rapport: il n'y a donc pas de tableaux "
                       "du groupe.";

    w.ProfileTitle = "Profil du groupe";
    w.ProfileIntro = "La moyenne et la médiane des scores-percentiles de chaque échelle pour les " +
                     Plural(groupCount, "répondant", "répondants") +
                     " des tableaux du groupe, selon la norme de chacun; le nombre de ceux qui ont "
                     "l'échelle parmi leurs trois plus élevées; et une barre de la moyenne.";
    w.ProfileHeadings = {"Échelle", "Moyenne", "Médiane", "Parmi les trois plus élevées"};
    w.NobodyScored = "Aucun répondant n'a pu être évalué: le rapport ne contient donc ni profil du groupe "
                     "ni tableau des groupes professionnels.";

    w.OccupationsTitle = "Groupes professionnels";
    w.OccupationsIntro = "Pour chaque groupe professionnel: le nombre de répondants, sur les " +
                         Plural(groupCount, "répondant", "répondants") +
                         " des tableaux du groupe, pour qui il est le groupe le plus semblable, et leur "
                         "similarité moyenne à ce groupe.";
    w.OccupationHeadings = {"Groupe professionnel", "Le plus semblable pour", "Similarité moyenne"};

    w.LeftOutTitle = "Répondants exclus";
    w.LeftOutHeadings = {"Nom", "Raison"};
    w.Reasons = {"Rien à évaluer", "Dossier illisible", "Utilisé à un autre poste de travail"};

    std::copy(FrenchScaleNames.begin(), FrenchScaleNames.end(), w.ScaleNames.begin());
    std::copy(FrenchGroupNames.begin(), FrenchGroupNames.end(), w.GroupNames.begin());
    return w;
}

// --- fitting text into columns ----------------------------------------------------------

// Byte offsets at which the characters of UTF-8 text start, and its length.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// Measures text the way the writer will lay it, at one size and style.
class TFitter {
public:
    TFitter(TOutputWriter& out, int size, int style) : FOut(out), FSize(size), FStyle(style) {}

    double Width(const std::string& text) const { return FOut.MeasureText(text, FSize, FStyle); }
    bool Fits(const std::string& text, double width) const { return Width(text) <= width; }

    // The text word-wrapped into lines no wider than width; a word wider
    // than a line is broken between its characters.  Nothing for no text.
    std::vector<std::string> Wrap(const std::string& text, double width) const
    {
        std::vector<std::string> lines;
        if (text.empty()) return lines;
        if (Fits(text, width)) return {text};
        std::string line;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            std::string word = text.substr(start, end - start);
            start = end + 1;
            if (word.empty()) continue;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (Fits(joined, width)) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            while (!Fits(word, width)) {
                std::size_t cut = FittingPrefix(word, width, "");
                // A word joined by a hyphen or a slash breaks after the
                // last one that fits.
                const std::size_t joint = word.find_last_of("-/", cut - 1);
                if (joint != std::string::npos && joint > 0) cut = joint + 1;
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }

    // The text, or as much of it as fits with "…" after it.
    std::string Shorten(const std::string& text, double width) const
    {
        if (Fits(text, width)) return text;
        std::string head = text.substr(0, FittingPrefix(text, width, Ellipsis));
        while (!head.empty() && head.back() == ' ') head.pop_back();
        return head + Ellipsis;
    }

    // The text, or "…" and as much of its end as fits (a long path keeps its
    // file name).
    std::string ShortenFront(const std::string& text, double width) const
    {
        if (Fits(text, width)) return text;
        const std::vector<std::size_t> starts = CharacterStarts(text);
        // The fewest characters left out: a search over where the kept end starts.
        std::size_t low = 1, high = starts.size() - 1;  // the end from starts[high] on always fits
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (Fits(Ellipsis + text.substr(starts[middle]), width)) high = middle;
            else low = middle + 1;
        }
        return Ellipsis + text.substr(starts[high]);
    }

private:
    // The bytes of the longest run of text's first characters that fits with
    // suffix after it; at least one character, so wrapping always moves on.
    std::size_t FittingPrefix(const std::string& text, double width, const std::string& suffix) const
    {
        const std::vector<std::size_t> starts = CharacterStarts(text);
        std::size_t low = 1, high = starts.size() - 1;  // characters kept
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (Fits(text.substr(0, starts[middle]) + suffix, width)) low = middle;
            else high = middle - 1;
        }
        return starts[low];
    }

    TOutputWriter& FOut;
    int FSize;
    int FStyle;
};

// --- tables ------------------------------------------------------------------------------

// A column: its left edge and width in inches from the margin; a right
// column's text ends CellGap short of its right edge, a left column's
// starts at its left edge.
struct TColumn {
    double X = 0;
    double Width = 0;
    bool Right = false;
    double TextWidth() const { return Width - CellGap; }
};

// The lines of one cell, top to bottom.
using TCell = std::vector<std::string>;

// A table written line by line with a tab stop for each column: a heading
// of bold lines with a rule under it, then rows of plain lines.  The text of
// every cell is fitted to its column before it gets here.
class TTable {
public:
    TTable(TOutputWriter& out, std::vector<TColumn> columns)
        : FOut(out), FColumns(std::move(columns)), FHeading(FColumns.size())
    {}

    const std::vector<TColumn>& Columns() const { return FColumns; }
    // Tab stops after the columns' own (the profile's scale marks).
    void AddTab(int kind, double position) { FExtraTabs.emplace_back(kind, position); }
    // The heading words of each column, wrapped to the column's width.
    void SetHeading(const std::vector<std::string>& names)
    {
        const TFitter bold(FOut, TableSize, STYLE_BOLD);
        for (std::size_t c = 0; c < FColumns.size() && c < names.size(); ++c)
            FHeading[c] = bold.Wrap(names[c], FColumns[c].TextWidth());
    }
    // Text appended to the heading's last line (the profile's scale marks).
    void SetHeadingTail(std::string tail) { FHeadingTail = std::move(tail); }
    int HeadingLines() const { return LineCount(FHeading); }

    void SetTabs()
    {
        FOut.ResetParagraph();
        bool first = true;
        for (std::size_t c = 1; c < FColumns.size(); ++c) {
            const TColumn& column = FColumns[c];
            FOut.SetTab(column.Right ? TAB_RIGHT : TAB_LEFT, first,
                        column.Right ? column.X + column.TextWidth() : column.X);
            first = false;
        }
        for (const auto& [kind, position] : FExtraTabs) {
            FOut.SetTab(kind, first, position);
            first = false;
        }
    }

    void WriteHeading()
    {
        SetTabs();
        const int lines = HeadingLines();
        for (int i = 0; i < lines; ++i) {
            std::string text = Line(FHeading, i);
            if (i == lines - 1) text += FHeadingTail;
            FOut.WriteText(text, TableSize, STYLE_BOLD, true);
        }
        FOut.DrawBox(COLOR_BLACK, 0, 0, FOut.GetTextWidth(), 0.01);
        FOut.GoToEnd();
    }

    void WriteRow(const std::vector<TCell>& cells)
    {
        const int lines = LineCount(cells);
        for (int i = 0; i < lines; ++i) FOut.WriteText(Line(cells, i), TableSize, STYLE_NONE, true);
    }

    static int LineCount(const std::vector<TCell>& cells)
    {
        std::size_t lines = 0;
        for (const TCell& cell : cells) lines = std::max(lines, cell.size());
        return int(lines);
    }

private:
    // Line i of the cells, a tab before every column after the first; the
    // empty cells at its end are left off.
    static std::string Line(const std::vector<TCell>& cells, int i)
    {
        std::string text;
        std::size_t tabs = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) ++tabs;
            if (std::size_t(i) < cells[c].size() && !cells[c][i].empty()) {
                text.append(tabs, '\t');
                tabs = 0;
                text += cells[c][i];
            }
        }
        return text;
    }

    TOutputWriter& FOut;
    std::vector<TColumn> FColumns;
    std::vector<TCell> FHeading;
    std::string FHeadingTail;
    std::vector<std::pair<int, double>> FExtraTabs;
};

// Columns laid side by side over width, each the given share of it.
std::vector<TColumn> ShareColumns(double width, const std::vector<std::pair<double, bool>>& shares)
{
    std::vector<TColumn> columns;
    double x = 0;
    for (const auto& [share, right] : shares) {
        columns.push_back({x, share * width, right});
        x += share * width;
    }
    return columns;
}

// --- the report ------------------------------------------------------------------------------

enum class TGroupPart { Title, Respondents, Profile, Occupations, LeftOut, Finish };

class TGroupReport : public TGroupSummaryReportHandler {
public:
    explicit TGroupReport(bool french) : FFrench(french) {}

    void PrepareGroup(const TGroupSummary* summary, const TDefaults* settings) override
    {
        Reset();
        FSummary = summary;
        Settings = settings;
        const int language = ReportLanguage();
        CanadianConventions = language == ReportLanguageCanada || language == 4;
        FWords = {};
        FParts.clear();
        if (!summary || !settings) return;
        FWords = FFrench ? FrenchWords(settings->MaxMissingItems, summary->GroupCount())
                         : EnglishWords(CounsellorStem(false) + "or", settings->MaxMissingItems,
                                        summary->GroupCount());
        // A step the title, a step every slice of the respondent table (one
        // when there is none), a step each further section.
        FParts.push_back(TGroupPart::Title);
        const std::size_t slices =
            std::max<std::size_t>(1, (summary->Rows().size() + RowsPerStep - 1) / RowsPerStep);
        FParts.insert(FParts.end(), slices, TGroupPart::Respondents);
        FParts.push_back(TGroupPart::Profile);
        FParts.push_back(TGroupPart::Occupations);
        FParts.push_back(TGroupPart::LeftOut);
        FParts.push_back(TGroupPart::Finish);
    }

    bool Step() override
    {
        if (!FSummary || !Settings)
            throw std::logic_error("group summary report stepped before PrepareGroup bound its numbers");
        Out();  // no writer: stopped here too
        if (ProgressForm) ProgressForm->ShowBusy();
        const int lastStep = int(FParts.size()) - 1;
        if (StepIndex <= lastStep) WritePart(FParts[StepIndex]);
        ++StepIndex;
        Progress = StepIndex * 100 / int(FParts.size());
        return StepIndex > lastStep;
    }

private:
    void WritePart(TGroupPart part)
    {
        switch (part) {
        case TGroupPart::Title:
            StartReport(true);
            FRowsWritten = 0;
            WriteTitle();
            break;
        case TGroupPart::Respondents:
            WriteRespondentSlice();
            break;
        case TGroupPart::Profile:
            if (!FSummary->Rows().empty()) WriteProfile();
            break;
        case TGroupPart::Occupations:
            if (FSummary->GroupCount() > 0) WriteOccupations();
            break;
        case TGroupPart::LeftOut:
            if (!FSummary->LeftOut().empty()) WriteLeftOut();
            break;
        case TGroupPart::Finish:
            WriteCopyrightLine("1997 - 2018");
            FinishReport();
            break;
        }
    }

    // --- pieces ---------------------------------------------------------------------

    void NewPage() { WritePageHeader(FWords.Title, ""); }

    // Starts a section with its title box when it and the first lines of
    // what follows (in table lines) fit on the page, otherwise on the next.
    void BeginSection(const std::string& title, int linesAfter)
    {
        TOutputWriter& out = Out();
        // The title box (a line three points larger than the report font, in
        // its frame) and the blank line after it, in table lines.
        const int titleLines = int((ReportFontSize() + 3 + 8) / TableSize + 0.999) + 2;
        if (!out.LinesFit(linesAfter + titleLines, TableSize)) NewPage();
        TZIALayout(out).TitleBox(title);
        out.WriteBlankLine();
    }

    // A paragraph of the report font, then a blank line.
    void WriteParagraph(const std::string& text)
    {
        TOutputWriter& out = Out();
        out.ResetParagraph();
        out.WriteText(text, 0, STYLE_NONE, true);
        out.WriteBlankLine();
    }

    // A paragraph of the report font and the blank line after it, in table lines.
    int ParagraphLines(const std::string& text) const
    {
        const int lines = int(TFitter(Out(), 0, STYLE_NONE).Wrap(text, Out().GetTextWidth()).size()) + 1;
        return int(lines * std::max(1.0, ReportFontSize() / TableSize) + 0.999);
    }

    // The point size of the report font.
    double ReportFontSize() const { return OutputPointSize(Settings->OutputFont); }

    // Keeps a table row of lines on one page: when it would not fit, a new
    // page with its header and the table's heading again.
    void KeepRow(TTable& table, int lines)
    {
        if (Out().LinesFit(lines, TableSize)) return;
        NewPage();
        table.WriteHeading();
    }

    // The heading of a table, on the next page when it and the first row
    // would not fit on this one.
    void StartTable(TTable& table, int firstRowLines)
    {
        if (!Out().LinesFit(table.HeadingLines() + firstRowLines, TableSize)) NewPage();
        table.WriteHeading();
    }

    // --- the title ---------------------------------------------------------------------

    void WriteTitle()
    {
        TOutputWriter& out = Out();
        TZIALayout layout(out);
        layout.TitleBox({{FWords.Title, -5, STYLE_BOLD, true}});
        out.WriteBlankLine();
        layout.StartLabelledLines(0.025);
        // The file name is the one value the user chose: it must not run past
        // the margin, so a long one keeps its end.
        const double valueWidth = out.GetTextWidth() / 2 - 0.05 - CellGap;
        layout.LabelledLine(FWords.FileLabel,
                            TFitter(out, 0, STYLE_BOLD).ShortenFront(FSummary->FileName, valueWidth));
        layout.LabelledLine(FWords.ReportedLabel, std::to_string(FSummary->Rows().size()));
        if (!FSummary->LeftOut().empty())
            layout.LabelledLine(FWords.LeftOutLabel, std::to_string(FSummary->LeftOut().size()));
        layout.LabelledLine(FWords.DateLabel, FormatReportDate());
        out.EndBox();
        out.WriteBlankLine();
    }

    // --- the respondent table -------------------------------------------------------------

    // Name, ID, gender, age, scales, score, group, similarity, validity.
    TTable RespondentTable()
    {
        TTable table(Out(), ShareColumns(Out().GetTextWidth(), {{0.19, false},
                                                                {0.10, false},
                                                                {0.075, false},
                                                                {0.05, true},
                                                                {0.19, false},
                                                                {0.045, true},
                                                                {0.185, false},
                                                                {0.065, true},
                                                                {0.10, false}}));
        table.SetHeading({FWords.RespondentHeadings.begin(), FWords.RespondentHeadings.end()});
        return table;
    }

    // The wrapped names of the scales and groups and the flags, fitted once.
    void FitFixedTexts(const TTable& table)
    {
        const TFitter plain(Out(), TableSize, STYLE_NONE);
        const auto& columns = table.Columns();
        for (int i = 0; i < 12; ++i) {
            FScaleLines[i] = plain.Wrap(FWords.ScaleNames[i], columns[4].TextWidth());
            FGroupLines[i] = plain.Wrap(FWords.GroupNames[i], columns[6].TextWidth());
        }
        const double flagWidth = columns[8].TextWidth();
        FFlagMissing = plain.Shorten(FWords.FlagMissing, flagWidth);
        FFlagPOF = plain.Shorten(FWords.FlagPOF, flagWidth);
        FFlagRCIModerate = plain.Shorten(FWords.FlagRCIModerate, flagWidth);
        FFlagRCILow = plain.Shorten(FWords.FlagRCILow, flagWidth);
        FNotScored = plain.Wrap(FWords.NotScored, columns[4].TextWidth());
        FGenders = {plain.Shorten(FWords.Male, columns[2].TextWidth()),
                    plain.Shorten(FWords.Female, columns[2].TextWidth()),
                    plain.Shorten(FWords.Unspecified, columns[2].TextWidth())};
    }

    std::vector<TCell> RespondentCells(const TTable& table, const TGroupRow& row) const
    {
        const TFitter plain(Out(), TableSize, STYLE_NONE);
        const auto& columns = table.Columns();
        std::vector<TCell> cells(9);
        cells[0] = plain.Wrap(row.FullName, columns[0].TextWidth());
        cells[1] = plain.Wrap(row.IDNumber, columns[1].TextWidth());
        cells[2] = {row.Gender == "M" ? FGenders[0] : row.Gender == "F" ? FGenders[1] : FGenders[2]};
        if (row.Age > 0) cells[3] = {plain.Shorten(std::to_string(row.Age), columns[3].TextWidth())};
        if (row.Flags.TooManyMissing) {
            cells[4] = FNotScored;
        } else {
            // Each scale's score on the first line of its name.
            for (const std::int32_t scale : row.TopScales) {
                if (scale < 1 || scale > 12) continue;
                const TCell& name = FScaleLines[scale - 1];
                cells[5].resize(cells[4].size());
                cells[5].push_back(std::to_string(row.Percent[scale - 1]));
                cells[4].insert(cells[4].end(), name.begin(), name.end());
            }
            if (row.BestGroup >= 1 && row.BestGroup <= 12) {
                cells[6] = FGroupLines[row.BestGroup - 1];
                cells[7] = {FormatSimilarity(row.BestSimilarity())};
            }
        }
        if (row.Flags.TooManyMissing) cells[8].push_back(FFlagMissing);
        if (row.Flags.POFCaution) cells[8].push_back(FFlagPOF);
        if (row.Flags.Consistency == TRCIBand::Moderate) cells[8].push_back(FFlagRCIModerate);
        if (row.Flags.Consistency == TRCIBand::Low) cells[8].push_back(FFlagRCILow);
        return cells;
    }

    void WriteRespondentSlice()
    {
        TOutputWriter& out = Out();
        const auto& rows = FSummary->Rows();
        TTable table = RespondentTable();
        if (FRowsWritten == 0) {
            if (rows.empty()) {
                BeginSection(FWords.RespondentsTitle, 2);
                WriteParagraph(FWords.NobodyReported);
                return;
            }
            FitFixedTexts(table);
            const int first = TTable::LineCount(RespondentCells(table, rows.front()));
            BeginSection(FWords.RespondentsTitle, table.HeadingLines() + first);
            StartTable(table, first);
        } else {
            table.SetTabs();
        }
        const std::size_t end = std::min(rows.size(), FRowsWritten + RowsPerStep);
        for (std::size_t r = FRowsWritten; r < end; ++r) {
            const std::vector<TCell> cells = RespondentCells(table, rows[r]);
            const int lines = TTable::LineCount(cells);
            if (r > 0) {
                // The thin gap before the row counts as one more line.
                if (out.LinesFit(lines + 1, TableSize)) {
                    out.WriteText("", RowGapSize, STYLE_NONE, true);
                } else {
                    NewPage();
                    table.WriteHeading();
                }
            }
            table.WriteRow(cells);
        }
        FRowsWritten = end;
        if (FRowsWritten == rows.size()) WriteLegend();
    }

    void WriteLegend()
    {
        TOutputWriter& out = Out();
        out.DrawBox(COLOR_BLACK, 0, 0, out.GetTextWidth(), 0.01);
        out.GoToEnd();
        // The legend stays in one piece: on the next page, under its header,
        // when it would not fit on this one.
        const TFitter legend(out, LegendSize, STYLE_ITALIC);
        int lines = 0;
        for (const std::string& paragraph : FWords.Legend)
            lines += int(legend.Wrap(paragraph, out.GetTextWidth()).size());
        if (!out.LinesFit(lines, LegendSize)) NewPage();
        out.ResetParagraph();
        for (const std::string& paragraph : FWords.Legend)
            out.WriteText(paragraph, LegendSize, STYLE_ITALIC, true);
        out.WriteBlankLine();
    }

    // --- the group tables ----------------------------------------------------------------

    void WriteProfile()
    {
        TOutputWriter& out = Out();
        if (FSummary->GroupCount() == 0) {
            BeginSection(FWords.ProfileTitle, ParagraphLines(FWords.NobodyScored));
            WriteParagraph(FWords.NobodyScored);
            return;
        }
        // Scale, mean, median and the count at their columns; the bars from
        // the origin to the right margin with a mark every tenth, as the
        // respondent's own profile graph has them.
        const double width = out.GetTextWidth();
        const TFitter plain(out, TableSize, STYLE_NONE);
        double nameWidth = 0;
        for (const std::string& name : FWords.ScaleNames) nameWidth = std::max(nameWidth, plain.Width(name));
        nameWidth = std::clamp(nameWidth + CellGap, 0.9, 0.3 * width);
        std::vector<TColumn> columns = {{0, nameWidth, false},
                                        {nameWidth, 0.09 * width, true},
                                        {nameWidth + 0.09 * width, 0.09 * width, true},
                                        {nameWidth + 0.18 * width, 0.12 * width, true}};
        const double origin = nameWidth + 0.30 * width + 0.1;
        const double length = width - origin - 0.01;
        columns.push_back({origin, length, false});
        TTable table(out, columns);
        for (int k = 1; k <= 10; ++k) table.AddTab(TAB_RIGHT, origin + k * length / 10);
        table.SetHeading({FWords.ProfileHeadings.begin(), FWords.ProfileHeadings.end()});
        table.SetHeadingTail("\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100");

        std::array<TCell, 12> names;
        int rowLines = 0;
        for (int s = 0; s < 12; ++s) {
            names[s] = plain.Wrap(FWords.ScaleNames[s], columns[0].TextWidth());
            rowLines += int(names[s].size());
        }
        // The whole table on one page when it fits there.
        BeginSection(FWords.ProfileTitle,
                     ParagraphLines(FWords.ProfileIntro) + table.HeadingLines() + rowLines);
        WriteParagraph(FWords.ProfileIntro);
        StartTable(table, int(names[0].size()));
        const double line = TableSize / 72.0;  // one table line, in inches
        for (int s = 0; s < 12; ++s) {
            const TGroupScale& scale = FSummary->Scales()[s];
            const std::vector<TCell> cells = {names[s],
                                              {FormatOneDecimal(scale.Mean)},
                                              {FormatOneDecimal(scale.Median)},
                                              {std::to_string(scale.TopThreeCount)}};
            KeepRow(table, TTable::LineCount(cells));
            out.SavePosition();
            table.WriteRow(cells);
            out.RestorePosition();
            double bar = length / 100 * std::clamp(scale.Mean, 0.0, 100.0);
            if (bar <= 0) bar = 0.02;  // a mean of 0 still shows a sliver
            out.DrawBox(COLOR_BLACK, origin, 0.2 * line, bar, 0.8 * line);
            out.GoToEnd();
        }
        out.DrawBox(COLOR_BLACK, 0, 0, width, 0.01);
        out.GoToEnd();
        out.WriteBlankLine();
    }

    void WriteOccupations()
    {
        TOutputWriter& out = Out();
        const double width = out.GetTextWidth();
        TTable table(out, ShareColumns(width, {{0.56, false}, {0.22, true}, {0.22, true}}));
        table.SetHeading({FWords.OccupationHeadings.begin(), FWords.OccupationHeadings.end()});
        const TFitter plain(out, TableSize, STYLE_NONE);
        std::array<TCell, 12> names;
        int rowLines = 0;
        for (int g = 0; g < 12; ++g) {
            names[g] = plain.Wrap(FWords.GroupNames[g], table.Columns()[0].TextWidth());
            rowLines += int(names[g].size());
        }
        BeginSection(FWords.OccupationsTitle,
                     ParagraphLines(FWords.OccupationsIntro) + table.HeadingLines() + rowLines);
        WriteParagraph(FWords.OccupationsIntro);
        StartTable(table, int(names[0].size()));
        for (int g = 0; g < 12; ++g) {
            const TGroupOccupation& group = FSummary->Occupations()[g];
            const std::vector<TCell> cells = {
                names[g], {std::to_string(group.BestCount)}, {FormatSimilarity(group.MeanSimilarity)}};
            KeepRow(table, TTable::LineCount(cells));
            table.WriteRow(cells);
        }
        out.DrawBox(COLOR_BLACK, 0, 0, width, 0.01);
        out.GoToEnd();
        out.WriteBlankLine();
    }

    void WriteLeftOut()
    {
        TOutputWriter& out = Out();
        const double width = out.GetTextWidth();
        TTable table(out, ShareColumns(width, {{0.5, false}, {0.5, false}}));
        table.SetHeading({FWords.LeftOutHeadings.begin(), FWords.LeftOutHeadings.end()});
        const TFitter plain(out, TableSize, STYLE_NONE);
        const auto cellsOf = [&](const TLeftOut& leftOut) {
            const int reason = std::clamp(int(leftOut.Reason), 0, 2);
            return std::vector<TCell>{plain.Wrap(leftOut.Name, table.Columns()[0].TextWidth()),
                                      plain.Wrap(FWords.Reasons[reason], table.Columns()[1].TextWidth())};
        };
        const auto& leftOut = FSummary->LeftOut();
        const int first = TTable::LineCount(cellsOf(leftOut.front()));
        BeginSection(FWords.LeftOutTitle, table.HeadingLines() + first);
        StartTable(table, first);
        for (const TLeftOut& one : leftOut) {
            const std::vector<TCell> cells = cellsOf(one);
            KeepRow(table, TTable::LineCount(cells));
            table.WriteRow(cells);
        }
        out.DrawBox(COLOR_BLACK, 0, 0, width, 0.01);
        out.GoToEnd();
        out.WriteBlankLine();
    }

    bool FFrench;
    TGroupWords FWords;
    std::vector<TGroupPart> FParts;
    std::size_t FRowsWritten = 0;
    // Fitted once for the respondent table.
    std::array<TCell, 12> FScaleLines, FGroupLines;
    TCell FNotScored;
    std::string FFlagMissing, FFlagPOF, FFlagRCIModerate, FFlagRCILow;
    std::array<std::string, 3> FGenders;
};

}  // namespace

std::unique_ptr<TGroupSummaryReportHandler> CreateGroupSummaryHandler(int reportLanguage)
{
    return std::make_unique<TGroupReport>(reportLanguage == ReportLanguageFrench);
}

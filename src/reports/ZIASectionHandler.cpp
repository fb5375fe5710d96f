/*
 * Writes each shared section by asking the language class for its SectionTexts and handing those
 * words, with the bound record or scorer, to a TZIALayout built on the current output.
 * SectionTexts is called afresh in every writer, so the texts match the record and scores bound at
 * that moment. The record, scorer and settings are dereferenced directly, so they must be bound
 * before any section is written.
 */
#include "reports/ZIASectionHandler.h"

#include "app/Defaults.h"
#include "data/RespData.h"
#include "scoring/ZIAScoreResp.h"

void TZIASectionHandler::WriteTitleBox(const std::string& text) { Layout().TitleBox(text); }

void TZIASectionHandler::WriteRespondentBlock()
{
    const TSectionTexts texts = SectionTexts();
    Layout().RespondentBlock(texts.RespondentLabels, *RespData, texts.GenderWord, FormatReportDate());
}

void TZIASectionHandler::WriteReportIntroduction() { Layout().Introduction(SectionTexts().Introduction); }

void TZIASectionHandler::WriteProfilePage()
{
    const TSectionTexts texts = SectionTexts();
    Layout().ProfilePage(texts.ProfilePage, texts.ProfileGraph, *Scorer,
                         OutputPointSize(Settings->OutputFont));
}

void TZIASectionHandler::WriteProfileGraph()
{
    Layout().ProfileGraph(SectionTexts().ProfileGraph, *Scorer, OutputPointSize(Settings->OutputFont));
}

void TZIASectionHandler::WriteUnderstandingSection()
{
    const TSectionTexts texts = SectionTexts();
    Layout().UnderstandingSection(texts.Understanding);
    // The extra blank line is a per-language choice carried in the texts.
    if (texts.BlankLineAfterUnderstanding) Out().WriteBlankLine();
}

void TZIASectionHandler::WriteScaleDescriptions()
{
    const TScaleTableTexts table = SectionTexts().ScaleTable;
    TOutputWriter& out = Out();
    // One layout object serves the several calls here; SpacedClosingRule adds the blank line
    // before the closing rule and the second EndBox after it.
    TZIALayout layout(out);
    layout.TitleBox(table.Title);
    out.WriteBlankLine();
    layout.ScaleTable(table.Column, table.Heading, table.Names, table.Descriptions);
    if (table.SpacedClosingRule) out.WriteBlankLine();
    layout.FullRule();
    if (table.SpacedClosingRule) out.EndBox();
    out.WriteBlankLine();
}

void TZIASectionHandler::WriteReportSummary() { Layout().Summary(SectionTexts().Summary); }

void TZIASectionHandler::WriteValidityIndices()
{
    Layout().ValidityBox(SectionTexts().Validity, Scorer->NOF(), Scorer->POF(), Scorer->RCI());
}

void TZIASectionHandler::WriteResponsesSection()
{
    const TSectionTexts texts = SectionTexts();
    Layout().ResponsesTable(texts.ResponsesTitle, texts.ResponsesHeading, *RespData);
}

#pragma once
// A writer that records every writing operation a report makes, so tests can
// read back the texts with their sizes and styles, and the layout calls with
// their arguments.
#include <string>
#include <vector>

#include "output/OutputWriter.h"

struct TWriteCall {
    std::string Op;
    std::string Text;          // WriteText
    int Size = 0;              // WriteText
    int Style = 0;             // WriteText
    bool NewLine = false;      // WriteText
    std::vector<double> Args;  // the numeric arguments of the other operations, in order
};

class TRecordingWriter : public TOutputWriter {
public:
    std::vector<TWriteCall> Calls;
    double TextWidth = 6.5;
    int Position = 0;

    void PrepareDocument(TOutputHandler*) override { Add("PrepareDocument"); }
    void WriteText(const std::string& Text, int Size, int Style, bool NewLine) override
    {
        TWriteCall call;
        call.Op = "WriteText";
        call.Text = Text;
        call.Size = Size;
        call.Style = Style;
        call.NewLine = NewLine;
        Calls.push_back(call);
    }
    void WriteBlankLine() override { Add("WriteBlankLine"); }
    void SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent,
                      double RightIndent, int Shading) override
    {
        Add("SetParagraph", {double(Align), double(Borders), FirstIndent, LeftIndent, RightIndent,
                             double(Shading)});
    }
    void ResetParagraph() override { Add("ResetParagraph"); }
    void BeginBox() override { Add("BeginBox"); }
    void EndBox() override { Add("EndBox"); }
    void SetTab(int Kind, bool ClearFirst, double Pos) override
    {
        Add("SetTab", {double(Kind), ClearFirst ? 1.0 : 0.0, Pos});
    }
    void DrawBox(TColor Color, double X, double Y, double Width, double Height) override
    {
        Add("DrawBox", {double(Color), X, Y, Width, Height});
    }
    double GetTextWidth() override { return TextWidth; }
    void PageBreak() override { Add("PageBreak"); }
    void DuplexPageBreak() override { Add("DuplexPageBreak"); }
    void GoToEnd() override { Add("GoToEnd"); }
    void GoToStart() override { Add("GoToStart"); }
    void SavePosition() override { Add("SavePosition"); }
    void RestorePosition() override { Add("RestorePosition"); }
    int GetPosition() override { return Position; }
    void ShowPosition(int) override { Add("ShowPosition"); }
    void SuspendPaint() override { Add("SuspendPaint"); }
    void ResumePaint() override { Add("ResumePaint"); }
    void RefreshView() override { Add("RefreshView"); }
    void Repaginate() override { Add("Repaginate"); }
    void SetFont(const TOutputFont&) override { Add("SetFont"); }

    // Every text written, in order, with "\n" where a line ended.
    std::string Transcript() const
    {
        std::string text;
        for (const TWriteCall& call : Calls) {
            if (call.Op == "WriteText") {
                text += call.Text;
                if (call.NewLine) text += "\n";
            } else if (call.Op == "WriteBlankLine") {
                text += "\n";
            }
        }
        return text;
    }

    int Count(const std::string& op) const
    {
        int n = 0;
        for (const TWriteCall& call : Calls) n += call.Op == op;
        return n;
    }

    // Index of the first WriteText call of exactly this text at or after
    // from; -1 when there is none.
    int FindText(const std::string& text, int from = 0) const
    {
        for (int i = from; i < int(Calls.size()); ++i)
            if (Calls[i].Op == "WriteText" && Calls[i].Text == text) return i;
        return -1;
    }

    void Clear() { Calls.clear(); }

private:
    void Add(const char* op, std::vector<double> args = {})
    {
        TWriteCall call;
        call.Op = op;
        call.Args = std::move(args);
        Calls.push_back(std::move(call));
    }
};

#pragma once
// A TOutputWriter that records every call, so tests can check the texts,
// sizes, styles, tabs, rules and page breaks a report writes.
#include <string>
#include <vector>

#include "output/OutputWriter.h"

struct TRecordedCall {
    std::string Op;    // "WriteText", "SetTab", "DrawBox", "PageBreak", ...
    std::string Text;  // WriteText
    int Size = 0;      // WriteText
    int Style = 0;     // WriteText
    bool NewLine = false;
    int Kind = 0;                       // SetTab kind, SetParagraph alignment
    bool Clear = false;                 // SetTab ClearFirst
    double A = 0, B = 0, C = 0, D = 0;  // SetTab position; DrawBox X Y W H; SetParagraph indents
    int Borders = 0;
    std::vector<double> Args;  // the numeric arguments of every operation but WriteText, in order
};

class TRecordingWriter : public TOutputWriter {
public:
    std::vector<TRecordedCall> Calls;
    double TextWidth = 7.0;      // Letter paper with 0.75-inch margins
    int Position = 0;            // what GetPosition answers
    bool AdvanceOnText = false;  // GetPosition grows with the text, as on screen

    void PrepareDocument(TOutputHandler*) override { Add("PrepareDocument"); }
    void WriteText(const std::string& text, int size, int style, bool newLine) override
    {
        TRecordedCall call;
        call.Op = "WriteText";
        call.Text = text;
        call.Size = size;
        call.Style = style;
        call.NewLine = newLine;
        Calls.push_back(call);
        if (AdvanceOnText) Position += static_cast<int>(text.size()) + (newLine ? 1 : 0);
    }
    void WriteBlankLine() override { Add("WriteBlankLine"); }
    void SetParagraph(int align, int borders, double first, double left, double right, int shading) override
    {
        TRecordedCall call;
        call.Op = "SetParagraph";
        call.Kind = align;
        call.Borders = borders;
        call.A = first;
        call.B = left;
        call.C = right;
        call.Args = {double(align), double(borders), first, left, right, double(shading)};
        Calls.push_back(call);
    }
    void ResetParagraph() override { Add("ResetParagraph"); }
    void BeginBox() override { Add("BeginBox"); }
    void EndBox() override { Add("EndBox"); }
    void SetTab(int kind, bool clear, double position) override
    {
        TRecordedCall call;
        call.Op = "SetTab";
        call.Kind = kind;
        call.Clear = clear;
        call.A = position;
        call.Args = {double(kind), clear ? 1.0 : 0.0, position};
        Calls.push_back(call);
    }
    void DrawBox(TColor color, double x, double y, double w, double h) override
    {
        TRecordedCall call;
        call.Op = "DrawBox";
        call.A = x;
        call.B = y;
        call.C = w;
        call.D = h;
        call.Args = {double(color), x, y, w, h};
        Calls.push_back(call);
    }
    double GetTextWidth() override { return TextWidth; }
    void PageBreak() override { Add("PageBreak"); }
    void DuplexPageBreak() override { Add("DuplexPageBreak"); }
    void GoToEnd() override { Add("GoToEnd"); }
    void GoToStart() override { Add("GoToStart"); }
    void SavePosition() override { Add("SavePosition"); }
    void RestorePosition() override { Add("RestorePosition"); }
    int GetPosition() override { return Position; }
    void ShowPosition(int) override {}
    void SuspendPaint() override { Add("SuspendPaint"); }
    void ResumePaint() override { Add("ResumePaint"); }
    void RefreshView() override { Add("RefreshView"); }
    void Repaginate() override { Add("Repaginate"); }
    void SetFont(const TOutputFont&) override { Add("SetFont"); }

    // --- reading what was written ---------------------------------------------
    // Every text written, lines ended with "\n" and blank lines as "\n".
    std::string AllText() const
    {
        std::string text;
        for (const auto& call : Calls) {
            if (call.Op == "WriteText") {
                text += call.Text;
                if (call.NewLine) text += "\n";
            } else if (call.Op == "WriteBlankLine") {
                text += "\n";
            }
        }
        return text;
    }
    // The written lines (texts joined up to each end of line).
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string current;
        for (const auto& call : Calls) {
            if (call.Op == "WriteText") {
                current += call.Text;
                if (call.NewLine) {
                    lines.push_back(current);
                    current.clear();
                }
            } else if (call.Op == "WriteBlankLine") {
                lines.push_back(current);
                current.clear();
            }
        }
        if (!current.empty()) lines.push_back(current);
        return lines;
    }
    // The WriteText call with exactly this text; null when none.
    const TRecordedCall* FindText(const std::string& text) const
    {
        for (const auto& call : Calls)
            if (call.Op == "WriteText" && call.Text == text) return &call;
        return nullptr;
    }
    // Index of the first WriteText call of exactly this text at or after
    // from; -1 when there is none.
    int IndexOfText(const std::string& text, int from = 0) const
    {
        for (int i = from; i < int(Calls.size()); ++i)
            if (Calls[std::size_t(i)].Op == "WriteText" && Calls[std::size_t(i)].Text == text) return i;
        return -1;
    }
    int Count(const std::string& op) const
    {
        int n = 0;
        for (const auto& call : Calls) n += call.Op == op;
        return n;
    }
    std::vector<TRecordedCall> Only(const std::string& op) const
    {
        std::vector<TRecordedCall> calls;
        for (const auto& call : Calls)
            if (call.Op == op) calls.push_back(call);
        return calls;
    }
    void Clear() { Calls.clear(); }

private:
    void Add(const char* op)
    {
        TRecordedCall call;
        call.Op = op;
        Calls.push_back(call);
    }
};

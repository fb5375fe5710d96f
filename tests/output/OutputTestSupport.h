#pragma once
// Runs a report body through TDirectOutput into a PDF file, the way the report
// framework does: destination, prepare, file name, print job.
#include <functional>
#include <string>

#include "app/Defaults.h"
#include "output/DirectOutput.h"

// A report of one step whose body the test gives.
class TScriptHandler : public TOutputHandler {
public:
    std::function<void(TOutputWriter&)> Body;
    TOutputWriter* Writer = nullptr;
    int ProgressShown = 0;
    void ShowProgress() override { ++ProgressShown; }
    bool Step() override
    {
        if (Body) Body(*Writer);
        return true;
    }
};

// The settings as the program starts with them: margins 0.75 inch left and
// right, 0.5 inch top and bottom, 11-point Times New Roman.
inline TDefaults ProgramSettings()
{
    TDefaults s;
    s.LeftMargin = s.RightMargin = 0.75f;
    s.TopMargin = s.BottomMargin = 0.5f;
    return s;
}

inline void WritePdf(const TDefaults& settings, const std::string& path,
                     const std::function<void(TOutputWriter&)>& body)
{
    TDirectOutput out(settings);
    TScriptHandler handler;
    handler.Body = body;
    handler.Writer = &out;
    out.SetDestination(TDestination::PDF);
    out.PrepareDocument(&handler);
    out.SetPDFFileName(path);
    out.RunPrintJob();
}

#include <gtest/gtest.h>

#include "OutputTestSupport.h"
#include "PdfTools.h"

TEST(Smoke, Writes) {
    const std::string dir = MakeTempFolder();
    WritePdf(ProgramSettings(), dir + "a.pdf", [](TOutputWriter& w) {
        w.WriteText("Hello world, this is Zoé’s first report — 5 €.", 0, 0, true);
        w.BeginBox();
        w.WriteText("ZIA Basic Report", 14, STYLE_BOLD, true);
        w.EndBox();
        w.SetTab(TAB_RIGHT, true, 3);
        w.WriteText("Scale\t23", 0, 0, true);
        w.DrawBox(0x808080, 0, 0.1, 5, 0.2);
        w.GoToEnd();
        w.WriteBlankLine();
        w.DrawBox(0, 0, 0.1, 7, 0.01);
    });
    printf("%s\n", dir.c_str());
}

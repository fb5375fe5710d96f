#pragma once
// Tests that need an outside program (python3, poppler, qpdf, LibreOffice,
// Xvfb, CUPS, ...) skip when it is missing on a developer's machine.  Under
// CI (the variable CI set, and not to "false" or "0") a missing program fails
// the test instead: a run there must never pass by leaving out what it was
// meant to check.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

inline bool UnderCI()
{
    const char* ci = std::getenv("CI");
    if (!ci || !*ci) return false;
    const std::string value = ci;
    return value != "0" && value != "false" && value != "FALSE" && value != "False";
}

// Ends the test: skipped, or failed under CI.  For a test body or SetUp.
#define ZIA_MISSING_TOOL(message)                                                                            \
    do {                                                                                                     \
        if (UnderCI()) GTEST_FAIL() << message << " (CI is set: a missing tool fails the test)";             \
        else GTEST_SKIP() << message;                                                                        \
    } while (0)

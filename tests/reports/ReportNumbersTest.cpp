// The numbers with decimals that reports print: the Data report's lists
// always with a point (they are copied into other programs), the other
// reports with the user's separator, and never "-0.00".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/FormatSettings.h"
#include "support/ScratchDir.h"
#include "support/ToolCheck.h"
#include "platform/Locale.h"
#include "report_run/ReportChoice.h"
#include "reports/ReportTestSupport.h"
#include "reports/DataReportHandler.h"
#include "reports/ZIALayout.h"

namespace {

// The user's decimal separator for one test.
class TSeparatorScope {
public:
    explicit TSeparatorScope(char separator) : FSaved(FormatSettings())
    {
        TFormatSettings settings = FSaved;
        settings.DecimalSeparator = separator;
        SetFormatSettings(settings);
    }
    ~TSeparatorScope() { SetFormatSettings(FSaved); }

private:
    TFormatSettings FSaved;
};

std::string LineStarting(const std::vector<std::string>& lines, const std::string& label)
{
    for (const std::string& line : lines)
        if (line.rfind(label, 0) == 0) return line;
    return "";
}

std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(delimiter, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// Scale scores whose similarity to some group lies just below zero, so that
// it rounds to zero: found by trying scale scores in a fixed order.
bool FindNearZeroSimilarity(TReportFixture& f)
{
    std::mt19937 random(20250611);
    std::uniform_int_distribution<int> score(0, 24);
    f.Record.SetResponsesText("");
    for (int tries = 0; tries < 20000; ++tries) {
        for (auto& s : f.Record.ScaleScores) s = score(random);
        f.Score();
        for (double v : f.Scorer.Similarity())
            if (v < 0 && v > -0.005) return true;
    }
    return false;
}

// fr_CA.UTF-8, the French edition's natural locale: the folder to give as
// LOCPATH ("" when the system has the locale), built into scratch with
// localedef when it has not; nothing when it cannot be had.
std::optional<std::string> FrenchCanadianLocale(const TScratchDir& scratch)
{
    if (locale_t installed = ::newlocale(LC_NUMERIC_MASK, "fr_CA.UTF-8", nullptr)) {
        ::freelocale(installed);
        return std::string();
    }
    const std::string built = scratch / "fr_CA.UTF-8";
    // localedef reports warnings by its exit status; what counts is the result.
    const int status = std::system(("localedef -i fr_CA -f UTF-8 '" + built + "' >/dev/null 2>&1").c_str());
    (void)status;
    if (!std::filesystem::exists(built + "/LC_NUMERIC")) return std::nullopt;
    return scratch.Folder();
}

// Sets an environment variable for one test; an absent value unsets it.
class TEnvScope {
public:
    TEnvScope(const char* name, const std::optional<std::string>& value) : FName(name)
    {
        if (const char* old = std::getenv(name)) FOld = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~TEnvScope()
    {
        if (FOld) ::setenv(FName, FOld->c_str(), 1);
        else ::unsetenv(FName);
    }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

}  // namespace

TEST(ReportNumbers, TwoDecimalsAndNoNegativeZero)
{
    const struct {
        double value;
        char separator;
        const char* text;
        const char* similarity;  // as the similarity tables print it
    } cases[] = {
        {0.47, '.', "0.47", "+0.47"},    {-0.12, '.', "-0.12", "-0.12"},
        {1.0, '.', "1.00", "+1.00"},     {0.0, '.', "0.00", "0.00"},
        {-0.0, '.', "0.00", "0.00"},     {-0.004, '.', "0.00", "0.00"},
        {-0.0049, ',', "0,00", "0,00"},  {-1e-12, '.', "0.00", "0.00"},
        {0.004, '.', "0.00", "+0.00"},  // above zero: the sign stays
        {-0.006, ',', "-0,01", "-0,01"}, {-0.47, ',', "-0,47", "-0,47"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TSeparatorScope separator(c.separator);
        EXPECT_EQ(FormatTwoDecimals(c.value), c.text);
        EXPECT_EQ(FormatSimilarity(c.value), c.similarity);
    }
}

TEST(ReportNumbers, DataReportListsTakeThePointWhateverTheSeparator)
{
    for (const char separator : {',', '.'}) {
        SCOPED_TRACE(separator);
        TSeparatorScope scope(separator);
        TReportFixture f("F");
        TDataReportHandler report;
        f.Run(report);
        const std::vector<std::string> lines = f.Writer.Lines();
        const std::string occ = LineStarting(lines, "OCC = ");
        ASSERT_FALSE(occ.empty());
        const std::vector<std::string> values = Split(occ.substr(6), ',');
        ASSERT_EQ(values.size(), 12u) << occ;
        for (std::size_t g = 0; g < values.size(); ++g) {
            EXPECT_TRUE(std::regex_match(values[g], std::regex("-?[0-9]\\.[0-9]{2}"))) << values[g];
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.2f", f.Scorer.Similarity()[g]);
            const std::string expected = std::string(printed) == "-0.00" ? "0.00" : printed;
            EXPECT_EQ(values[g], expected);
        }
        const std::string rci = LineStarting(lines, "RCI = ");
        EXPECT_TRUE(std::regex_match(rci, std::regex("RCI = -?[0-9]\\.[0-9]{2}"))) << rci;

        // The other reports keep the user's separator in their tables and sentences.
        TReportFixture basic("F");
        auto handler = CreateReportHandler(ReportTypeBasic, ReportLanguageUS);
        basic.Run(*handler);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.2f", basic.Scorer.RCI());
        std::string withSeparator = shown;
        for (char& ch : withSeparator)
            if (ch == '.') ch = separator;
        EXPECT_TRUE(basic.Contains("\t" + withSeparator + "\n")) << withSeparator;
    }
}

TEST(ReportNumbers, NoReportPrintsMinusZero)
{
    TReportFixture probe("M");
    ASSERT_TRUE(FindNearZeroSimilarity(probe)) << "no scale scores with a similarity just below zero";
    const struct {
        const char* what;
        int type;
        int language;
    } reports[] = {
        {"data", ReportTypeData, ReportLanguageUS},
        {"extended, U.S.A.", ReportTypeExtended, ReportLanguageUS},
        {"extended, Canada", ReportTypeExtended, ReportLanguageCanada},
        {"extended, French", ReportTypeExtended, ReportLanguageFrench},
    };
    for (const char separator : {'.', ','})
        for (const auto& r : reports) {
            SCOPED_TRACE(testing::Message() << r.what << ", separator " << separator);
            TSeparatorScope scope(separator);
            TReportFixture f("M", r.language);
            f.Record.SetResponsesText("");
            f.Record.ScaleScores = probe.Record.ScaleScores;
            f.Score();
            auto handler = CreateReportHandler(r.type, r.language);
            f.Run(*handler);
            const std::string text = f.Writer.AllText();
            // The value is there, printed as zero ...
            EXPECT_TRUE(text.find(std::string("0") + (r.type == ReportTypeData ? '.' : separator) + "00") !=
                        std::string::npos);
            // ... and never with a minus.
            EXPECT_EQ(text.find("-0.00"), std::string::npos);
            EXPECT_EQ(text.find("-0,00"), std::string::npos);
        }
}

TEST(ReportNumbers, DataReportUnderTheFrenchCanadianLocale)
{
    TScratchDir scratch("zia-locale");
    const std::optional<std::string> path = FrenchCanadianLocale(scratch);
    if (!path) ZIA_MISSING_TOOL("no fr_CA.UTF-8 locale, and localedef could not build one (package locales)");
    TUserLocale user;
    {
        const TEnvScope locpath("LOCPATH", path->empty() ? std::nullopt : path);
        const TEnvScope all("LC_ALL", std::string("fr_CA.UTF-8"));
        user = ReadUserLocale();
        std::setlocale(LC_ALL, "C");
    }
    ASSERT_EQ(user.DecimalSeparator, ',');
    TSeparatorScope scope(user.DecimalSeparator);

    TReportFixture f("M", ReportLanguageFrench);
    TDataReportHandler data;
    f.Run(data);
    const std::vector<std::string> lines = f.Writer.Lines();
    const std::string occ = LineStarting(lines, "OCC = ");
    EXPECT_TRUE(std::regex_match(occ, std::regex("OCC = (-?[0-9]\\.[0-9]{2},){11}-?[0-9]\\.[0-9]{2}")))
        << occ;
    EXPECT_EQ(Split(occ.substr(6), ',').size(), 12u);
    EXPECT_TRUE(std::regex_match(LineStarting(lines, "RCI = "), std::regex("RCI = -?[0-9]\\.[0-9]{2}")));

    // The French Basic report's validity box keeps the user's comma.
    TReportFixture basic("M", ReportLanguageFrench);
    auto report = CreateReportHandler(ReportTypeBasic, ReportLanguageFrench);
    basic.Run(*report);
    EXPECT_TRUE(std::regex_search(basic.Writer.AllText(), std::regex("\t-?[0-9],[0-9]{2}\n")));
}

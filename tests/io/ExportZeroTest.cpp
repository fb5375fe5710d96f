// A score that rounds to zero is exported as zero, without a sign, in every
// format and with either decimal separator.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "IoTestUtil.h"
#include "io/Export.h"
#include "scoring/ZIAScoreResp.h"

namespace {

// Scale scores whose similarity to some group lies just below zero, found by
// trying scale scores in a fixed order.
bool FindNearZeroSimilarity(TRespData& record)
{
    std::mt19937 random(20250611);
    std::uniform_int_distribution<int> score(0, 24);
    record.SetResponsesText("");
    for (int tries = 0; tries < 20000; ++tries) {
        for (auto& s : record.ScaleScores) s = score(random);
        TZIAScoreResp scorer;
        scorer.SetRespData(&record);
        scorer.Score();
        for (double v : scorer.Similarity())
            if (v < 0 && v > -0.005) return true;
    }
    return false;
}

std::unique_ptr<TExport> MakeExporter(std::int16_t type, char separator)
{
    if (type == ftCommaDelim) return std::make_unique<TExportCommaDelim>(separator);
    if (type == ftTabDelim) return std::make_unique<TExportTabDelim>(separator);
    return std::make_unique<TExportFixedAscii>(separator);
}

}  // namespace

TEST(ExportNumbers, AScoreThatRoundsToZeroHasNoSign)
{
    TRespData record;
    record.SetLastName("Zero");
    record.SetGender("M");
    ASSERT_TRUE(FindNearZeroSimilarity(record));
    TScratchFolder folder;
    for (const std::int16_t type : {ftFixedAscii, ftCommaDelim, ftTabDelim})
        for (const char separator : {'.', ','}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", separator " << separator);
            const std::string name = folder.File("out.dat");
            auto exporter = MakeExporter(type, separator);
            exporter->Open(name);
            TRespData copy = record;
            exporter->WriteRecord(copy);
            exporter->Close();
            const std::string bytes = ReadBytes(name);
            const std::string zero = std::string("0") + separator + "00";
            EXPECT_NE(bytes.find(zero), std::string::npos);
            EXPECT_EQ(bytes.find("-" + zero), std::string::npos);
        }
}

#include "support/ScratchDir.h"

#include "app/Defaults.h"
#include "app/ZiaError.h"
#include "data/ZIAStore.h"
#include "io/SampleFile.h"
#include "reports/ReportHandler.h"
#include "scoring/ZIAScoreResp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<TRespData> ReadAll(const std::string& file)
{
    TZIAStore store;
    store.Open(file);
    std::vector<TRespData> all;
    std::int32_t ref = 0;
    for (std::string key = store.FirstKey(ref); !key.empty(); key = store.NextKey(ref)) {
        TRespData record;
        store.Read(record, ref);
        all.push_back(record);
    }
    store.Close();
    return all;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int Count(const TResponses& responses, char c)
{
    return static_cast<int>(std::count(responses.begin(), responses.end(), c));
}

bool AllZero(const TScaleScores& scores)
{
    return std::all_of(scores.begin(), scores.end(), [](std::int32_t s) { return s == 0; });
}

}  // namespace

// The built-in sample holds the respondents a new user needs to see every
// kind of report: women, men, no gender, scale scores only, too many missing
// responses, not yet tested, accented and very long names.
TEST(SampleFile, MakesTheSampleRespondentsThroughTheStore)
{
    TScratchDir dir("zia-sample");
    const std::string made = MakeSampleFile(dir.Folder());
    EXPECT_EQ(made, dir / "SAMPLE.DAT");
    EXPECT_EQ(Entries(dir.Folder()), (std::vector<std::string>{"SAMPLE.DAT", "SAMPLE.IX"}));

    const std::vector<TRespData> all = ReadAll(made);
    ASSERT_EQ(all.size(), 12u);

    TDefaults settings;
    settings.SetMaxMissingItems(7);
    int women = 0, men = 0, noGender = 0, scalesOnly = 0, tooManyMissing = 0, untested = 0, accented = 0,
        longName = 0, scorable = 0;
    for (const TRespData& r : all) {
        women += r.Gender() == "F";
        men += r.Gender() == "M";
        noGender += r.Gender().empty() || r.Gender() == " ";
        const int answered = Count(r.Responses, 'A') + Count(r.Responses, 'B');
        if (answered == 0 && !AllZero(r.ScaleScores)) ++scalesOnly;
        if (answered == 0 && AllZero(r.ScaleScores)) ++untested;
        if (answered == ZIA_ITEMS) ++scorable;
        TRespData copy = r;
        TZIAScoreResp scorer;
        scorer.SetRespData(&copy);
        scorer.Score();
        if (answered > 0 && answered < ZIA_ITEMS && TooManyMissingResponses(copy, scorer, settings))
            ++tooManyMissing;
        // Accented letters arrive as UTF-8 (stored as Windows-1252, read back the same).
        if ((r.LastName() + r.FirstName() + r.MiddleName()).find("\xC3") != std::string::npos) ++accented;
        if (r.LastName().size() >= 20 && r.FirstName().size() >= 20) ++longName;
        EXPECT_FALSE(r.IDNumber().empty());
    }
    EXPECT_GE(women, 3);
    EXPECT_GE(men, 3);
    EXPECT_EQ(noGender, 1);
    EXPECT_EQ(scalesOnly, 1);
    EXPECT_EQ(tooManyMissing, 1);
    EXPECT_EQ(untested, 1);
    EXPECT_GE(scorable, 8);
    EXPECT_GE(accented, 3);
    EXPECT_EQ(longName, 1);

    const auto named = [&all](const std::string& last) {
        return std::count_if(all.begin(), all.end(),
                             [&](const TRespData& r) { return r.LastName() == last; });
    };
    EXPECT_EQ(named("Côté"), 1);
    EXPECT_EQ(named("Ramírez"), 1);
    EXPECT_EQ(named("Wolfeschlegel-Steinhausen"), 1);
}

// An existing SAMPLE.DAT is the user's: it is opened as it is, whatever the
// case of its name, and never made again over it.
TEST(SampleFile, NeverReplacesAnExistingSample)
{
    for (const std::string name : {"SAMPLE.DAT", "sample.dat"}) {
        TScratchDir dir("zia-sample");
        {
            std::ofstream(dir / name) << "mine";
        }
        EXPECT_EQ(MakeSampleFile(dir.Folder()), dir / name) << name;
        std::ifstream in(dir / name);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "mine") << name;
        EXPECT_EQ(Entries(dir.Folder()), std::vector<std::string>{name});
    }
    // Made once, asked again: the same file, with what the user changed in it.
    TScratchDir dir("zia-sample");
    const std::string made = MakeSampleFile(dir.Path());
    {
        TZIAStore store;
        store.Open(made);
        std::int32_t ref = 0;
        store.FirstKey(ref);
        store.Delete(store.FirstKey(ref), ref);
        store.Close();
    }
    EXPECT_EQ(MakeSampleFile(dir.Path()), made);
    EXPECT_EQ(ReadAll(made).size(), 11u);
}

// A folder that cannot take the sample gives one error that names it, and
// a failure part of the way leaves no file behind.
TEST(SampleFile, FailureNamesTheFolderAndLeavesNothing)
{
    TScratchDir dir("zia-sample");
    const std::string missing = dir / "no such folder";
    try {
        MakeSampleFile(missing);
        ADD_FAILURE() << "a missing folder made a sample";
    } catch (const ZiaError& e) {
        EXPECT_NE(e.Message.find(missing), std::string::npos) << e.Message;
    }
    EXPECT_FALSE(fs::exists(missing));

    // A record the importer refuses (a scale score of 31) ends the import half way.
    std::string text = std::string(SampleRespondentText());
    text += "Late,Record,,9999,30,F" + std::string(ZIA_ITEMS, ',') + ",31,1,1,1,1,1,1,1,1,1,1,1\n";
    try {
        MakeSampleFile(dir.Folder(), text);
        ADD_FAILURE() << "a refused record made a sample";
    } catch (const ZiaError& e) {
        EXPECT_NE(e.Message.find(dir.Folder()), std::string::npos) << e.Message;
    }
    EXPECT_TRUE(Entries(dir.Folder()).empty());

    // A read-only folder (the superuser writes into any folder: nothing to see then).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.Folder().c_str(), 0555), 0);
        try {
            MakeSampleFile(dir.Folder());
            ADD_FAILURE() << "a read-only folder made a sample";
        } catch (const ZiaError& e) {
            EXPECT_NE(e.Message.find(dir.Folder()), std::string::npos) << e.Message;
        }
        ::chmod(dir.Folder().c_str(), 0755);
        EXPECT_TRUE(Entries(dir.Folder()).empty());
    }
}

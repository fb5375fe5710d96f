/*
 * Checks that TDefaults writes its INI sections and keys in a fixed order and reads back every
 * value. It also checks that malformed or out-of-range values keep the previous setting, and that
 * old numeric paper and bin codes map to names. Further tests cover margins following the user's
 * decimal separator, the admin font height refitting to the screen, and the recent-file lists.
 * SeparatorGuard and the saved screen metrics replace global settings for one test and put them
 * back. A last test covers TIniFile's own parsing and text round trip.
 */
#include "app/WinIni.h"
#include "app/FormatSettings.h"
#include "app/IniFile.h"
#include "app/ZiaError.h"

#include "common/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Writes raw bytes, truncating any existing file.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file byte for byte through its stream buffer.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Settings as the program makes them before loading.
TDefaults ProgramDefaults()
{
    TDefaults d;
    // These values differ from the plain defaults, so a loaded file that did not set them leaves
    // them visible in the comparisons below.
    d.SetMaxMissingItems(7);
    d.LeftMargin = d.RightMargin = 0.75f;
    d.TopMargin = d.BottomMargin = 0.5f;
    return d;
}

// The member initializer captures the current settings before the constructor body changes the
// separator. The destructor restores them, even when an ASSERT leaves the test early.
struct SeparatorGuard {
    TFormatSettings saved = FormatSettings();
    explicit SeparatorGuard(char sep)
    {
        TFormatSettings f = saved;
        f.DecimalSeparator = sep;
        SetFormatSettings(f);
    }
    ~SeparatorGuard() { SetFormatSettings(saved); }
};
}  // namespace

// Each expected part is searched from where the previous one was found, which checks order while
// allowing unlisted text in between. The admin font height is left out because it depends on the
// screen metrics.
TEST(Settings, FirstSaveWritesEverySectionAndKeyInOrder)
{
    TScratchDir dir;
    const TDefaults d = ProgramDefaults();
    d.Save(dir.File("NORVAZIA.INI"));
    const std::string text = Read(dir.File("NORVAZIA.INI"));
    const char* expected[] = {
        "[Screen]\nWidth=640\nHeight=480\n",
        "[Directories]\nData=\nImport=\nOutput=\n",
        "[Screen Font]\nName=MS Sans Serif\nHeight=-15\nColor=0\nBold=0\nItalic=0\n",
        "[Admin Font]\nName=Arial\nHeight=",
        "Italic=0\nResolution=1024x768\n[Images]\nShow=1\n",
        "[Output Font]\nName=Times New Roman\nSize=11\nColor=0\nBold=0\nItalic=0\n",
        "[Data Files]\n1=\n2=\n3=\n4=\n[Output Files]\n1=\n2=\n3=\n4=\n",
        "[Backup]\nEnabled=1\nDays=10\n[Administration]\nLanguage=0\n",
        "[Reports]\nLast Type=2\nLanguage=0\nMissing Responses=1\nMaximum Missing Items=7\n"
        "LeftMargin=0.75\nRightMargin=0.75\nTopMargin=0.5\nBottomMargin=0.5\nPaperType=''\n"
        "Orientation=0\nPaperBin=''\nDuplex=1\nCopies=1\nDefaultPrinter=''\nCollate=1\nSendToPrinter=0\n",
    };
    std::size_t at = 0;
    for (const char* part : expected) {
        const auto found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order:\n" << part << "\nin:\n" << text;
        at = found;
    }
    // Loading over ProgramDefaults must give a value equal to what was saved.
    TDefaults back = ProgramDefaults();
    back.Load(dir.File("NORVAZIA.INI"));
    EXPECT_EQ(back, d);
}

TEST(Settings, RoundTripKeepsEveryValue)
{
    TScratchDir dir;
    fs::create_directory(dir / "data");
    TDefaults d = ProgramDefaults();
    d.ScreenWidth = 1000;
    d.ScreenFont = {"DejaVu Sans", 255, true, true, -12, 0};
    d.OutputFont = {"Arial", 128, true, false, 0, 12};
    d.DataDirectory = dir.File("data");
    d.DataFiles = {"a.DAT", "b.DAT", "", ""};
    d.BackupEnabled = false;
    d.BackupDays = 0;
    d.LeftMargin = 0.1f;
    d.PaperType = "A4";
    d.PaperBin = "LOWER";
    d.DefaultPrinter = "Bob's printer";
    d.Collate = false;
    d.SendToPrinter = 2;
    d.Save(dir.File("z.ini"));
    // 0.1f is written with 15 significant digits of its exact binary value, 0.100000001490116.
    EXPECT_NE(Read(dir.File("z.ini")).find("LeftMargin=0.100000001490116\n"), std::string::npos);
    // Text values are written in single quotes, with an embedded quote doubled.
    EXPECT_NE(Read(dir.File("z.ini")).find("DefaultPrinter='Bob''s printer'\n"), std::string::npos);
    // A plain TDefaults is loaded here, so every value that differs from the plain defaults must
    // come from the file.
    TDefaults back;
    back.Load(dir.File("z.ini"));
    EXPECT_EQ(back, d);
}

TEST(Settings, BadValuesLeaveThePreviousOnes)
{
    TScratchDir dir;
    Write(dir.File("bad.ini"),
          "garbage line\n[screen]\nwidth = 800\nHeight=abc\n[Directories]\nData=/no/such/folder\n"
          "Import=.\n[Reports]\nLeftMargin=wide\nTopMargin=0.25\nPaperType=9\nPaperBin=\"7\"\n"
          "Copies=2x\nDuplex=\n[Backup]\nDays=x\n\x01\x02[[]]=\n");
    TDefaults d = ProgramDefaults();
    d.Load(dir.File("bad.ini"));
    EXPECT_EQ(d.ScreenWidth, 800);  // sections and keys match in any case, blanks trimmed
    // "abc" is not a number, so the height stays 480.
    EXPECT_EQ(d.ScreenHeight, 480);
    // A data folder that does not exist is cleared to "", while "." for Import becomes an absolute
    // path.
    EXPECT_EQ(d.DataDirectory, "");
    EXPECT_TRUE(fs::path(d.ImportDirectory).is_absolute());
    EXPECT_FLOAT_EQ(d.LeftMargin, 0.75f);
    EXPECT_FLOAT_EQ(d.TopMargin, 0.25f);
    // PaperType=9 is read as the old code for A4. The quoted "7" is read as bin code 7, which has
    // no named bin and maps to AUTO.
    EXPECT_EQ(d.PaperType, "A4");
    EXPECT_EQ(d.PaperBin, "AUTO");
    // Malformed "2x", an empty Duplex and Days=x each keep their previous value.
    EXPECT_EQ(d.Copies, 1);
    EXPECT_EQ(d.Duplex, 1);
    EXPECT_EQ(d.BackupDays, 10);
    EXPECT_EQ(d.MaxMissingItems, 7);

    TDefaults missing = ProgramDefaults();
    missing.Load(dir.File("no-such.ini"));
    // A missing file changes nothing.
    EXPECT_EQ(missing, ProgramDefaults());
}

TEST(Settings, OutputFontSizeThatCannotBePrintedFallsBackTo11)
{
    struct Case {
        const char* Value;
        int Size;
    };
    // Sizes from 1 to 72 are kept and any other number becomes 11. "big" is not a number, so the 9
    // set before loading stays.
    const Case cases[] = {{"0", 11}, {"-4", 11}, {"73", 11}, {"100000", 11},
                          {"1", 1},  {"14", 14}, {"72", 72}, {"big", 9}};
    TScratchDir dir;
    for (const Case& c : cases) {
        Write(dir.File("font.ini"), std::string("[Output Font]\nName=Arial\nSize=") + c.Value + "\n");
        TDefaults d = ProgramDefaults();
        d.OutputFont.Size = 9;  // what the file replaces, or keeps when it gives no number
        d.Load(dir.File("font.ini"));
        EXPECT_EQ(d.OutputFont.Size, c.Size) << c.Value;
        EXPECT_EQ(d.OutputFont.Name, "Arial");
    }
}

TEST(Settings, PaperAndBinNumbersFromOlderVersions)
{
    struct Case {
        int code;
        const char* paper;
        const char* bin;
    };
    // Codes 1 to 4 name bins on letter paper and higher codes name paper with the AUTO bin.
    // Unknown codes, such as 0, fall back to LETTER and AUTO.
    const Case cases[] = {{1, "LETTER", "UPPER"},  {2, "LETTER", "LOWER"}, {3, "LETTER", "MIDDLE"},
                          {4, "LETTER", "MANUAL"}, {5, "LEGAL", "AUTO"},   {7, "EXECUTIVE", "AUTO"},
                          {9, "A4", "AUTO"},       {10, "LETTER", "AUTO"}, {11, "A5", "AUTO"},
                          {13, "B5", "AUTO"},      {17, "11X17", "AUTO"},  {0, "LETTER", "AUTO"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TDefaults::PaperTypeName(c.code), c.paper) << c.code;
        EXPECT_EQ(TDefaults::PaperBinName(c.code), c.bin) << c.code;
    }
    TScratchDir dir;
    // A quoted name is kept as given, while a bare number is read as an old code, so 2 becomes
    // LOWER.
    Write(dir.File("p.ini"), "[Reports]\nPaperType='A4'\nPaperBin=2\n");
    TDefaults d;
    d.Load(dir.File("p.ini"));
    EXPECT_EQ(d.PaperType, "A4");
    EXPECT_EQ(d.PaperBin, "LOWER");
}

TEST(Settings, MarginsUseTheUsersDecimalSeparator)
{
    // FormatMargin writes up to 15 significant digits and drops trailing zeros, so 1.0 gives "1"
    // and 0.75 gives "0,75".
    EXPECT_EQ(TDefaults::FormatMargin(0.1f, '.'), "0.100000001490116");
    EXPECT_EQ(TDefaults::FormatMargin(0.75f, ','), "0,75");
    EXPECT_EQ(TDefaults::FormatMargin(1.0f, '.'), "1");
    SeparatorGuard comma(',');
    TScratchDir dir;
    Write(dir.File("m.ini"), "[Reports]\nLeftMargin=not a number\nRightMargin=1,25\nTopMargin=0.3\n");
    TDefaults d = ProgramDefaults();
    d.Load(dir.File("m.ini"));
    EXPECT_FLOAT_EQ(d.LeftMargin, 0.75f);
    EXPECT_FLOAT_EQ(d.RightMargin, 1.25f);
    EXPECT_FLOAT_EQ(d.TopMargin, 0.5f);  // a point is not this user's separator
    d.Save(dir.File("m.ini"));
    EXPECT_NE(Read(dir.File("m.ini")).find("LeftMargin=0,75\n"), std::string::npos);
}

TEST(Settings, AdminFontHeightRefitsOnAnotherScreen)
{
    const TScreenMetrics saved = ScreenMetrics();
    // A fake screen of 1000 by 700 on which text is as wide as its character count times the font
    // height.
    TScreenMetrics fake{1000, 700, [](const TFontSpec&, int height, const std::string& text) {
                            return static_cast<int>(text.size()) * height;  // ten X are 10 * height wide
                        }};
    SetScreenMetrics(fake);
    TDefaults d;
    // 0.14 * 1000 = 140: height 15 gives 150, the first width above it.
    EXPECT_EQ(d.AdminFont.Height, 15);
    TScratchDir dir;
    Write(dir.File("a.ini"), "[Admin Font]\nHeight=40\nResolution=800x600\n");
    d.Load(dir.File("a.ini"));
    // The saved resolution 800x600 is not this screen's, so the height is recomputed to 15.
    // Without a Resolution key, or with a matching one, the saved height is kept.
    EXPECT_EQ(d.AdminFont.Height, 15);
    Write(dir.File("b.ini"), "[Admin Font]\nHeight=40\n");
    d.Load(dir.File("b.ini"));
    EXPECT_EQ(d.AdminFont.Height, 40);
    Write(dir.File("c.ini"), "[Admin Font]\nHeight=41\nResolution=1000x700\n");
    d.Load(dir.File("c.ini"));
    EXPECT_EQ(d.AdminFont.Height, 41);
    SetScreenMetrics(saved);
}

TEST(Settings, RecentFileLists)
{
    using L = std::array<std::string, 4>;
    struct Case {
        L before;
        const char* name;
        L after;
    };
    // Adding moves the name to the front, removes an earlier equal entry, and drops the fourth
    // slot when the name is new. An empty name changes nothing, and "a" and "A" count as different
    // names.
    const Case cases[] = {
        {{"B", "C", "D", "E"}, "N", {"N", "B", "C", "D"}}, {{"A", "B", "C", "D"}, "D", {"D", "A", "B", "C"}},
        {{"A", "B", "C", "D"}, "B", {"B", "A", "C", "D"}}, {{"A", "B", "C", "D"}, "A", {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, "", {"A", "B", "C", "D"}},  {{"A", "", "", ""}, "a", {"a", "A", "", ""}},
        {{"", "", "", ""}, "X", {"X", "", "", ""}},
    };
    for (const auto& c : cases) {
        TDefaults d;
        d.DataFiles = c.before;
        d.AddDataFile(c.name);
        EXPECT_EQ(d.DataFiles, c.after) << c.name;
        d.OutputFiles = c.before;
        d.AddOutputFile(c.name);
        EXPECT_EQ(d.OutputFiles, c.after) << c.name;
    }
}

TEST(Settings, SaveToAMissingOrReadOnlyFolderRaises2543)
{
    TScratchDir dir;
    const std::string path = dir.File("missing/NORVAZIA.INI");
    // A missing folder raises ZiaError 2543 with message "Save Error: " followed by the path.
    try {
        TDefaults().Save(path);
        FAIL() << "no error";
    } catch (const ZiaError& e) {
        EXPECT_EQ(e.Code, 2543);
        EXPECT_EQ(e.Message, "Save Error: " + path);
    }
    // Removes the owner's write permission on the scratch folder so the save must fail.
    if (::geteuid() != 0) {  // root writes anywhere
        fs::permissions(dir.Folder(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_THROW(TDefaults().Save(dir.File("NORVAZIA.INI")), ZiaError);
    }
}

TEST(IniFile, QuotesCaseAndUnknownKeysSurvive)
{
    TIniFile ini;
    // Sections and keys match without regard to case and surrounding quotes are stripped on
    // reading. Writing keeps comments, blank lines and original quoting, drops blanks around '=',
    // puts a new key at the end of its section and a new section at the end of the text.
    ini.LoadFromText("; note\n[A]\nKey = \"quoted value\"\nOther='x'\n\n[B]\nZ=1\n");
    EXPECT_EQ(ini.ReadString("a", "KEY", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("A", "Other", ""), "x");
    EXPECT_EQ(ini.ReadInteger("b", "z", 0), 1);
    EXPECT_EQ(ini.ReadInteger("b", "missing", 5), 5);
    ini.WriteString("A", "New", "v");
    ini.WriteString("C", "K", "w");
    EXPECT_EQ(ini.ToText(), "; note\n[A]\nKey=\"quoted value\"\nOther='x'\nNew=v\n\n[B]\nZ=1\n[C]\nK=w\n");
}

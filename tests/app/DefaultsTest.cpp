#include "app/Defaults.h"
#include "app/FormatSettings.h"
#include "app/IniFile.h"
#include "app/ZiaError.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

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
    d.SetMaxMissingItems(7);
    d.LeftMargin = d.RightMargin = 0.75f;
    d.TopMargin = d.BottomMargin = 0.5f;
    return d;
}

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
        "[Backup]\nEnabled=1\nDays=10\n[Administration]\nLanguage=0\nRead Aloud=0\n",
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
    d.ReadAloud = true;
    d.LeftMargin = 0.1f;
    d.PaperType = "A4";
    d.PaperBin = "LOWER";
    d.DefaultPrinter = "Bob's printer";
    d.Collate = false;
    d.SendToPrinter = 2;
    d.Save(dir.File("z.ini"));
    EXPECT_NE(Read(dir.File("z.ini")).find("LeftMargin=0.100000001490116\n"), std::string::npos);
    EXPECT_NE(Read(dir.File("z.ini")).find("DefaultPrinter='Bob''s printer'\n"), std::string::npos);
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
    EXPECT_EQ(d.ScreenHeight, 480);
    EXPECT_EQ(d.DataDirectory, "");
    EXPECT_TRUE(fs::path(d.ImportDirectory).is_absolute());
    EXPECT_FLOAT_EQ(d.LeftMargin, 0.75f);
    EXPECT_FLOAT_EQ(d.TopMargin, 0.25f);
    EXPECT_EQ(d.PaperType, "A4");
    EXPECT_EQ(d.PaperBin, "AUTO");
    EXPECT_EQ(d.Copies, 1);
    EXPECT_EQ(d.Duplex, 1);
    EXPECT_EQ(d.BackupDays, 10);
    EXPECT_EQ(d.MaxMissingItems, 7);

    TDefaults missing = ProgramDefaults();
    missing.Load(dir.File("no-such.ini"));
    EXPECT_EQ(missing, ProgramDefaults());
}

TEST(Settings, OutputFontSizeThatCannotBePrintedFallsBackTo11)
{
    struct Case {
        const char* Value;
        int Size;
    };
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

// Report text sizes: a size above 0 is points; 0 or less counts from the
// report font, and a report font without a size counts as 11 points.
TEST(Settings, OutputPointSizeCountsFromTheReportFont)
{
    struct Case {
        int FontSize;
        int Size;
        int Points;
    };
    const Case cases[] = {{12, 0, 12}, {12, -2, 14}, {12, 8, 8},  {12, 1, 1},
                          {0, 0, 11},  {0, -3, 14},  {-5, 0, 11}, {-5, 9, 9}};
    for (const Case& c : cases) {
        TFontSpec font;
        font.Size = c.FontSize;
        EXPECT_EQ(OutputPointSize(font, c.Size), c.Points) << c.FontSize << " " << c.Size;
    }
    TFontSpec font;
    font.Size = 13;
    EXPECT_EQ(OutputPointSize(font), 13) << "the report font's own size";
}

TEST(Settings, PaperAndBinNumbersFromOlderVersions)
{
    struct Case {
        int code;
        const char* paper;
        const char* bin;
    };
    const Case cases[] = {{1, "LETTER", "UPPER"},  {2, "LETTER", "LOWER"}, {3, "LETTER", "MIDDLE"},
                          {4, "LETTER", "MANUAL"}, {5, "LEGAL", "AUTO"},   {7, "EXECUTIVE", "AUTO"},
                          {9, "A4", "AUTO"},       {10, "LETTER", "AUTO"}, {11, "A5", "AUTO"},
                          {13, "B5", "AUTO"},      {17, "11X17", "AUTO"},  {0, "LETTER", "AUTO"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TDefaults::PaperTypeName(c.code), c.paper) << c.code;
        EXPECT_EQ(TDefaults::PaperBinName(c.code), c.bin) << c.code;
    }
    TScratchDir dir;
    Write(dir.File("p.ini"), "[Reports]\nPaperType='A4'\nPaperBin=2\n");
    TDefaults d;
    d.Load(dir.File("p.ini"));
    EXPECT_EQ(d.PaperType, "A4");
    EXPECT_EQ(d.PaperBin, "LOWER");
}

TEST(Settings, MarginsUseTheUsersDecimalSeparator)
{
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

// Save raises 2543 "Save Error: <path>"; the message, or what went wrong instead.
std::string SaveError(const TDefaults& d, const std::string& path)
{
    try {
        d.Save(path);
    } catch (const ZiaError& e) {
        return e.Code == 2543 && e.Message == "Save Error: " + path ? "" : std::string(e.what());
    }
    return "saved";
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A settings file the user keeps by hand: a comment, an unknown section, an
// unknown key in a known section, and lines we write ourselves.
const std::string HandMade = "; kept by hand\n[Screen]\nWidth=800\nTheme=dark\n; about the theme\n"
                             "[Plugins]\nPath=/opt/zia\n\n[Reports]\nCopies=3\n";

TEST(Settings, SaveKeepsWhatTheFileHoldsThatWeDoNotKnow)
{
    TScratchDir dir;
    const std::string path = dir.File("NORVAZIA.INI");
    Write(path, HandMade);
    TDefaults d = ProgramDefaults();
    d.Load(path);
    EXPECT_EQ(d.ScreenWidth, 800);
    d.ScreenWidth = 1000;
    d.Save(path);
    const std::string text = Read(path);
    for (const char* kept : {"; kept by hand\n[Screen]\nWidth=1000\n", "Theme=dark\n; about the theme\n",
                             "[Plugins]\nPath=/opt/zia\n", "[Reports]\nCopies=3\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n--- in ---\n" << text;
    TDefaults back = ProgramDefaults();
    back.Load(path);
    EXPECT_EQ(back, d);
}

TEST(Settings, SaveToAFolderThatIsAFileRaises2543)
{
    // A plain file where the folder should be: no user, root included, can
    // write there.
    TScratchDir dir;
    Write(dir.File("notafolder"), "x");
    for (const std::string& path : {dir.File("missing/NORVAZIA.INI"), dir.File("notafolder/NORVAZIA.INI")})
        EXPECT_EQ(SaveError(ProgramDefaults(), path), "") << path;
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"notafolder"});
}

// The disk fills up half way through the new file (the process may not make
// a file longer than 1 KiB): the old file stays whole, no temporary file is
// left, and 2543 is raised.
TEST(Settings, FailedWriteKeepsTheOldFile)
{
    TScratchDir dir;
    const std::string path = dir.File("NORVAZIA.INI");
    const std::string old = HandMade + "; " + std::string(1500, 'x') + "\n";
    Write(path, old);
    TDefaults d = ProgramDefaults();
    d.ScreenWidth = 1234;
    std::string error;
    {
        struct rlimit saved;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        struct rlimit small = saved;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        error = SaveError(d, path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, signal);
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"NORVAZIA.INI"});
}

// A settings file marked read-only is the user's: it stays as it is, for
// root too.  So does one that is there but cannot be read (here another
// user's, or one without read permission): writing over it would replace
// whatever it holds by defaults.
TEST(Settings, ReadOnlyOrUnreadableFileIsLeftAsItIs)
{
    TScratchDir dir;
    const std::string path = dir.File("NORVAZIA.INI");
    Write(path, HandMade);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TDefaults d = ProgramDefaults();
    d.ScreenWidth = 1234;
    EXPECT_EQ(SaveError(d, path), "");
    EXPECT_EQ(Read(path), HandMade);
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"NORVAZIA.INI"});

    // Unreadable but writable: as root, a file of root's that another user
    // (nobody) may write but not read, saved by that user; else a file of our
    // own without read permission.
    const bool root = ::geteuid() == 0;
    fs::permissions(path, root ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write
                               : fs::perms::owner_write);
    if (root) fs::permissions(dir.Folder(), fs::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        TDefaults loaded = ProgramDefaults();
        loaded.Load(path);  // finds nothing it can read: the defaults stand
        const std::string error = SaveError(loaded, path);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        ::_exit(error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(path), HandMade);
    EXPECT_EQ(Listing(dir.Folder()), std::vector<std::string>{"NORVAZIA.INI"});
}

// Values that the reader would change (blanks at the ends, a pair of
// enclosing quotes) read back as they were after a save.
TEST(Settings, ValuesReadBackAsTheyWereAfterASave)
{
    TScratchDir dir;
    const std::string path = dir.File("NORVAZIA.INI");
    Write(path, "[Screen Font]\nName=\" Arial \"\n[Output Font]\nName='Times'\n");
    TDefaults d = ProgramDefaults();
    d.Load(path);
    EXPECT_EQ(d.ScreenFont.Name, " Arial ");
    EXPECT_EQ(d.OutputFont.Name, "Times");
    d.DataFiles = {" lead.DAT", "trail.DAT\t", "\"quoted.DAT\"", "'single'"};
    d.OutputFiles = {"\"", "'", "a \"b\"", ""};
    d.DefaultPrinter = " Bob's ";
    d.Save(path);
    TDefaults back = ProgramDefaults();
    back.Load(path);
    EXPECT_EQ(back, d) << Read(path);
}

// A file name may hold CR or LF on Linux.  None ever reaches the file: such a
// name is not taken into a recent-file list, and a setting that holds one is
// not written (the file keeps what it had).
TEST(Settings, LineBreaksNeverReachTheFile)
{
    const std::string crafted = "evil\n[Reports]\nSendToPrinter=2";
    TDefaults d = ProgramDefaults();
    d.DataFiles = {"A", "B", "", ""};
    for (const std::string& name : {crafted, std::string("cr\rname"), std::string("crlf\r\n")}) {
        d.AddDataFile(name);
        d.AddOutputFile(name);
    }
    EXPECT_EQ(d.DataFiles, (std::array<std::string, 4>{"A", "B", "", ""}));
    EXPECT_EQ(d.OutputFiles, (std::array<std::string, 4>{}));

    TScratchDir dir;
    const std::string path = dir.File("NORVAZIA.INI");
    Write(path, "[Screen Font]\nName=Kept Font\n");
    d.OutputFiles[0] = crafted;  // set directly, past AddOutputFile
    d.ScreenFont.Name = "Split\rFont";
    d.DefaultPrinter = "printer\n[Screen]\nWidth=1";
    d.Save(path);
    const std::string text = Read(path);
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find("SendToPrinter=2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Width=1\n"), std::string::npos) << text;
    TDefaults back = ProgramDefaults();
    back.Load(path);
    EXPECT_EQ(back.SendToPrinter, 0);
    EXPECT_EQ(back.ScreenWidth, 640);
    EXPECT_EQ(back.ScreenFont.Name, "Kept Font");
    EXPECT_EQ(back.OutputFiles[0], "");
    EXPECT_EQ(back.DefaultPrinter, "");
}

// A margin no page can have keeps the current one, as text that is no number does.
TEST(Settings, MarginsOutOfRangeKeepTheCurrentValue)
{
    struct Case {
        const char* Text;
        float Margin;
    };
    const Case cases[] = {{"1e39", 0.75f}, {"-3", 0.75f},  {"-0.01", 0.75f}, {"3.01", 0.75f},
                          {"inf", 0.75f},  {"nan", 0.75f}, {"1e308", 0.75f}, {"0", 0.0f},
                          {"3", 3.0f},     {"2.5", 2.5f}};
    TScratchDir dir;
    for (const Case& c : cases) {
        Write(dir.File("m.ini"), std::string("[Reports]\nLeftMargin=") + c.Text + "\n");
        TDefaults d = ProgramDefaults();
        d.Load(dir.File("m.ini"));
        EXPECT_EQ(d.LeftMargin, c.Margin) << c.Text;
        d.Save(dir.File("m.ini"));
        EXPECT_EQ(Read(dir.File("m.ini")).find("inf"), std::string::npos) << c.Text;
    }
}

TEST(IniFile, QuotesCaseAndUnknownKeysSurvive)
{
    TIniFile ini;
    ini.LoadFromText("; note\n[A]\nKey = \"quoted value\"\nOther='x'\n\n[B]\nZ=1\n");
    EXPECT_EQ(ini.ReadString("a", "KEY", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("A", "Other", ""), "x");
    EXPECT_EQ(ini.ReadInteger("b", "z", 0), 1);
    EXPECT_EQ(ini.ReadInteger("b", "missing", 5), 5);
    ini.WriteString("A", "New", "v");
    ini.WriteString("C", "K", "w");
    EXPECT_EQ(ini.ToText(), "; note\n[A]\nKey=\"quoted value\"\nOther='x'\nNew=v\n\n[B]\nZ=1\n[C]\nK=w\n");
}

namespace {

// Sets an environment variable for one scope and puts the old value back.
class TEnvScope {
public:
    TEnvScope(const char* name, const std::string& value) : FName(name)
    {
        if (const char* old = std::getenv(name)) FOld = old;
        ::setenv(name, value.c_str(), 1);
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

TEST(Settings, FoldersNotSetAreTheUsersDocumentsFolder)
{
    TScratchDir home("zia-home");
    const TEnvScope homeVar("HOME", home.Folder());
    const TEnvScope config("XDG_CONFIG_HOME", home / "config");
    fs::create_directories(home / "config");
    TDefaults settings;
    // No documents folder at all: the home folder.
    EXPECT_EQ(settings.DataFolder(), home.Path());
    // ~/Documents once it is there.
    fs::create_directories(home / "Documents");
    EXPECT_EQ(settings.ImportFolder(), home / "Documents/");
    // The folder the desktop names (another language's name, say) comes first.
    fs::create_directories(home / "Dokumente");
    Write(home / "config/user-dirs.dirs",
          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(settings.OutputFolder(), home / "Dokumente/");
    // A folder named there that is missing is passed over.
    Write(home / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n");
    EXPECT_EQ(settings.DataFolder(), home / "Documents/");
    // A folder set in the settings is the folder, documents or not.
    settings.DataDirectory = home / "data";
    settings.ImportDirectory = home / "import";
    settings.OutputDirectory = home / "output";
    EXPECT_EQ(settings.DataFolder(), home / "data");
    EXPECT_EQ(settings.ImportFolder(), home / "import");
    EXPECT_EQ(settings.OutputFolder(), home / "output");
    // Nothing of this goes into the settings file: an unset folder stays unset.
    TDefaults fresh;
    fresh.Save(home / "NORVAZIA.INI");
    EXPECT_NE(Read(home / "NORVAZIA.INI").find("[Directories]\nData=\nImport=\nOutput=\n"), std::string::npos)
        << Read(home / "NORVAZIA.INI");
}

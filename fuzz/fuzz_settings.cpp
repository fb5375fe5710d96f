// Settings files of any content.  Loading one takes what reads and leaves the
// rest; the settings loaded, with a few texts from the input put in (blanks,
// quotes, anything but a line break), then saved over the file and loaded
// again, are the same settings: every value written reads back.  The save
// leaves nothing in the scratch folder but the settings file, and the run
// writes nowhere else (folders named in the file are only looked at).
#include "app/IniFile.h"
#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "finding: %s\n", what);
        std::abort();
    }
}

std::string& Folder()
{
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    std::remove((Folder() + "/NORVAZIA.INI").c_str());
    ::rmdir(Folder().c_str());
}

// The scratch folder, made once under $TMPDIR (else /tmp).
const std::string& ScratchFolder()
{
    if (Folder().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-fuzz-settings-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        Folder() = pattern;
        std::atexit(RemoveFolder);
    }
    return Folder();
}

// The names in the folder, but "." and "..".
int Entries(const std::string& folder)
{
    int count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") ++count;
        ::closedir(dir);
    }
    return count;
}

// A text the program could hold: UTF-8, without CR or LF.
std::string Piece(const std::string& input, std::size_t& at)
{
    if (at >= input.size()) return {};
    const std::size_t length = std::min<std::size_t>(std::uint8_t(input[at]) % 24, input.size() - at - 1);
    std::string text = input.substr(at + 1, length);
    at += length + 1;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return IsValidUtf8(text) ? text : Cp1252ToUtf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = ScratchFolder() + "/NORVAZIA.INI";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        Check(std::fclose(f) == 0, "writing the input");
    }
    TDefaults settings;
    settings.Load(path);

    // Texts of the input put in where the program keeps texts of its own.
    std::size_t at = size / 2;
    settings.ScreenFont.Name = Piece(input, at);
    settings.OutputFiles[1] = Piece(input, at);
    settings.DefaultPrinter = Piece(input, at);
    settings.PaperBin = Piece(input, at);
    try {
        settings.Save(path);
    } catch (const ZiaError&) {
        Check(false, "a settings file we wrote ourselves could not be saved over");
    }
    Check(Entries(ScratchFolder()) == 1, "the save left something beside the settings file");

    TDefaults again;
    again.Load(path);
    // PaperBin and PaperType of digits only are numbers from older versions,
    // named on reading; a text of ours that is digits is read as one.
    if (IsAllDigits(settings.PaperBin))
        settings.PaperBin = TDefaults::PaperBinName(StrToIntDefault(settings.PaperBin, 0));
    Check(again == settings, "the settings read back differ from those saved");
    return 0;
}

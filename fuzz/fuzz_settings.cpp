// Settings files of any content: every value either reads or leaves its default.
#include "app/IniFile.h"
#include "app/WinIni.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TIniFile ini;
    ini.LoadFromText(text);
    (void)ini.ReadString("Reports", "PaperType", "");
    (void)ini.ReadInteger("Screen", "Width", 640);
    ini.WriteString("Reports", "Copies", "2");
    (void)ini.ToText();

    static const std::string path = "/tmp/zia-fuzz-settings-" + std::to_string(::getpid()) + ".ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TDefaults settings;
    settings.Load(path);
    return 0;
}

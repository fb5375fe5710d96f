#pragma once
// Reading the logical content of an administration text file: its lines are
// grouped into pages, each started by a line "@#" and the page number, and a
// page's lines are commands for the administration window ("@C", "@IA", ...).
// Pages are found by their marker, not by their position.  Lines one
// character long, and lines that do not begin with "@", are comments.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The administration text file of an administration language: 1 is English
// (Canada), 2 French (Canada), anything else English (United States).
std::string AdminTextFileName(int adminLanguage);

// One command line: "@", the command letter, a selector character (none for
// "C"), and the text up to the end of the line, which may be empty.
struct TAdminCommand {
    char Command = 0;
    char Selector = 0;  // 0 for "@C"
    std::string Text;

    // "C", "IA", "H8", ...: the letters after the "@".
    std::string Code() const;
    bool Is(std::string_view code) const { return Code() == code; }

    bool operator==(const TAdminCommand&) const = default;
};

// The unanswered message ("@IE"): title, message and button caption, the first
// three fields of the text split at "|"; missing fields are empty.
struct TAdminMessage {
    std::string Title;
    std::string Message;
    std::string Button;

    bool operator==(const TAdminMessage&) const = default;
};
TAdminMessage SplitAdminMessage(std::string_view text);

class TAdminText {
public:
    // The lines are read, not copied: they must outlive the reader.
    explicit TAdminText(const std::vector<std::string>& lines) : FLines(lines) {}

    // Index of the line "@#<n>" (the first, when there are several).
    std::optional<std::size_t> FindPage(int n) const;
    bool HasPage(int n) const { return FindPage(n).has_value(); }
    // The commands of page n, in order: the command lines after its marker, up
    // to the next line holding "@#" anywhere or the end.  Empty when the page
    // does not exist; HasPage tells that apart from a page without commands.
    std::vector<TAdminCommand> PageCommands(int n) const;

    // A line as a command, or nothing when it is a comment.
    static std::optional<TAdminCommand> ParseCommand(std::string_view line);

private:
    const std::vector<std::string>& FLines;
};

/*
 * Maps an administration language to its text file name, and reads that file's lines as pages of
 * commands. A page starts at its exact "@#n" marker and ends at the next line holding "@#".
 * ParseCommand turns each "@" line into a letter, an optional selector and its text.
 */
#include "admin/AdminText.h"

namespace {

// Files written on other systems may end their lines with blanks or a CR.
std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string AdminTextFileName(int adminLanguage)
{
    switch (adminLanguage) {
    case 1:
        return "ZIAADMIN.CDN";
    case 2:
        return "ZIAADMIN.FRE";
    default:
        return "ZIAADMIN.USA";
    }
}

std::string TAdminCommand::Code() const
{
    std::string code(1, Command);
    if (Selector != 0) code += Selector;
    return code;
}

TAdminMessage SplitAdminMessage(std::string_view text)
{
    std::string fields[3];
    std::size_t field = 0;
    for (char c : text) {
        if (c == '|') {
            // Text after the third "|" is dropped, so "a|b|c|d" gives "c" as the button.
            if (++field == 3) break;
        } else {
            fields[field] += c;
        }
    }
    return {fields[0], fields[1], fields[2]};
}

std::optional<std::size_t> TAdminText::FindPage(int n) const
{
    const std::string marker = "@#" + std::to_string(n);
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (TrimRight(FLines[i]) == marker) return i;
    return std::nullopt;
}

std::vector<TAdminCommand> TAdminText::PageCommands(int n) const
{
    std::vector<TAdminCommand> commands;
    const auto start = FindPage(n);
    if (!start) return commands;
    for (std::size_t i = *start + 1; i < FLines.size(); ++i) {
        // Any line holding "@#", even a comment or an unmatched marker, ends the page.
        if (FLines[i].find("@#") != std::string::npos) break;
        if (auto command = ParseCommand(FLines[i])) commands.push_back(std::move(*command));
    }
    return commands;
}

std::optional<TAdminCommand> TAdminText::ParseCommand(std::string_view line)
{
    // Only a CR is removed, so trailing blanks stay in Text; "@C\r" gives empty text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2 || line[0] != '@') return std::nullopt;
    TAdminCommand command;
    command.Command = line[1];
    if (command.Command == 'C') {
        command.Text = line.substr(2);
        return command;
    }
    // Every other command needs its selector character.
    if (line.size() < 3) return std::nullopt;
    // A line like "@I" without a selector falls through to nothing, as a comment.
    command.Selector = line[2];
    command.Text = line.substr(3);
    return command;
}

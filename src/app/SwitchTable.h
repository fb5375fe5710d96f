#pragma once
// The command-line switches in one table: the letters of each, what follows
// them, the line that --help and the README give it, and what it sets.  The
// parser reads the switches by this table, and the main window's idle handler
// carries their actions out in its order, whatever the order of the switches.
//
// A new switch is a row in SwitchParser.cpp (with the field it sets in TWinParam, when no
// field says it yet) and its action in the main window.
#include <string>
#include <vector>

class TWinParam;

// What follows a switch's letters in the same argument.
enum class TSwitchArgument {
    None,    // nothing: any text after the letters is ignored
    Name,    // a file name, in the case it was typed; empty when none follows
    Number,  // a decimal number
};

struct TSwitch {
    // The letters after the "/", read without regard to case ("DN", "XA").
    const char* Letters;
    TSwitchArgument Argument;
    // The one line --help and the README give the switch.
    const char* Help;
    // The action it asks for, set when the switch is given and cleared by the
    // main window as the action starts; null for a switch that only says how
    // other actions run (/P, /F).  Two switches may ask for one action.
    bool TWinParam::*Pending;
    // Takes what follows the letters into the parameters; null when the
    // action alone is all the switch says.
    void (*Take)(TWinParam& params, const std::string& argument, const std::string& programPath);
};

// Every switch, in the order their actions are carried out.
const std::vector<TSwitch>& SwitchTable();

// The switch an argument gives: "/" and its letters, the longest letters that
// match, then its argument.  Null for anything else.
const TSwitch* FindSwitch(const std::string& arg);

// The switch as its help writes it: "/E", "/DNname", "/Ln".
std::string SwitchSyntax(const TSwitch& item);

// The text of "zia --help".
std::string UsageText();

// The README's table of the switches, in Markdown.
std::string SwitchListMarkdown();

#pragma once
// Where the program's files lie on this system, and file names found without
// regard to case.  Plain C++: the core uses these too.
#include <string>

// The executable's folder, with a trailing "/"; the administration text files
// and help pages lie beside the executable.
std::string ProgramFolder();
// Makes the executable's folder the current folder.  The program itself
// stays in the folder it was started in, so that names given on its command
// line mean what they mean to the shell that gave them.
void SetProgramFolder();
// The user's documents folder: XDG_DOCUMENTS_DIR of the user's
// user-dirs.dirs, else ~/Documents when it exists, else the home folder;
// ends with "/".
std::string DocumentsFolder();
// A name made absolute against the current folder (the folder the program
// was started in); an absolute or empty name stays as it is.
std::string AbsoluteFileName(const std::string& name);
// The folder for settings shared by the maker's programs: $ProgramData when
// set, else $XDG_CONFIG_HOME, else ~/.config; ends with "/".
std::string CommonDataFolder();

// Names of existing files are matched without regard to case, component by
// component, when the exact name does not exist (files written on other
// systems arrive as "GROUP.DAT" or "group.dat").  Returns the name as found,
// or the name unchanged when nothing matches.
std::string ResolveFileName(const std::string& name);

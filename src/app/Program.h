#pragma once
// The objects the program is built around, one each for the whole run: the
// settings, the security settings and the three windows.
class TDefaults;
class TSecuritySettings;
class TMainForm;
class TOutputForm;
class TDBForm;

struct TProgram {
    TDefaults* Settings = nullptr;
    TSecuritySettings* Security = nullptr;
    TMainForm* MainForm = nullptr;
    TOutputForm* OutputForm = nullptr;
    TDBForm* DBForm = nullptr;
};

TProgram& Program();

#pragma once
// Help pages are HTML files in the program folder's "help" folder, opened in
// the user's browser at the page of a help context.
#include <functional>
#include <string>

// The page for a context: help/<context>.html when it exists, else help/index.html.
std::string HelpPageFor(int context);
void ShowHelp(int context);
// Tests replace the browser.
using THelpViewer = std::function<void(const std::string& page)>;
THelpViewer SetHelpViewer(THelpViewer viewer);

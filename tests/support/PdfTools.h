#pragma once
// Reading back what our PDF renderer wrote, with programs no one here wrote:
// poppler's pdftotext (word boxes), pdffonts, and qpdf (check, uncompressed
// content).
#include <filesystem>
#include <string>
#include <vector>

struct TPdfWord {
    int Page = 0;                                   // from 1
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // points from the page's top left
    std::string Text;
};

// Runs a shell command; returns its standard output, exit status in *status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// Every word of the file with its box (pdftotext -bbox).
std::vector<TPdfWord> PdfWords(const std::string& pdf);
// The words of one page grouped into lines (same baseline), top to bottom.
std::vector<std::vector<TPdfWord>> PdfLines(const std::string& pdf, int page);
// Plain text of the file (pdftotext -layout off).
std::string PdfText(const std::string& pdf);
int PdfPageCount(const std::string& pdf);
// The page content streams, uncompressed (qpdf), one string per page.
std::vector<std::string> PdfPageContents(const std::string& pdf);
bool HaveProgram(const std::string& name);
// A fresh empty folder for one test's files.
std::string MakeTempFolder();

// The folder the cups-pdf queue writes into for this user (its settings
// file, /etc/cups/cups-pdf.conf, with ${HOME} and ${USER} filled in).
std::string CupsPdfFolder();
// The PDF files cups-pdf has written into its folder since `since` whose text
// holds mark, waited for up to timeoutMs until there are count of them; each
// one found is read (its text) and removed.  Fewer than count when the
// queue took longer.
std::vector<std::string> TakeCupsPdfs(const std::string& mark, std::size_t count,
                                      std::filesystem::file_time_type since, int timeoutMs = 60000);

#pragma once
// The printer settings of an on-screen print: the printer, orientation,
// paper, copies, paper source and duplex written onto the job's QPrinter
// before the print dialog shows it.  Its lookups of the print queues (a
// printer by name, the default printer, a queue's bins and papers) serve the
// report canvas too, which uses them from here.
#include <QPageSize>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QPrinterInfo;

class TPrinterExt {
public:
    // Selects the system's default printer; without one (usual with CUPS)
    // the first queue stands in for it.
    explicit TPrinterExt(QPrinter& printer);

    // Name empty or not found: the default printer.  Orientation 0 portrait,
    // 1 landscape; Duplex 1 none, 2 vertical (book), 3 horizontal (tablet);
    // DefaultSource 0 lets the printer choose.  The paper is the printer's
    // first whose name contains PaperSize, ignoring case; Letter when none does.
    void Setup(const std::string& Name, int Orientation, int Copies, int DefaultSource, int Duplex,
               const std::string& PaperSize);

    const std::string& DeviceName() const { return FDeviceName; }

    // The printer whose name equals `name`, else the first whose name followed
    // by " on " and its location (what stands for the port here) contains it,
    // ignoring case; empty when none does.
    static std::string FindPrinter(const std::string& name);
    // The default printer's name, the first queue's when there is no default,
    // empty when there is no printer at all.
    static std::string DefaultPrinterName();
    // The printer's bin names: the texts of its CUPS queue's InputSlot
    // choices, empty when it has none or CUPS cannot tell.
    static std::vector<std::string> BinNames(const std::string& printer);
    // The InputSlot choice (its keyword) whose text or keyword is `bin`, empty when none.
    static std::string BinKeyword(const std::string& printer, const std::string& bin);
    // The paper a job takes for the setting, matched as above.
    static QPageSize MatchPaper(const QPrinterInfo& printer, const std::string& name);
    // The printer's first paper whose name contains `name`, ignoring case; a
    // printer that lists none (a file) offers every paper Qt knows.  None when
    // no paper matches or the name is blank.
    static std::optional<QPageSize> FindPaper(const QPrinterInfo& printer, const std::string& name);

private:
    QPrinter& FPrinter;
    std::string FDeviceName;
};

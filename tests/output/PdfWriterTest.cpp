// The PDF file writer on its own (a file other programs accept, objects where
// the cross-reference table says, streams that inflate back), and report jobs
// whose file writes fail: through the writer's fault seam at every step in
// turn, and for real (a file size limit, a folder where the file should go).
// A failed job must reach the caller as an error naming the file, leave no
// file behind, and leave an older file of that name as it was.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "OutputTestSupport.h"
#include "support/PdfTools.h"
#include "app/ZiaError.h"
#include "support/ToolCheck.h"
#include "output/pdf/PdfWriter.h"

namespace {
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

std::string Inflate(const std::string& packed, std::size_t expectedSize)
{
    std::string out(expectedSize + 1, '\0');  // one byte more shows a stream that inflates too long
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   uLong(packed.size())) != Z_OK)
        return "(does not inflate)";
    out.resize(size);
    return out;
}

std::string Deflate(const std::string& data)
{
    std::string out(compressBound(uLong(data.size())), '\0');
    uLongf size = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// Page content of many different lines, larger than the C library's file
// buffer, so the file is written in several pieces.
std::string LongContent(int lines)
{
    std::string content = "BT /F1 10 Tf 72 750 Td 12 TL\n";
    unsigned seed = 11;
    for (int i = 0; i < lines; ++i) {
        content += "(";
        for (int w = 0; w < 8; ++w) {
            seed = seed * 1103515245u + 12345u;
            content += "word" + std::to_string((seed >> 16) % 997) + ' ';
        }
        content += ") '\n";
    }
    return content + "ET\n";
}

// Sets the fault function for one test and puts the previous one back.
class TFaultScope {
public:
    explicit TFaultScope(TPdfFileFault fault) : FPrevious(SetPdfFileFault(std::move(fault))) {}
    ~TFaultScope() { SetPdfFileFault(std::move(FPrevious)); }
    TFaultScope(const TFaultScope&) = delete;
    TFaultScope& operator=(const TFaultScope&) = delete;

private:
    TPdfFileFault FPrevious;
};

// A limit on the size of files this process writes: the system refuses
// writes beyond it (EFBIG) instead of sending the signal that would end the
// test program.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FPrevious;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousSignal);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FPrevious{};
    void (*FPreviousSignal)(int) = SIG_DFL;
};

// A report of some pages with text, rules and boxes in colour.
template <int Pages>
void Report(TOutputWriter& w)
{
    unsigned seed = 5;
    for (int page = 1; page <= Pages; ++page) {
        if (page > 1) w.PageBreak();
        w.WriteText("Page " + std::to_string(page) + " of a report that fails", 14, STYLE_BOLD, true);
        w.DrawBox(RGBColor(40, 80, 160), 0, 0, 7, 0.01);
        w.GoToEnd();
        for (int line = 0; line < 30; ++line) {
            std::string text;
            for (int word = 0; word < 12; ++word) {
                seed = seed * 1103515245u + 12345u;
                text += "w" + std::to_string((seed >> 16) % 9973) + ' ';
            }
            w.WriteText(text, 0, line % 4, true);
        }
        w.DrawBox(RGBColor(200, 30, 30), 1, 0, 2.5, 0.2);
        w.GoToEnd();
    }
}

const char* const kOldContent = "previous report";

// A folder holding an older file of the report's name.
std::string FolderWithOldReport()
{
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "report.pdf", std::ios::binary) << kOldContent;
    return folder;
}

// The job must have thrown the error naming the file, and left the folder
// as it was.
void ExpectFailedJob(const std::string& folder, const std::string& target, const std::string& expectedError,
                     const std::function<void()>& job, const std::string& label)
{
    try {
        job();
        ADD_FAILURE() << label << ": the job reported success";
    } catch (const ZiaIOError& e) {
        EXPECT_EQ(std::string(e.what()), expectedError) << label;
    }
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"report.pdf"})
        << label << ": a file was left behind";
    if (std::filesystem::is_regular_file(target)) {
        // At most the first bytes: a PDF in its place would flood the report.
        EXPECT_EQ(ReadFile(target).substr(0, 40), kOldContent) << label << ": the older file was changed";
    }
}
}  // namespace

TEST(PdfWriter, WrittenFileReadsBack)
{
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "written.pdf";
    const std::string content1 = LongContent(400), content2 = LongContent(3);
    ASSERT_GT(content1.size(), 3 * BUFSIZ) << "the first page must outgrow the file buffer";
    {
        TPdfWriter writer(path);
        writer.Open();
        const int catalog = writer.ReserveObject();
        const int pages = writer.ReserveObject();
        const int font = writer.WriteObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        std::string kids;
        for (const std::string* content : {&content1, &content2}) {
            const int stream = writer.WriteStream(*content);
            kids += std::to_string(writer.WriteObject(
                        "<< /Type /Page /Parent " + std::to_string(pages) +
                        " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + std::to_string(font) +
                        " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>")) +
                    " 0 R ";
        }
        writer.WriteObject(pages, "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>");
        writer.WriteObject(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        const int info = writer.WriteObject("<< /Title (Written alone) >>");
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing under the target's name before the end";
        EXPECT_EQ(FolderNames(folder).size(), 1u) << "the temporary file beside the target";
        writer.Finish(catalog, info);
        EXPECT_FALSE(writer.IsOpen());
    }
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"written.pdf"})
        << "the temporary file took the name";
    const std::string pdf = ReadFile(path);
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask) << "as readable as any file the user creates";

    // The trailer points at the table, and every entry of the table at its object.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        pdf, m,
        std::regex(
            R"(trailer\n<< /Size (\d+) /Root (\d+) 0 R /Info (\d+) 0 R >>\nstartxref\n(\d+)\n%%EOF\n$)")))
        << pdf.substr(pdf.size() - 200);
    const int size = std::stoi(m[1]);
    // Catalog, pages, font, two pairs of contents and page, information.
    EXPECT_EQ(size, 9);
    EXPECT_EQ(m[2], "1") << "objects are numbered in the order they are set aside";
    EXPECT_EQ(m[3], "8") << "objects are numbered in the order they are set aside";
    const std::size_t xref = std::stoul(m[4]);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref));
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    EXPECT_EQ(line, "0 " + std::to_string(size));
    std::getline(table, line);
    EXPECT_EQ(line, "0000000000 65535 f ");
    for (int n = 1; n < size; ++n) {
        std::getline(table, line);
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"((\d{10}) 00000 n )"))) << n << ": " << line;
        const std::string header = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(std::stoul(m[1]), header.size(), header), 0) << "object " << n;
    }

    // Each stream is as long as its dictionary says, and holds the page
    // deflated at the best compression level.
    std::map<int, std::string> streams;
    static const std::regex streamStart(R"((\d+) 0 obj\n<< /Length (\d+) /Filter /FlateDecode >>\nstream\n)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), streamStart); it != std::sregex_iterator();
         ++it) {
        const std::size_t begin = std::size_t(it->position() + it->length());
        const std::size_t length = std::stoul((*it)[2]);
        EXPECT_EQ(pdf.compare(begin + length, 18, "\nendstream\nendobj\n"), 0)
            << "length of object " << (*it)[1];
        streams[std::stoi((*it)[1])] = pdf.substr(begin, length);
    }
    ASSERT_EQ(streams.size(), 2u);
    const std::string* contents[] = {&content1, &content2};
    int page = 0;
    for (const auto& [number, packed] : streams) {
        const std::string& content = *contents[page++];
        EXPECT_EQ(Inflate(packed, content.size()), content) << "object " << number;
        EXPECT_EQ(packed, Deflate(content)) << "object " << number;
    }

    if (!HaveProgram("qpdf") || !HaveProgram("pdftotext"))
        ZIA_MISSING_TOOL("qpdf and poppler-utils are needed");
    int status = -1;
    const std::string check = RunCommand("qpdf --check '" + path + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_EQ(PdfPageCount(path), 2);
    EXPECT_NE(PdfText(path).find("word"), std::string::npos);
}

TEST(PdfWriter, GivenUpFilesLeaveNothingBehind)
{
    const std::string folder = FolderWithOldReport();
    const std::string path = folder + "report.pdf";
    {
        TPdfWriter writer(path);
        writer.Open();
        writer.WriteStream(LongContent(50));
        EXPECT_EQ(FolderNames(folder).size(), 2u) << "the temporary file beside the target";
        writer.Open();  // a new job gives the unfinished file up
        EXPECT_EQ(FolderNames(folder).size(), 2u);
        writer.WriteObject("<< >>");
        writer.Abandon();
        EXPECT_EQ(FolderNames(folder), std::set<std::string>{"report.pdf"});
        writer.Open();
        writer.WriteObject("<< >>");
    }  // destroyed unfinished
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"report.pdf"});
    EXPECT_EQ(ReadFile(path), kOldContent);

    // A failed write gives the file up at once, not only when the writer goes.
    {
        TPdfWriter writer(path);
        writer.Open();
        TFaultScope scope([](TPdfFileStep step) { return step == TPdfFileStep::Write ? EIO : 0; });
        EXPECT_THROW(writer.WriteObject("<< >>"), ZiaIOError);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(FolderNames(folder), std::set<std::string>{"report.pdf"});
    }

    // An object set aside and never written would be a hole in the table.
    TPdfWriter writer(path);
    writer.Open();
    const int catalog = writer.ReserveObject();
    const int info = writer.ReserveObject();
    writer.WriteObject(info, "<< >>");
    ExpectFailedJob(
        folder, path, "Error writing " + path + ": object 1 was never written",
        [&] { writer.Finish(catalog, info); }, "unwritten object");
    EXPECT_FALSE(writer.IsOpen());
}

TEST(PdfJobFailure, EveryFailingStepFailsTheJob)
{
    // A good run first, counting the steps the writer takes.
    const std::string folder = FolderWithOldReport();
    const std::string path = folder + "report.pdf";
    const auto ThreePageReport = Report<3>;
    std::vector<TPdfFileStep> steps;
    {
        TFaultScope scope([&](TPdfFileStep step) {
            steps.push_back(step);
            return 0;
        });
        WritePdf(ProgramSettings(), folder + "good.pdf", ThreePageReport);
    }
    EXPECT_EQ(PdfPageCount(folder + "good.pdf"), 3);
    const std::set<TPdfFileStep> kinds(steps.begin(), steps.end());
    EXPECT_EQ(kinds.size(), 5u) << "create, write, flush, close and rename are all taken";
    std::filesystem::remove(folder + "good.pdf");

    // Then the same job with each step failing in turn.
    const int errors[] = {ENOSPC, EIO, EDQUOT};
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const int error = errors[n % 3];
        std::size_t calls = 0;
        TFaultScope scope([&](TPdfFileStep) { return calls++ == n ? error : 0; });
        ExpectFailedJob(
            folder, path, "Error (" + std::string(std::strerror(error)) + ") writing " + path,
            [&] { WritePdf(ProgramSettings(), path, ThreePageReport); },
            "step " + std::to_string(n + 1) + " of " + std::to_string(steps.size()));
        EXPECT_EQ(calls, n + 1) << "the job goes no further once a step failed";
    }
}

TEST(PdfJobFailure, RealWriteErrorsFailTheJob)
{
    // The size of the whole file decides where the limits fall: at the start,
    // in the middle (a write of the file buffer fails), one byte short (only
    // the flush at the end fails).
    const auto LongReport = Report<16>;
    const std::string probe = MakeTempFolder() + "probe.pdf";
    WritePdf(ProgramSettings(), probe, LongReport);
    const auto full = rlim_t(std::filesystem::file_size(probe));
    ASSERT_GT(full, rlim_t(3 * BUFSIZ)) << "the report must outgrow the file buffer";

    const std::string tooLarge = std::strerror(EFBIG);
    struct TCase {
        const char* Name;
        rlim_t Limit;  // RLIM_INFINITY: no limit
        bool TargetIsFolder;
        std::string Error;
        TPdfFileStep FailingStep;
    };
    const TCase cases[] = {
        {"no byte may be written", 0, false, tooLarge, TPdfFileStep::Write},
        {"the limit in the middle", full / 2, false, tooLarge, TPdfFileStep::Write},
        {"one byte short", full - 1, false, tooLarge, TPdfFileStep::Flush},
        {"a folder has the file's name", RLIM_INFINITY, true, std::strerror(EISDIR), TPdfFileStep::Rename},
    };
    for (const TCase& c : cases) {
        const std::string folder = c.TargetIsFolder ? MakeTempFolder() : FolderWithOldReport();
        const std::string path = folder + "report.pdf";
        if (c.TargetIsFolder) {
            std::filesystem::create_directory(path);
            std::ofstream(path + "/inside.txt") << "kept";
        }
        {
            // The seam only watches here: the system makes the step fail.
            TPdfFileStep lastStep = TPdfFileStep::Create;
            TFaultScope watch([&](TPdfFileStep step) {
                lastStep = step;
                return 0;
            });
            std::optional<TFileSizeLimit> limit;
            if (c.Limit != RLIM_INFINITY) limit.emplace(c.Limit);
            ExpectFailedJob(
                folder, path, "Error (" + c.Error + ") writing " + path,
                [&] { WritePdf(ProgramSettings(), path, LongReport); }, c.Name);
            EXPECT_EQ(int(lastStep), int(c.FailingStep)) << c.Name;
        }
        if (c.TargetIsFolder) {
            EXPECT_EQ(ReadFile(path + "/inside.txt"), "kept") << c.Name;
            std::filesystem::remove_all(path);
        }
        // Once the trouble is gone the same job succeeds.
        WritePdf(ProgramSettings(), path, LongReport);
        EXPECT_EQ(std::filesystem::file_size(path), full) << c.Name;
        EXPECT_EQ(FolderNames(folder), std::set<std::string>{"report.pdf"}) << c.Name;
    }
}

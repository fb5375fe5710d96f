#pragma once
// The file layer of our PDF renderer: numbered objects written one after the
// other, streams deflated with zlib at the best compression level, and at the
// end the cross-reference table and the trailer.
//
// The file is written under a temporary name beside the target and takes the
// target's name only when Finish succeeds, so a reader never sees half a PDF.
// Every write, flush, close and the rename are checked: a failure throws
// ZiaIOError naming the target file, and the temporary file is removed at
// once, so a failed job leaves no file behind and an older file of the same
// name stays as it was.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The steps of writing a file that can fail.
enum class TPdfFileStep { Create, Write, Flush, Close, Rename };

class TPdfWriter {
public:
    explicit TPdfWriter(std::string fileName);
    // An unfinished file is given up: closed and removed.
    ~TPdfWriter();
    TPdfWriter(const TPdfWriter&) = delete;
    TPdfWriter& operator=(const TPdfWriter&) = delete;

    const std::string& FileName() const { return FFileName; }
    bool IsOpen() const { return FFile != nullptr; }
    // Bytes written to the file so far.
    long long Offset() const { return FOffset; }

    // Creates the temporary file and writes the header.  A file still open
    // from an earlier job is given up first.
    void Open();
    // Sets the next object number aside for an object written later, one
    // that objects written before it refer to.
    int ReserveObject();
    // Writes an object ("n 0 obj", the body, "endobj") under a number set
    // aside before, or under the next free number (which it returns).
    void WriteObject(int number, std::string_view body);
    int WriteObject(std::string_view body);
    // Writes a stream object holding the data deflated; returns its number.
    int WriteStream(std::string_view data);
    // Writes the cross-reference table and the trailer naming the catalog
    // and the document information, closes the file and gives it its name.
    // Every object set aside must have been written by now.
    void Finish(int root, int info);
    // Gives the file up after an error: closes and removes it.  Never throws.
    void Abandon();

private:
    void BeginObject(int number);
    void Put(std::string_view bytes);
    [[noreturn]] void Fail(int error);

    std::string FFileName;
    std::unique_ptr<class TAtomicFile> FFile;  // the temporary, while a job writes it
    long long FOffset = 0;
    std::vector<long long> FObjectOffsets;  // index = object number; 0 = not written yet
    // One deflate state serves every stream of the job: setting up zlib's
    // buffers for each page would cost more than compressing it.
    std::unique_ptr<struct z_stream_s> FDeflater;
    std::string FPacked;
};

// The test seam: while a fault function is set, every writer calls it before
// each step; a non-zero result (an errno value) makes that step fail with
// that error, as the system would.  Returns the function set before.
using TPdfFileFault = std::function<int(TPdfFileStep step)>;
TPdfFileFault SetPdfFileFault(TPdfFileFault fault);

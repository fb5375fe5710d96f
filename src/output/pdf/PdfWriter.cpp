#include "output/pdf/PdfWriter.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ZiaError.h"

namespace {
TPdfFileFault& FileFault()
{
    static TPdfFileFault fault;
    return fault;
}

// The error the test seam makes this step fail with; 0 lets it run.
int InjectedFault(TPdfFileStep step)
{
    const TPdfFileFault& fault = FileFault();
    return fault ? fault(step) : 0;
}

// The error of a failed call; a call that failed without saying why counts
// as an input/output error rather than as "Success".
int LastError() { return errno ? errno : EIO; }

std::string Number(long long n)
{
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return std::string(buf, end);
}
}  // namespace

TPdfFileFault SetPdfFileFault(TPdfFileFault fault)
{
    TPdfFileFault previous = std::move(FileFault());
    FileFault() = std::move(fault);
    return previous;
}

TPdfWriter::TPdfWriter(std::string fileName) : FFileName(std::move(fileName)) {}

TPdfWriter::~TPdfWriter()
{
    Abandon();
    if (FDeflater) deflateEnd(FDeflater.get());
}

void TPdfWriter::Fail(int error)
{
    Abandon();
    throw ZiaIOError(0, "Error (" + std::string(std::strerror(error)) + ") writing " + FFileName);
}

void TPdfWriter::Open()
{
    Abandon();
    if (const int fault = InjectedFault(TPdfFileStep::Create)) Fail(fault);
    // Beside the target, so that the rename at the end never crosses file systems.
    FTempName = FFileName + ".XXXXXX";
    const int fd = ::mkstemp(FTempName.data());
    if (fd < 0) {
        const int error = LastError();
        FTempName.clear();  // nothing was created
        Fail(error);
    }
    FFile = ::fdopen(fd, "wb");
    if (!FFile) {
        const int error = LastError();
        ::close(fd);
        Fail(error);
    }
    // mkstemp makes the file readable by its owner only; a report is as readable
    // as any file the user creates.  File systems without permissions (a FAT
    // memory stick) refuse this, and the report is no worse for it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0644 & ~mask);
    FOffset = 0;
    FObjectOffsets.assign(1, 0);
    // The comment of high bytes marks the file as binary for transfer programs.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void TPdfWriter::Abandon()
{
    if (FFile) std::fclose(FFile);
    FFile = nullptr;
    if (!FTempName.empty()) std::remove(FTempName.c_str());
    FTempName.clear();
}

void TPdfWriter::Put(std::string_view bytes)
{
    if (!FFile) throw std::logic_error("PDF file " + FFileName + " is not open");
    if (const int fault = InjectedFault(TPdfFileStep::Write)) Fail(fault);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size()) Fail(LastError());
    FOffset += (long long)bytes.size();
}

int TPdfWriter::ReserveObject()
{
    FObjectOffsets.push_back(0);
    return int(FObjectOffsets.size()) - 1;
}

void TPdfWriter::BeginObject(int number)
{
    if (number < 1 || std::size_t(number) >= FObjectOffsets.size() ||
        FObjectOffsets[std::size_t(number)] != 0)
        throw std::logic_error("PDF object " + Number(number) + " was not set aside or is written twice");
    FObjectOffsets[std::size_t(number)] = FOffset;
    Put(Number(number) + " 0 obj\n");
}

void TPdfWriter::WriteObject(int number, std::string_view body)
{
    BeginObject(number);
    Put(body);
    Put("\nendobj\n");
}

int TPdfWriter::WriteObject(std::string_view body)
{
    const int number = ReserveObject();
    WriteObject(number, body);
    return number;
}

int TPdfWriter::WriteStream(std::string_view data)
{
    if (!FDeflater) {
        FDeflater = std::make_unique<z_stream>();
        *FDeflater = z_stream{};
        if (deflateInit(FDeflater.get(), Z_BEST_COMPRESSION) != Z_OK) {
            FDeflater.reset();
            Abandon();
            throw ZiaIOError(0, "Error compressing the contents of " + FFileName);
        }
    } else {
        deflateReset(FDeflater.get());
    }
    z_stream& z = *FDeflater;
    FPacked.resize(deflateBound(&z, uLong(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(FPacked.data());
    z.avail_out = uInt(FPacked.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        Abandon();
        throw ZiaIOError(0, "Error compressing the contents of " + FFileName);
    }
    FPacked.resize(z.total_out);

    const int number = ReserveObject();
    BeginObject(number);
    Put("<< /Length " + Number((long long)FPacked.size()) + " /Filter /FlateDecode >>\nstream\n");
    Put(FPacked);
    Put("\nendstream\nendobj\n");
    return number;
}

void TPdfWriter::Finish(int root, int info)
{
    for (std::size_t i = 1; i < FObjectOffsets.size(); ++i) {
        if (FObjectOffsets[i] == 0) {
            Abandon();
            throw ZiaIOError(0, "Error writing " + FFileName + ": object " + Number((long long)i) +
                                    " was never written");
        }
    }
    const long long xref = FOffset;
    std::string table = "xref\n0 " + Number((long long)FObjectOffsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < FObjectOffsets.size(); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", FObjectOffsets[i]);
        table += entry;
    }
    table += "trailer\n<< /Size " + Number((long long)FObjectOffsets.size()) + " /Root " + Number(root) +
             " 0 R /Info " + Number(info) + " 0 R >>\nstartxref\n" + Number(xref) + "\n%%EOF\n";
    Put(table);

    // What the buffer still holds is written now, and a full disk or a lost
    // network share shows here or at the close, not only in the writes above.
    if (const int fault = InjectedFault(TPdfFileStep::Flush)) Fail(fault);
    errno = 0;
    if (std::fflush(FFile) != 0) Fail(LastError());
    std::FILE* file = FFile;
    FFile = nullptr;
    const int closeFault = InjectedFault(TPdfFileStep::Close);
    errno = 0;
    // The file is closed even when the seam fails the step, as a failed fclose still does.
    if (std::fclose(file) != 0) Fail(LastError());
    if (closeFault) Fail(closeFault);
    if (const int fault = InjectedFault(TPdfFileStep::Rename)) Fail(fault);
    if (std::rename(FTempName.c_str(), FFileName.c_str()) != 0) Fail(LastError());
    FTempName.clear();
}

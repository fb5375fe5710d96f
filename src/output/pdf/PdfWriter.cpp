#include "output/pdf/PdfWriter.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/AtomicFile.h"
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
    // Beside the target, so that the rename at the end never crosses file
    // systems.  A report is as readable as any file the user creates; file
    // systems without permissions (a FAT memory stick) refuse to say so, and
    // the report is no worse for it.  The writes are gathered in a buffer
    // of the C library's size, as the objects come in small pieces.
    TAtomicFileOptions options;
    options.Mode = 0644;
    options.Sync = false;
    options.BufferSize = BUFSIZ;
    FFile = std::make_unique<TAtomicFile>(FFileName, options);
    if (const int error = FFile->Create()) Fail(error);
    FOffset = 0;
    FObjectOffsets.assign(1, 0);
    // The comment of high bytes marks the file as binary for transfer programs.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void TPdfWriter::Abandon()
{
    // The temporary goes with the object.
    FFile.reset();
}

void TPdfWriter::Put(std::string_view bytes)
{
    if (!FFile) throw std::logic_error("PDF file " + FFileName + " is not open");
    if (const int fault = InjectedFault(TPdfFileStep::Write)) Fail(fault);
    if (const int error = FFile->Write(bytes)) Fail(error);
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
    if (const int error = FFile->Flush()) Fail(error);
    const int closeFault = InjectedFault(TPdfFileStep::Close);
    // The file is closed even when the seam fails the step, as a failed close still does.
    if (const int error = FFile->Close()) Fail(error);
    if (closeFault) Fail(closeFault);
    if (const int fault = InjectedFault(TPdfFileStep::Rename)) Fail(fault);
    if (const int error = FFile->Rename()) Fail(error);
    FFile.reset();
}

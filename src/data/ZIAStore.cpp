#include "data/ZIAStore.h"

#include <algorithm>
#include <cstring>

#include "app/TextCodec.h"
#include "app/ZiaError.h"
#include "data/isam/Isam.h"
#include "data/isam/IsamIO.h"

namespace {

enum : std::size_t {
    OffDeleteMark = 0,
    OffProductTag = 4,
    OffFormatVersion = 9,
    OffLastName = 11,
    OffFirstName = 37,
    OffMiddleName = 63,
    OffIDNumber = 89,
    OffGender = 105,
    OffAge = 107,
    OffResponses = 109,
    OffScaleScores = 253,
    OffReserved = 277,
    OffLanguage = 283,
};

void PutText(std::uint8_t* at, std::size_t capacity, const std::string& utf8)
{
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > capacity) bytes.resize(capacity);
    at[0] = std::uint8_t(bytes.size());
    std::memcpy(at + 1, bytes.data(), bytes.size());
}

std::string GetText(const std::uint8_t* at, std::size_t capacity)
{
    // A length byte past the capacity (a damaged record) reads as the capacity.
    const std::size_t length = std::min<std::size_t>(at[0], capacity);
    return Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(at + 1), length));
}

}  // namespace

TStoreRecord TZIAStore::ToRecord(const TRespData& resp)
{
    TStoreRecord record(RecordLength, 0);
    std::uint8_t* r = record.data();
    PutLE32(r + OffDeleteMark, std::uint32_t(resp.DeleteMark));
    PutText(r + OffProductTag, TRespData::ProductTagSize, resp.ProductTag());
    PutLE16(r + OffFormatVersion, std::uint16_t(resp.FormatVersion));
    PutText(r + OffLastName, TRespData::NameSize, resp.LastName());
    PutText(r + OffFirstName, TRespData::NameSize, resp.FirstName());
    PutText(r + OffMiddleName, TRespData::NameSize, resp.MiddleName());
    PutText(r + OffIDNumber, TRespData::IDNumberSize, resp.IDNumber());
    PutText(r + OffGender, TRespData::GenderSize, resp.Gender());
    PutLE16(r + OffAge, std::uint16_t(resp.Age));
    std::memcpy(r + OffResponses, resp.Responses.data(), ZIA_ITEMS);
    for (int i = 0; i < ZIA_SCALES; ++i)
        PutLE16(r + OffScaleScores + 2 * i,
                std::uint16_t(std::uint32_t(resp.ScaleScores[std::size_t(i)]) & 0xFFFF));
    // The reserved bytes stay zero.
    PutLE16(r + OffLanguage, std::uint16_t(resp.Language));
    return record;
}

void TZIAStore::FromRecord(const TStoreRecord& record, TRespData& resp)
{
    if (record.size() < std::size_t(RecordLength)) return;
    const std::uint8_t* r = record.data();
    resp.DeleteMark = std::int32_t(GetLE32(r + OffDeleteMark));
    resp.SetProductTag(GetText(r + OffProductTag, TRespData::ProductTagSize));
    resp.FormatVersion = std::int16_t(GetLE16(r + OffFormatVersion));
    resp.SetLastName(GetText(r + OffLastName, TRespData::NameSize));
    resp.SetFirstName(GetText(r + OffFirstName, TRespData::NameSize));
    resp.SetMiddleName(GetText(r + OffMiddleName, TRespData::NameSize));
    resp.SetIDNumber(GetText(r + OffIDNumber, TRespData::IDNumberSize));
    resp.SetGender(GetText(r + OffGender, TRespData::GenderSize));
    resp.Age = std::int16_t(GetLE16(r + OffAge));
    std::memcpy(resp.Responses.data(), r + OffResponses, ZIA_ITEMS);
    for (int i = 0; i < ZIA_SCALES; ++i)
        resp.ScaleScores[std::size_t(i)] = std::int16_t(GetLE16(r + OffScaleScores + 2 * i));
    resp.Language = std::int16_t(GetLE16(r + OffLanguage));
}

void TZIAStore::Open(const std::string& name)
{
    TWinStore::Open(name);
    try {
        // A file of our engine with records of another length is some other
        // program's: its records would read as blanks and every add fail.
        if (FileRecordLength() != RecordLength) {
            SetLastError(IsamRecordLengthMismatch);
            throw ZiaError(2533, "Open error: Unable to open " + name + ErrorSuffix());
        }
        TRespData resp;
        // The first respondent may be deleted at another workstation between
        // finding its key and reading it; the check then looks at the new
        // first one.  An index that keeps pointing at a deleted record is
        // damaged, and the last read's error stands.
        for (int attempt = 1;; ++attempt) {
            std::int32_t ref = 0;
            const std::string key = FirstKey(ref);
            if (key.empty()) {
                // An empty file is accepted; an index that cannot even give
                // its first key is not.
                if (IsamErrorClass(LastError()) >= 3)
                    throw ZiaError(2533, "Open error: Unable to open " + name + ErrorSuffix());
                return;
            }
            try {
                Read(resp, ref);
                break;
            } catch (const ZiaError&) {
                // The first respondent is being edited at another
                // workstation, which opened this file and so accepted it.
                if (LastError() == IsamRecordLocked) return;
                if (LastError() != IsamRecordDeleted || attempt == 5) throw;
            }
        }
        if (resp.ProductTag() != "ZIA")
            throw ZiaError(0, "Open error: " + name + " does not contain ZIA data.");
        if (resp.FormatVersion != 2)
            throw ZiaError(0, "Open error: You must rebuild " + name + " before continuing.");
    } catch (...) {
        CloseQuietly();
        throw;
    }
}

std::string TZIAStore::Add(const TRespData& resp) { return TWinStore::Add(ToRecord(resp)); }

void TZIAStore::Read(TRespData& resp, std::int32_t ref)
{
    TStoreRecord record;
    TWinStore::Read(record, ref);
    FromRecord(record, resp);
}

void TZIAStore::Update(const TRespData& resp, std::int32_t ref) { TWinStore::Update(ToRecord(resp), ref); }

#pragma once
// The respondent file store: TWinStore for respondents.  It converts between
// TRespData and the stored 285-byte record, and refuses files that do not hold
// this inventory's data.
//
// The stored record (little-endian; texts are a length byte followed by the
// capacity's worth of Windows-1252 characters):
//
//   offset size  field
//        0    4  DeleteMark (0 in a live record; the engine's mark in deleted ones)
//        4    5  ProductTag, capacity 4 ("ZIA")
//        9    2  FormatVersion (2)
//       11   26  LastName, capacity 25
//       37   26  FirstName, capacity 25
//       63   26  MiddleName, capacity 25
//       89   16  IDNumber, capacity 15
//      105    2  Gender, capacity 1
//      107    2  Age
//      109  144  Responses, item 1 first
//      253   24  ScaleScores: 12 x 16 bits, the low 16 bits of each value
//      277    6  reserved, zero
//      283    2  Language
//
// Bytes 4 to 284 are scrambled on disk (see TWinStore).
#include "data/RespData.h"
#include "data/WinStore.h"

class TZIAStore : public TWinStore {
public:
    static constexpr int RecordLength = 285;

    using TWinStore::Add;
    using TWinStore::Read;
    using TWinStore::TWinStore;
    using TWinStore::Update;

    // Opens the file and accepts it when its records are 285 bytes long and
    // it has none, or its first record in key order is a ZIA record of the
    // current layout (or is locked by a workstation that accepted it).
    void Open(const std::string& name) override;
    std::string Add(const TRespData& resp);
    // Reads a record for listing, export, or after locking it: the same thing.
    void Read(TRespData& resp, std::int32_t ref);
    void Update(const TRespData& resp, std::int32_t ref);

    // The stored form of a respondent (unscrambled), and back.  Reading leaves
    // ScoreSource as it was.
    static TStoreRecord ToRecord(const TRespData& resp);
    static void FromRecord(const TStoreRecord& record, TRespData& resp);
};

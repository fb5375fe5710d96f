// The respondent file store against a model.  The input is a list of
// operations (add, change, delete, reopen, close and rebuild, a second
// workstation that reads everything or tries to delete a record the first
// one is editing), each with its bytes.  The model keeps, for each key, the
// record slot it lives in and its 285 bytes.  Every call must do what the
// model says (the keys handed out, the errors raised); after each reopen and
// each rebuild, and at the end, the file lists exactly the model's keys in
// order and every record reads back byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ZiaError.h"
#include "data/ZIAStore.h"
#include "data/isam/IsamFile.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "finding: %s\n", what);
        std::abort();
    }
}

std::string& Folder()
{
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    for (const char* name : {"/GROUP.DAT", "/GROUP.IX"}) std::remove((Folder() + name).c_str());
    ::rmdir(Folder().c_str());
}

// The run's own folder under $TMPDIR (else /tmp), removed at exit.
const std::string& ScratchFolder()
{
    if (Folder().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-fuzz-store-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        Folder() = pattern;
        std::atexit(RemoveFolder);
    }
    return Folder();
}

class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    bool More() const { return FPos < FSize; }
    unsigned Next() { return FPos < FSize ? FData[FPos++] : 0; }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// A stored record (unscrambled) made from a seed: any bytes, but a live mark
// and the product tag and version the store accepts, so the file opens.
TStoreRecord Record(unsigned seed)
{
    TStoreRecord r(TZIAStore::RecordLength);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : r) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = std::uint8_t(x);
    }
    const std::uint8_t head[] = {0, 0, 0, 0, 3, 'Z', 'I', 'A', 0, 2, 0};
    std::copy(std::begin(head), std::end(head), r.begin());
    return r;
}

struct TEntry {
    std::int32_t Ref;
    TStoreRecord Bytes;
};
using TModel = std::map<std::string, TEntry>;

// The file lists the model's keys in order, each on its record, byte for byte.
void CheckFile(TZIAStore& store, const TModel& model)
{
    auto expected = model.begin();
    std::int32_t ref = 0;
    for (std::string key = store.FirstKey(ref); store.LastOK(); key = store.NextKey(ref), ++expected) {
        Check(expected != model.end(), "a key the model does not have");
        Check(key == expected->first, "the keys differ from the model's");
        Check(ref == expected->second.Ref, "a key on another record than the model's");
        TStoreRecord bytes;
        store.Read(bytes, ref);
        Check(bytes == expected->second.Bytes, "a record reads back other bytes");
    }
    Check(expected == model.end(), "a key of the model is missing");
}

const std::string& Pick(const TModel& model, unsigned n)
{
    auto it = model.begin();
    std::advance(it, long(n % model.size()));
    return it->first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = ScratchFolder() + "/GROUP.DAT";
    TZIAStore store;
    store.CreateFile(name, TZIAStore::RecordLength);
    store.Open(name);
    TModel model;
    std::int32_t slots = 0;  // slots in the data file, live or free
    TBytes in(data, size);
    int operations = 0;
    while (in.More() && ++operations <= 200) {
        const unsigned op = in.Next() % 8;
        const unsigned arg = in.Next() | (in.Next() << 8);
        switch (op) {
        case 0:
        case 1: {  // add
            const TStoreRecord record = Record(arg);
            const std::string expected =
                TWinStore::FormatKey(model.empty() ? 1 : std::stoi(model.rbegin()->first) + 1);
            const std::string key = store.Add(record);
            Check(key == expected, "an add gave another key than the largest plus one");
            const std::int32_t ref = store.Find(key);
            Check(ref >= 1 && ref <= slots + 1, "an add put the record outside the file");
            if (ref == slots + 1) ++slots;
            for (const auto& [k, e] : model) Check(e.Ref != ref, "an add took a live record's slot");
            model[key] = {ref, record};
            break;
        }
        case 2: {  // change
            if (model.empty()) break;
            const std::string key = Pick(model, arg);
            const std::int32_t ref = store.Find(key);
            Check(ref == model[key].Ref, "find gave another record than the model's");
            store.LockRecord(ref);
            const TStoreRecord record = Record(arg + 7);
            store.Update(record, ref);
            store.UnlockRecord(ref);
            model[key].Bytes = record;
            break;
        }
        case 3: {  // delete
            if (model.empty()) break;
            const std::string key = Pick(model, arg);
            store.Delete(key, store.Find(key));
            model.erase(key);
            break;
        }
        case 4:  // reopen
            store.Reopen();
            CheckFile(store, model);
            break;
        case 5: {  // close and rebuild: keys numbered again in the records' order in the file
            store.Close();
            Check(store.Restructure(name, TZIAStore::RecordLength), "restructure failed");
            Check(store.Reindex(name), "reindex failed");
            std::map<std::int32_t, TStoreRecord> bySlot;
            for (const auto& [key, entry] : model) bySlot[entry.Ref] = entry.Bytes;
            model.clear();
            std::int32_t n = 0;
            for (const auto& [ref, bytes] : bySlot) {
                ++n;
                model[TWinStore::FormatKey(n)] = {n, bytes};
            }
            slots = n;
            store.Open(name);
            CheckFile(store, model);
            break;
        }
        case 6: {  // another workstation opens the file and reads everything
            TZIAStore other;
            other.Open(name);
            CheckFile(other, model);
            break;
        }
        case 7: {  // another workstation edits a record: deleting it is refused, nothing changes
            if (model.empty()) break;
            const std::string key = Pick(model, arg);
            bool refused = false;
            {
                TZIAStore other;
                other.Open(name);
                other.LockRecord(other.Find(key));
                try {
                    store.Delete(key, store.Find(key));
                } catch (const ZiaError& e) {
                    refused = e.Code == 2539;
                }
            }
            Check(refused, "a record being edited elsewhere was deleted");
            CheckFile(store, model);
            break;
        }
        }
    }
    store.Reopen();
    CheckFile(store, model);
    store.Close();
    return 0;
}

#pragma once
// What the benchmarks share: a scratch folder of their own and a respondent
// file filled from a sample of the benchmark's choosing.
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "data/RespData.h"
#include "data/ZIAStore.h"

// A new folder named after the benchmark under $ZIA_BENCH_DIR, else /tmp;
// with a trailing "/".  The benchmark removes it when done.
inline std::string MakeBenchFolder(const std::string& name)
{
    const char* base = std::getenv("ZIA_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zia-bench-" + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder " + pattern);
    return pattern + "/";
}

// Creates the respondent file with sample(first) to sample(first + count - 1),
// keyed 00001 on in that order.
inline void MakeBenchFile(const std::string& name, int count, const std::function<TRespData(int)>& sample,
                          int first = 0)
{
    TZIAStore store;
    store.CreateFile(name, TZIAStore::RecordLength);
    store.Open(name);
    for (int i = first; i < first + count; ++i) store.Add(sample(i));
    store.Close();
}

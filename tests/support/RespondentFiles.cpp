/*
 * Builds, fills and reads respondent files through TZIAStore, and forks a second process that
 * holds a record lock. TOtherWorkstation's constructor returns only after the child has tried its
 * lock. Its destructor releases the child and reaps it.
 */
#include "support/RespondentFiles.h"

#include "data/ZIAStore.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TRespData Person(const std::string& last, const std::string& first, const std::string& id,
                 const std::string& gender, int age)
{
    TRespData r;
    r.SetLastName(last);
    r.SetFirstName(first);
    r.SetIDNumber(id);
    r.SetGender(gender);
    r.Age = static_cast<std::int16_t>(age);
    std::string responses;
    // Item i gets B when i*7 plus the length of the last name is a multiple of 3. "Ng" starts A,
    // B, A, and last names whose lengths differ by 3 get the same responses.
    for (int i = 0; i < ZIA_ITEMS; ++i) responses += (i * 7 + static_cast<int>(last.size())) % 3 ? 'A' : 'B';
    r.SetResponsesText(responses);
    return r;
}

void MakeRespondentFile(const std::string& name, const std::vector<TRespData>& people)
{
    TZIAStore store;
    store.CreateFile(name, TZIAStore::RecordLength);
    store.Open(name);
    for (const TRespData& r : people) store.Add(r);
    store.Close();
}

std::vector<TRespData> ReadAll(const std::string& name)
{
    TZIAStore store;
    store.Open(name);
    std::vector<TRespData> people;
    std::int32_t ref = 0;
    // ref is set by FirstKey and NextKey and addresses the record that Read fetches. The loop
    // stops at the first failed or empty key.
    for (std::string key = store.FirstKey(ref); store.LastOK() && !key.empty(); key = store.NextKey(ref)) {
        TRespData r;
        store.Read(r, ref);
        people.push_back(r);
    }
    store.Close();
    return people;
}

std::vector<std::string> LastNames(const std::vector<TRespData>& people)
{
    std::vector<std::string> names;
    for (const TRespData& r : people) names.push_back(r.LastName());
    return names;
}

TOtherWorkstation::TOtherWorkstation(const std::string& file, const std::string& key)
{
    EXPECT_EQ(::pipe(Go), 0);
    EXPECT_EQ(::pipe(Ready), 0);
    Pid = ::fork();
    // The child sends 0 only after opening the file and taking the lock succeed, then blocks on Go
    // while still holding them. _exit skips the store's destructor and the exit handlers.
    if (Pid == 0) {
        int status = 1;
        TZIAStore store;  // held, with its lock, until the test lets go
        try {
            store.Open(file);
            store.LockRecord(store.Find(key));
            status = 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "other workstation: %s\n", e.what());
        }
        char c = char(status);
        (void)!::write(Ready[1], &c, 1);
        (void)!::read(Go[0], &c, 1);
        ::_exit(status);
    }
    char c = 1;
    EXPECT_EQ(::read(Ready[0], &c, 1), 1);
    EXPECT_EQ(c, 0) << "the other workstation could not lock " << key;
}

TOtherWorkstation::~TOtherWorkstation()
{
    // The write lets the child exit, and it is reaped before the pipes close.
    char c = 0;
    (void)!::write(Go[1], &c, 1);
    int status = 0;
    ::waitpid(Pid, &status, 0);
    for (int fd : {Go[0], Go[1], Ready[0], Ready[1]}) ::close(fd);
}

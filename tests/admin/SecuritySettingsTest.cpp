/*
 * Tests the security settings and the password check. Settings are normalized, then saved to a
 * file only its owner can read and write, with the password not stored as plain text, and loaded
 * back equal. A missing file loads the defaults, and an unwritable path throws ZiaError.
 */
#include "admin/SecuritySettings.h"
#include "app/ZiaError.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(SecuritySettings, RoundTripOwnerOnlyAndNotInPlainText)
{
    TScratchDir scratch("zia-sec");
    const fs::path dir = scratch.Folder();
    const std::string path = (dir / "NORVAZIA.SEC").string();
    TSecuritySettings s;
    s.Password = "Secret99";
    s.CheckAtStart = true;
    s.DisableWindowsKeys = true;
    // Normalize upper-cases the password, so "Secret99" is saved as "SECRET99".
    s.Normalize();
    EXPECT_EQ(s.Password, "SECRET99");
    s.Save(path);

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("SECRET99"), std::string::npos);

    TSecuritySettings back;
    back.Load(path);
    EXPECT_EQ(back, s);

    TSecuritySettings missing;
    missing.Load((dir / "none").string());
    EXPECT_EQ(missing, TSecuritySettings());
    // The folder "no/such" does not exist, so Save throws.
    EXPECT_THROW(s.Save((dir / "no/such/file").string()), ZiaError);
    fs::remove_all(dir);
}

TEST(SecuritySettings, NoPasswordMeansNoChecksAndLongOnesAreCut)
{
    TSecuritySettings s;
    s.CheckAtStart = s.CheckAtAdminEnd = true;
    // With no password, Normalize turns both checks off.
    s.Normalize();
    EXPECT_FALSE(s.CheckAtStart || s.CheckAtAdminEnd);
    s.Password = "abcdefghijklmnop";
    s.Normalize();
    // Normalize cuts the password to twelve characters: sixteen letters keep their first twelve,
    // upper-cased.
    EXPECT_EQ(s.Password, "ABCDEFGHIJKL");
    for (const std::string pw : {"", "A", "ÉCOLE", "x'y=z;[]"})
        EXPECT_EQ(TSecuritySettings::Unscramble(TSecuritySettings::Scramble(pw)), pw);
    EXPECT_EQ(TSecuritySettings::Unscramble("zz"), "");
}

TEST(PasswordCheck, ThreeTriesAndCaseDoesNotMatter)
{
    TPasswordCheck check("Secret");
    EXPECT_EQ(check.Try("secret"), TPasswordCheck::Result::Accepted);
    EXPECT_EQ(check.Try("wrong"), TPasswordCheck::Result::Refused);
    EXPECT_EQ(check.Try("wrong"), TPasswordCheck::Result::Refused);
    // The third failure answers Exhausted, not Refused. The accepted first try is not counted, so
    // FailedTries is 3.
    EXPECT_EQ(check.Try("wrong"), TPasswordCheck::Result::Exhausted);
    EXPECT_EQ(check.FailedTries(), 3);
}

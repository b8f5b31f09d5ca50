#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/AccessRights.h"

namespace {

using Bytes = SecurityBytes;

// S-1-5-32-544 (Administrators) and S-1-1-0 (Everyone): entries beside ours.
const Bytes kAdmins = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 0x02, 0, 0};
const Bytes kEveryone = {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
const Bytes kUsers = UsersGroupSid();

constexpr std::uint32_t kReadExecute = 0x001200A9;
constexpr std::uint32_t kFullControl = 0x001F01FF;
constexpr std::uint8_t kOiCi = kObjectInherit | kContainerInherit;

// An allow or deny entry as Windows lays it out.
Bytes Ace(std::uint8_t type, std::uint8_t flags, std::uint32_t mask, const Bytes& sid) {
    const std::size_t size = 8 + sid.size();
    Bytes ace = {type,
                 flags,
                 std::uint8_t(size),
                 std::uint8_t(size >> 8),
                 std::uint8_t(mask),
                 std::uint8_t(mask >> 8),
                 std::uint8_t(mask >> 16),
                 std::uint8_t(mask >> 24)};
    ace.insert(ace.end(), sid.begin(), sid.end());
    return ace;
}

Bytes Allow(std::uint8_t flags, std::uint32_t mask, const Bytes& sid) { return Ace(0, flags, mask, sid); }
Bytes Deny(std::uint8_t flags, std::uint32_t mask, const Bytes& sid) { return Ace(1, flags, mask, sid); }

// An ACL of the entries, `slack` unused bytes after them.
Bytes Acl(const std::vector<Bytes>& aces, std::uint8_t revision = 2, std::size_t slack = 0) {
    Bytes body;
    for (const Bytes& ace : aces) body.insert(body.end(), ace.begin(), ace.end());
    body.resize(body.size() + slack, 0);
    const std::size_t size = 8 + body.size();
    Bytes acl = {revision, 0, std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(aces.size()), 0, 0, 0};
    acl.insert(acl.end(), body.begin(), body.end());
    return acl;
}

TEST(AccessRights, UsersGroupSidIsTheBuiltinUsersGroup) {
    // S-1-5-32-545 spelled out byte by byte.
    const Bytes expected = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
                            0x20, 0x00, 0x00, 0x00, 0x21, 0x02, 0x00, 0x00};
    EXPECT_EQ(UsersGroupSid(), expected);
    EXPECT_TRUE(IsValidSid(expected));
}

TEST(AccessRights, ProfileGrantOnAnEmptyAclIsOneInheritableModifyEntry) {
    // The whole result spelled out, independent of the helpers above.
    const Bytes expected = {0x02, 0x00, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00,  // revision 2, size 32, one entry
                            0x00, 0x03, 0x18, 0x00,  // allow, OI|CI, 24 bytes
                            0xBF, 0x01, 0x13, 0x00,  // modify
                            0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
                            0x20, 0x00, 0x00, 0x00, 0x21, 0x02, 0x00, 0x00};
    EXPECT_EQ(WithGrant(Acl({}), ProfileFolderGrant()), expected);
}

TEST(AccessRights, RegistryGrantIsInheritedBySubkeysOnly) {
    const Grant grant = RegistryKeyGrant();
    EXPECT_EQ(grant.sid, kUsers);
    EXPECT_EQ(grant.mask, 0x0003001Fu);  // KEY_READ | KEY_WRITE | DELETE
    EXPECT_EQ(grant.inheritance, kContainerInherit);
}

struct GrantCase {
    std::string name;
    Bytes acl;
    Grant grant;
    Bytes expected;
};

std::vector<GrantCase> GrantCases() {
    const Grant profile = ProfileFolderGrant();
    const Grant key = RegistryKeyGrant();
    const Bytes ours = Allow(kOiCi, kModifyFileRights, kUsers);
    const Bytes inheritedAdmins = Allow(kInheritedAce | kOiCi, kFullControl, kAdmins);
    const Bytes inheritedUsers = Allow(kInheritedAce | kOiCi, kReadExecute, kUsers);
    return {
        {"EmptyAcl", Acl({}), profile, Acl({ours})},
        {"BeforeInheritedEntries", Acl({inheritedAdmins, inheritedUsers}), profile,
         Acl({ours, inheritedAdmins, inheritedUsers})},
        {"AfterExplicitDenyBeforeInherited", Acl({Deny(0, kFullControl, kEveryone), inheritedUsers}), profile,
         Acl({Deny(0, kFullControl, kEveryone), ours, inheritedUsers})},
        {"AfterOtherExplicitAllows", Acl({Allow(kOiCi, kFullControl, kAdmins), inheritedUsers}), profile,
         Acl({Allow(kOiCi, kFullControl, kAdmins), ours, inheritedUsers})},
        {"ExplicitUsersEntryGainsTheBits", Acl({Allow(kOiCi, kReadExecute, kUsers), inheritedAdmins}), profile,
         Acl({Allow(kOiCi, kReadExecute | kModifyFileRights, kUsers), inheritedAdmins})},
        {"UsersEntryWithOtherInheritanceIsLeftAlone", Acl({Allow(0, kReadExecute, kUsers)}), profile,
         Acl({Allow(0, kReadExecute, kUsers), ours})},
        {"InheritOnlyEntryDoesNotCount", Acl({Allow(kOiCi | kInheritOnly, kModifyFileRights, kUsers)}), profile,
         Acl({Allow(kOiCi | kInheritOnly, kModifyFileRights, kUsers), ours})},
        {"DenyForUsersIsNotAGrant", Acl({Deny(kOiCi, kModifyFileRights, kUsers)}), profile,
         Acl({Deny(kOiCi, kModifyFileRights, kUsers), ours})},
        {"AlreadyGrantedExplicitly", Acl({Allow(kOiCi, kFullControl, kUsers), inheritedAdmins}), profile,
         Acl({Allow(kOiCi, kFullControl, kUsers), inheritedAdmins})},
        {"AlreadyGrantedByInheritance", Acl({Allow(kInheritedAce | kOiCi, kModifyFileRights, kUsers)}), profile,
         Acl({Allow(kInheritedAce | kOiCi, kModifyFileRights, kUsers)})},
        {"GrantWithoutFileInheritanceIsNotEnough", Acl({Allow(kContainerInherit, kModifyFileRights, kUsers)}), profile,
         Acl({Allow(kContainerInherit, kModifyFileRights, kUsers), ours})},
        {"UnusedBytesStayAfterTheEntries", Acl({Allow(0, kFullControl, kAdmins)}, 2, 12), profile,
         Acl({Allow(0, kFullControl, kAdmins), ours}, 2, 12)},
        {"ObjectAclRevisionIsKept", Acl({}, 4), profile, Acl({ours}, 4)},
        {"RegistryKey", Acl({Allow(kInheritedAce | kContainerInherit, kReadExecute, kUsers)}), key,
         Acl({Allow(kContainerInherit, kModifyKeyRights, kUsers),
              Allow(kInheritedAce | kContainerInherit, kReadExecute, kUsers)})},
    };
}

class WithGrantTest : public ::testing::TestWithParam<GrantCase> {};

TEST_P(WithGrantTest, AddsTheGrantInWindowsOrder) {
    const GrantCase& c = GetParam();
    const auto result = WithGrant(c.acl, c.grant);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
    EXPECT_EQ(Grants(*result, c.grant), true);
    // A second install leaves the rights as the first one set them.
    EXPECT_EQ(WithGrant(*result, c.grant), result);
}

INSTANTIATE_TEST_SUITE_P(AccessRights, WithGrantTest, ::testing::ValuesIn(GrantCases()),
                         [](const auto& param) { return param.param.name; });

struct MalformedCase {
    std::string name;
    Bytes acl;
};

std::vector<MalformedCase> MalformedCases() {
    const Bytes good = Acl({Allow(0, kFullControl, kAdmins)});
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    return {
        {"ShorterThanHeader", Bytes(good.begin(), good.begin() + 7)},
        {"SizeBeyondTheBytes", Bytes(good.begin(), good.end() - 1)},
        {"SizeBelowHeader", changed(2, 4)},
        {"CountBeyondTheEntries", changed(4, 2)},
        {"EntrySizeBelowItsHeader", changed(10, 3)},
        {"EntrySizeBeyondTheAcl", changed(10, std::uint8_t(good.size()))},
    };
}

class MalformedAclTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedAclTest, IsRefused) {
    EXPECT_EQ(WithGrant(GetParam().acl, ProfileFolderGrant()), std::nullopt);
    EXPECT_EQ(Grants(GetParam().acl, ProfileFolderGrant()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(AccessRights, MalformedAclTest, ::testing::ValuesIn(MalformedCases()),
                         [](const auto& param) { return param.param.name; });

TEST(AccessRights, AnInvalidSidIsNotGranted) {
    for (const Bytes& sid : {Bytes{}, Bytes{1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0}, Bytes{2, 0, 0, 0, 0, 0, 0, 5}}) {
        EXPECT_FALSE(IsValidSid(sid));
        EXPECT_EQ(WithGrant(Acl({}), Grant{sid, kModifyFileRights, kOiCi}), std::nullopt);
    }
}

struct GrantsCase {
    std::string name;
    Bytes acl;
    bool expected;
};

// What a file saved in Profile\ carries: the folder's entry, inherited, without
// inheritance of its own (a file hands nothing on).
std::vector<GrantsCase> FileCases() {
    return {
        {"InheritedModify", Acl({Allow(kInheritedAce, kModifyFileRights, kUsers)}), true},
        {"InheritedFullControl", Acl({Allow(kInheritedAce, kFullControl, kUsers)}), true},
        {"ReadOnly", Acl({Allow(kInheritedAce, kReadExecute, kUsers)}), false},
        {"OtherGroup", Acl({Allow(kInheritedAce, kModifyFileRights, kAdmins)}), false},
        {"DenyOnly", Acl({Deny(kInheritedAce, kModifyFileRights, kUsers)}), false},
        {"Empty", Acl({}), false},
    };
}

class GrantsTest : public ::testing::TestWithParam<GrantsCase> {};

TEST_P(GrantsTest, ReadsAFilesRights) {
    EXPECT_EQ(Grants(GetParam().acl, Grant{kUsers, kModifyFileRights, 0}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AccessRights, GrantsTest, ::testing::ValuesIn(FileCases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace

#include <gtest/gtest.h>

#include "app/RemoteRequest.h"

namespace {

TEST(RemoteRequest, EncodesAsTheLayoutSaysAndReadsBack) {
    std::vector<std::uint8_t> bytes = EncodeRemoteRequest({RemoteCommand::SwitchProfile, 2, 0x01020304});
    const std::vector<std::uint8_t> expected = {'Q', '7', 'T', 'R', 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(bytes, expected);
    RemoteAnswer answer = RemoteAnswer::Done;
    std::optional<RemoteRequest> read = DecodeRemoteRequest(bytes, answer);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->command, RemoteCommand::SwitchProfile);
    EXPECT_EQ(read->profile, 2);
    EXPECT_EQ(read->senderProcess, 0x01020304u);
}

TEST(RemoteRequest, WhatIsNotARequestOfThisVersionIsRefused) {
    const std::vector<std::uint8_t> good = EncodeRemoteRequest({RemoteCommand::Apply, 0, 7});
    struct Case {
        const char* what;
        std::size_t offset;  // the byte changed, or the length cut to
        int value;  // the new byte; -1: cut
        RemoteAnswer answer;
    } cases[] = {
        {"no magic", 0, 'X', RemoteAnswer::BadRequest},    {"version 2", 4, 2, RemoteAnswer::UnknownVersion},
        {"version 0", 4, 0, RemoteAnswer::UnknownVersion}, {"command 0", 8, 0, RemoteAnswer::BadRequest},
        {"command 3", 8, 3, RemoteAnswer::BadRequest},     {"apply with a profile", 12, 1, RemoteAnswer::BadRequest},
        {"cut short", 19, -1, RemoteAnswer::BadRequest},   {"header alone", 8, -1, RemoteAnswer::BadRequest},
        {"nothing", 0, -1, RemoteAnswer::BadRequest},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.value < 0)
            bytes.resize(c.offset);
        else
            bytes[c.offset] = std::uint8_t(c.value);
        RemoteAnswer answer = RemoteAnswer::Done;
        EXPECT_FALSE(DecodeRemoteRequest(bytes, answer)) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
    }
    // Profiles 1 to 5 (0 to 4) and no other.
    for (int profile : {-1, 5, 6}) {
        std::vector<std::uint8_t> bytes = EncodeRemoteRequest({RemoteCommand::SwitchProfile, profile, 7});
        RemoteAnswer answer = RemoteAnswer::Done;
        EXPECT_FALSE(DecodeRemoteRequest(bytes, answer)) << profile;
        EXPECT_EQ(answer, RemoteAnswer::BadRequest);
    }
}

TEST(RemoteRequest, TheRulesOfWhatIsRefused) {
    const RemoteRequest switchTo{RemoteCommand::SwitchProfile, 2, 7};
    const RemoteRequest apply{RemoteCommand::Apply, 0, 7};
    const RemoteFacts ready{.sameSession = true, .mouseConnected = true, .dialogOpen = false, .unappliedEdits = false};
    struct Case {
        const char* what;
        RemoteFacts facts;
        RemoteAnswer forSwitch, forApply;
    } cases[] = {
        {"ready", ready, RemoteAnswer::Done, RemoteAnswer::Done},
        {"another session", {false, true, false, false}, RemoteAnswer::OtherSession, RemoteAnswer::OtherSession},
        {"another session, nothing else right",
         {false, false, true, true},
         RemoteAnswer::OtherSession,
         RemoteAnswer::OtherSession},
        {"a dialog open", {true, true, true, false}, RemoteAnswer::DialogOpen, RemoteAnswer::DialogOpen},
        {"a dialog open, unplugged", {true, false, true, false}, RemoteAnswer::DialogOpen, RemoteAnswer::DialogOpen},
        {"unplugged", {true, false, false, false}, RemoteAnswer::NotConnected, RemoteAnswer::NotConnected},
        {"unplugged with edits", {true, false, false, true}, RemoteAnswer::NotConnected, RemoteAnswer::NotConnected},
        {"edits", {true, true, false, true}, RemoteAnswer::UnappliedEdits, RemoteAnswer::Done},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideRemote(switchTo, c.facts), c.forSwitch) << c.what;
        EXPECT_EQ(DecideRemote(apply, c.facts), c.forApply) << c.what;
    }
}

TEST(RemoteRequest, ExitStatusAndWhatIsSaid) {
    struct Case {
        std::optional<RemoteAnswer> answer;
        int status;
        const char* says;
    } cases[] = {
        {std::nullopt, 3, nullptr},
        {RemoteAnswer::Done, 0, "done"},
        {RemoteAnswer::NotConnected, 1, "refused: the mouse is not connected"},
        {RemoteAnswer::DialogOpen, 1, "refused: a dialog of the program is open"},
        {RemoteAnswer::UnappliedEdits, 1, "refused: the page holds changes not yet applied"},
        {RemoteAnswer::OtherSession, 1, "refused: the program runs in another user's session"},
        {RemoteAnswer::UnknownVersion, 1, "refused: the program takes another version of requests"},
        {RemoteAnswer::BadRequest, 1, "refused: the program does not take this request"},
        {RemoteAnswer::WriteFailed, 1, "the settings did not reach the mouse"},
        {RemoteAnswer(0), 1, "the program does not take requests (an older version)"},
        {RemoteAnswer(42), 1, "the program answered 42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteExitStatus(c.answer), c.status);
        if (c.answer) {
            EXPECT_EQ(RemoteAnswerText(std::intptr_t(*c.answer)), c.says);
        }
    }
}

}  // namespace

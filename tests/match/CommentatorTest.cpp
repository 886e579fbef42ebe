// The commentator picks its clips from a small file of its own; sounds play on the null
// audio device, where a started clip keeps playing for its whole length.
#include "match/Commentator.h"

#include "Core/ContentManager.h"
#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace
{
// Gives each test a folder of its own with one voice file, loaded under four aliases. The tests
// write their line files into that folder and then make the commentators they need.
class CommentatorTest : public ::testing::Test
{
protected:
    CommentatorTest() : inside(folder.path)
    {
        // Two seconds: long enough to still be playing when the next clip is asked for.
        WriteWav(folder.path / "Content/voice.wav", 88200);
        // Keeps whatever loading prints out of the test's output. Only one capture of stdout can
        // run at a time, so it has to end here before a test body starts its own.
        testing::internal::CaptureStdout();
        // All four aliases share one recording, so the tests tell clips apart by their place in
        // the list, their event or their alias, not by their sound.
        for (const char* alias : {"a_zero", "b_one", "c_any", "start"})
        {
            content.LoadSound(alias, "Content/voice.wav");
        }
        testing::internal::GetCapturedStdout();
    }

    // The index in its moment's list of the clip now playing; -1 for none.
    static int CurrentIndex(const Commentator& commentator, const std::string& eventName)
    {
        // The clip is recognised by its address, not by its contents, so two clips with equal
        // fields would still be told apart.
        const auto& list = commentator.Clips(eventName);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            if (list[i].get() == commentator.CurrentClip())
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The order matters: inside is built from folder.path, so folder must come first. Destruction
    // runs the other way, content going first and the folder last.
    TempFolder folder;
    WorkingDirectory inside;
    ContentManager content;
};

TEST_F(CommentatorTest, APlayersRequestChoosesAmongItsOwnClipsAndThoseForAnyone)
{
    // Keys are read in sorted order: the clips for player 0, player 1 and anyone.
    folder.Write("Config/Lines.ini", "[Hit]\nc_any = -1\nb_one = 1\na_zero = 0\n");
    // The file lists the keys backwards, so the indices below hold only if the list is sorted: 0
    // is a_zero, 1 is b_one, 2 is c_any.
    Commentator commentator(&content);
    commentator.Load("Config/Lines.ini");
    ASSERT_EQ(commentator.Clips("Hit").size(), 3u);

    struct Case
    {
        int player;
        std::set<int> chosen; // indices of the clips that may answer
    };
    // Player 1 may get b_one or c_any, hence {1, 2}. Player 5 has no clip of its own and -1 names
    // no player, so both are left with c_any at index 2.
    for (const Case& c : {Case{1, {1, 2}}, Case{0, {0, 2}}, Case{-1, {2}}, Case{5, {2}}})
    {
        // Each case starts from the same seed of std::rand, so choices drawn from it do not depend
        // on the cases before.
        std::srand(7);
        std::set<int> seen;
        // With at most two clips to choose from, 200 requests make it practically certain that
        // each possible one turns up, so the set can be compared exactly.
        for (int request = 0; request < 200; ++request)
        {
            // Without this the clip of the request before would still be playing, the new request
            // would be dropped and the same index would be counted again.
            commentator.Hush();
            commentator.Play("Hit", c.player);
            seen.insert(CurrentIndex(commentator, "Hit"));
        }
        EXPECT_EQ(seen, c.chosen) << "player " << c.player;
    }
}

TEST_F(CommentatorTest, AClipAskedForWhileAnotherPlaysIsDropped)
{
    folder.Write("Config/Lines.ini", "[GameStarted]\nstart = -1\n[Inactivity]\nc_any = -1\n");
    Commentator commentator(&content);
    commentator.Load("Config/Lines.ini");
    commentator.Play("GameStarted", -1);
    ASSERT_NE(commentator.CurrentClip(), nullptr);
    EXPECT_EQ(commentator.Voice().getStatus(), sf::Sound::Playing);

    // The first clip is still playing, so this request changes nothing, nor is it kept for later.
    commentator.Play("Inactivity", -1);
    EXPECT_EQ(commentator.CurrentClip()->eventName, "GameStarted");

    // Once the voice is silent, the same request is answered at once.
    commentator.Hush();
    commentator.Play("Inactivity", -1);
    ASSERT_NE(commentator.CurrentClip(), nullptr);
    EXPECT_EQ(commentator.CurrentClip()->eventName, "Inactivity");
    EXPECT_EQ(commentator.Voice().getStatus(), sf::Sound::Playing);
}

TEST_F(CommentatorTest, TheNextMatchsCommentatorHasTheClipsReadBeforeTheDataFolderWent)
{
    folder.Write("Config/Lines.ini", "[GameStarted]\nstart = -1\n[Hit]\nb_one = 1\n");
    // This commentator is gone at the end of the statement, so the clips the later ones find
    // cannot have been kept in it. The folder with the line file is removed right after.
    Commentator(&content).Load("Config/Lines.ini");
    std::filesystem::remove_all(folder.path / "Config");

    testing::internal::CaptureStdout();
    // Two more matches, each with a new commentator, show that the copy can be used repeatedly.
    for (int match = 2; match <= 3; ++match)
    {
        Commentator commentator(&content);
        commentator.Load("Config/Lines.ini");
        ASSERT_EQ(commentator.Clips("Hit").size(), 1u) << match;
        EXPECT_EQ(commentator.Clips("Hit")[0]->playerNumber, 1);
        commentator.Play("GameStarted", -1);
        ASSERT_NE(commentator.CurrentClip(), nullptr) << match;
        EXPECT_EQ(commentator.CurrentClip()->soundAlias, "start");
        EXPECT_EQ(commentator.Voice().getStatus(), sf::Sound::Playing) << match;
        ASSERT_NE(commentator.Voice().getBuffer(), nullptr);
        // The whole recording is there, all 88200 samples the fixture wrote, not just the clip's
        // name.
        EXPECT_EQ(commentator.Voice().getBuffer()->getSampleCount(), 88200u);
    }
    // The file failed to open for both matches, yet the warning stands here once.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Config/Lines.ini cannot be read any more; the game goes on with the copy "
              "read before.\n");
}

TEST_F(CommentatorTest, KeysNamingNoSoundAreSkippedAndEachLoadStartsAfresh)
{
    folder.Write("Config/Old.ini", "[GameStarted]\nstart = -1\n");
    folder.Write(
        "Config/Lines.ini",
        "[Hit]\nmissing = 0\nb_one = 1\n[Quiet]\nnothing = -1\n[GameStarted]\nc_any = 3\n");
    Commentator commentator(&content);
    commentator.Load("Config/Old.ini");
    // The old clip is playing when the second file is loaded, so the checks below also show that a
    // load stops the voice.
    commentator.Play("GameStarted", -1);
    commentator.Load("Config/Lines.ini");
    // The current clip is cleared as well, so nobody is left holding a pointer to a clip of the
    // old list.
    EXPECT_EQ(commentator.CurrentClip(), nullptr);

    // The key missing names no loaded sound and leaves no gap: b_one moves up to index 0.
    ASSERT_EQ(commentator.Clips("Hit").size(), 1u);
    const CommentatorClip& hit = *commentator.Clips("Hit")[0];
    EXPECT_EQ(hit.eventName, "Hit");
    EXPECT_EQ(hit.playerNumber, 1);
    EXPECT_EQ(hit.soundAlias, "b_one");
    EXPECT_FALSE(commentator.Voice().getLoop());
    EXPECT_EQ(commentator.Voice().getPitch(), 1.0f);
    EXPECT_EQ(commentator.Voice().getVolume(), 100.0f);
    EXPECT_NE(commentator.Voice().getStatus(), sf::Sound::Playing) << "the old clip is silent";
    // The moment's only key names no sound, so its list is empty. Playing it further down must
    // then leave no current clip.
    EXPECT_TRUE(commentator.Clips("Quiet").empty());
    ASSERT_EQ(commentator.Clips("GameStarted").size(), 1u);
    // The old file gave this moment a clip for anyone, -1, so a 3 in a list of one shows that the
    // lists were replaced and not merged.
    EXPECT_EQ(commentator.Clips("GameStarted")[0]->playerNumber, 3) << "the old clip is gone";

    commentator.Play("Quiet", -1);
    EXPECT_EQ(commentator.CurrentClip(), nullptr);
}
// A clip becomes a sound only while it speaks, with the samples its file holds: the content
// makes no sound of its own for any clip.
TEST_F(CommentatorTest, OnlyTheClipSpeakingIsMadeIntoASoundWithItsFilesSamples)
{
    // A length unlike the fixture's 88200 samples, so the sample count alone tells which file is
    // being spoken.
    WriteWav(folder.path / "Content/short.wav", 4410);
    testing::internal::CaptureStdout();
    content.LoadSound("short", "Content/short.wav");
    testing::internal::GetCapturedStdout();
    folder.Write("Config/Lines.ini", "[Hit]\nshort = -1\n[Quiet]\nstart = -1\n");
    Commentator commentator(&content);
    commentator.Load("Config/Lines.ini");
    struct Case
    {
        const char* eventName;
        std::size_t samples;
    };
    // Hit comes a second time so that the voice must also change back from the long recording to
    // the short one.
    for (const Case& c : {Case{"Hit", 4410}, Case{"Quiet", 88200}, Case{"Hit", 4410}})
    {
        SCOPED_TRACE(c.eventName);
        commentator.Hush();
        commentator.Play(c.eventName, -1);
        ASSERT_NE(commentator.Voice().getBuffer(), nullptr);
        EXPECT_EQ(commentator.Voice().getBuffer()->getSampleCount(), c.samples);
        EXPECT_EQ(commentator.Voice().getStatus(), sf::Sound::Playing);
        EXPECT_FALSE(content.SoundBufferMade("short"));
        EXPECT_FALSE(content.SoundBufferMade("start"));
    }
    // Asked for by name, the content's own sound has the same samples.
    const sf::SoundBuffer* own = content.GetSoundBuffer("short");
    ASSERT_NE(own, nullptr);
    // Asking for the buffer by name is what makes it. The flag was still false in the loop above,
    // although the clip had been spoken twice.
    EXPECT_TRUE(content.SoundBufferMade("short"));
    commentator.Hush();
    commentator.Play("Hit", -1);
    ASSERT_NE(commentator.Voice().getBuffer(), nullptr);
    const sf::SoundBuffer& spoken = *commentator.Voice().getBuffer();
    // This must hold before the samples are compared: std::equal reads as many from the spoken
    // buffer as the content's own has, and would run past the end of a shorter one.
    ASSERT_EQ(spoken.getSampleCount(), own->getSampleCount());
    EXPECT_TRUE(std::equal(own->getSamples(), own->getSamples() + own->getSampleCount(),
                           spoken.getSamples()));
    EXPECT_EQ(spoken.getSampleRate(), own->getSampleRate());
    EXPECT_EQ(spoken.getChannelCount(), own->getChannelCount());
}
} // namespace

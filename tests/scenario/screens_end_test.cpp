// The clear and boss-rush results, the unlock notice and the two score tables they record into.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/png_write.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "shell/end_screens.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/scenario/screens_fixture.h"

namespace {
using screens_test::Frames;
using screens_test::SameDate;
namespace key = keycode;

// Old entries are told apart by their year: entry k of a prepared table is dated 2000 + k.
DateTimeRecord OldDate(int k) { return {2000 + k, 1, 2, 3, 4, 5}; }
const DateTimeRecord kNow{2031, 7, 8, 9, 11, 12};

class ScoreTables : public screens_test::ScreenTest {
 protected:
  void SetClearTable(const std::array<int, 6>& lives) {
    for (int k = 0; k < 6; ++k) {
      saveRecord.clearLives[k] = lives[k];
      saveRecord.clearDates[k] = OldDate(k);
    }
  }
  void SetBossRushTable(const std::array<int, 6>& times) {
    for (int k = 0; k < 6; ++k) {
      saveRecord.bossRushTimes[k] = times[k];
      saveRecord.bossRushDates[k] = OldDate(k);
    }
  }
  void InstallClock() {
    Frames f;
    f.localTime = kNow;
    headless::Install(f.Script());
  }
  // The table after an insertion, as (value, where it came from): -1 the new entry, k old entry k.
  struct Entry {
    int value, from;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> Table(const int (&values)[6], const DateTimeRecord (&dates)[6]) {
    std::vector<Entry> out;
    for (int k = 0; k < 6; ++k) out.push_back({values[k], SameDate(dates[k], kNow) ? -1 : dates[k].year - 2000});
    return out;
  }
};

TEST_F(ScoreTables, ClearTableTakesANewEntryAboveEqualScores) {
  struct Case {
    const char* name;
    std::array<int, 6> table;
    int lives;
    std::vector<Entry> expected;
  };
  const Case cases[] = {
      {"tie in the middle", {3, 2, 2, 1, -99, -99}, 2, {{3, 0}, {2, -1}, {2, 1}, {2, 2}, {1, 3}, {-99, 4}}},
      {"a full table of equals", {3, 3, 3, 3, 3, 3}, 3, {{3, -1}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
      {"-99 on the defaults",
       {-99, -99, -99, -99, -99, -99},
       -99,
       {{-99, -1}, {-99, 0}, {-99, 1}, {-99, 2}, {-99, 3}, {-99, 4}}},
      {"worse than all six", {3, 3, 2, 2, 1, 1}, 0, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClearTable(c.table);
    InstallClock();
    InsertClearScore(c.lives);
    EXPECT_EQ(Table(saveRecord.clearLives, saveRecord.clearDates), c.expected);
  }
}

TEST_F(ScoreTables, ANewEntryLandsAtEachRank) {
  // Distinct scores 10, 8, ... 0: a new score between two of them lands at the slot below the
  // better one; the last one below all six changes nothing.
  for (int rank = 0; rank <= 6; ++rank) {
    SCOPED_TRACE(testing::Message() << "rank " << rank);
    SetClearTable({10, 8, 6, 4, 2, 0});
    SetBossRushTable({100, 200, 300, 400, 500, 600});
    InstallClock();
    InsertClearScore(11 - 2 * rank);
    InsertBossRushTime(50 + 100 * rank);
    for (const auto& table : {Table(saveRecord.clearLives, saveRecord.clearDates),
                              Table(saveRecord.bossRushTimes, saveRecord.bossRushDates)}) {
      for (int k = 0; k < 6; ++k) {
        const int expectedFrom = k < rank ? k : k == rank ? -1 : k - 1;
        EXPECT_EQ(table[k].from, expectedFrom) << "slot " << k;
      }
    }
    if (rank < 6) {
      EXPECT_EQ(saveRecord.clearLives[rank], 11 - 2 * rank);
      EXPECT_EQ(saveRecord.bossRushTimes[rank], 50 + 100 * rank);
    }
  }
}

TEST_F(ScoreTables, BossRushTableTakesANewTimeAboveEqualTimes) {
  SetBossRushTable({5000, 6000, 359999, 359999, 359999, 359999});
  InstallClock();
  InsertBossRushTime(6000);
  EXPECT_EQ(Table(saveRecord.bossRushTimes, saveRecord.bossRushDates),
            (std::vector<Entry>{{5000, 0}, {6000, -1}, {6000, 1}, {359999, 2}, {359999, 3}, {359999, 4}}));
  // The other table is untouched.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(saveRecord.clearLives[k], kWorstClearLives);
}

TEST_F(ScoreTables, AnInsertionThatChangesNothingStillSaves) {
  SetClearTable({3, 3, 3, 3, 3, 3});
  InstallClock();
  ASSERT_FALSE(std::filesystem::exists(kSaveFileName));
  InsertClearScore(-5);
  ASSERT_TRUE(std::filesystem::exists(kSaveFileName));
  saveRecord = DefaultSaveRecord();
  LoadSaveData();
  EXPECT_EQ(saveRecord.clearLives[0], 3);
  EXPECT_TRUE(SameDate(saveRecord.clearDates[5], OldDate(5)));
}

// Every date field 10 and a time of 2570 frames put line feeds into the record; the file holds
// them as CR LF and the next load reads the same entries back.
TEST_F(ScoreTables, EntriesDatedTheTenthSurviveTheRealFile) {
  Frames f;
  f.localTime = {2026, 10, 10, 10, 10, 10};
  headless::Install(f.Script());
  InsertClearScore(2);
  InsertBossRushTime(2570);
  const std::string stored = testing_support::ReadFileBytes(kSaveFileName);
  // Five date fields of 10 in each table, and the time's two 0x0A bytes.
  EXPECT_EQ(stored.size(), static_cast<size_t>(kSaveBytes + 5 + 5 + 2));
  // The first clear date's month (record offset 28) and day, each stored in five bytes.
  const std::string ten("\x0D\x0A\x00\x00\x00", 5);
  EXPECT_EQ(stored.substr(28, 5), ten);
  EXPECT_EQ(stored.substr(33, 5), ten);

  saveRecord = {};
  LoadSaveData();
  EXPECT_TRUE(SameDate(saveRecord.clearDates[0], f.localTime));
  EXPECT_TRUE(SameDate(saveRecord.bossRushDates[0], f.localTime));
  EXPECT_EQ(saveRecord.clearLives[0], 2);
  EXPECT_EQ(saveRecord.clearLives[1], kWorstClearLives);
  EXPECT_EQ(saveRecord.bossRushTimes[0], 2570);
  EXPECT_EQ(saveRecord.bossRushTimes[1], kWorstBossRushTime);
  EXPECT_EQ(FormatClearRow(0, saveRecord.clearDates[0], saveRecord.clearLives[0]), "1:2026/10/10 :    2");
  EXPECT_EQ(FormatBossRushRow(0, saveRecord.bossRushDates[0], saveRecord.bossRushTimes[0]), "1:2026/10/10 : 00:42:50");
}

TEST(ScoreRows, PrintDatesScoresAndTimesInTheirColumns) {
  const DateTimeRecord zero{};
  const DateTimeRecord date{2026, 3, 7, 23, 59, 59};
  EXPECT_EQ(FormatClearRow(0, zero, -99), "1:   0/ 0/ 0 :  -99");
  EXPECT_EQ(FormatClearRow(5, date, 3), "6:2026/ 3/ 7 :    3");
  EXPECT_EQ(FormatBossRushRow(0, zero, 359999), "1:0000/00/00 : 99:59:59");
  EXPECT_EQ(FormatBossRushRow(2, date, 3725), "3:2026/03/07 : 01:02:05");
  EXPECT_EQ(FormatBossRushRow(3, date, 0), "4:2026/03/07 : 00:00:00");
  // Past the worst time the minutes simply grow a digit.
  EXPECT_EQ(FormatBossRushRow(4, date, 360000), "5:2026/03/07 : 100:00:00");
}

// The result screens on a blank title and a white cover: what is left of the cover in a corner
// without text is the fade's alpha.
class ResultScreens : public screens_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::vector<std::uint32_t> white(kPictureWidth * kPictureHeight, 0xFFFFFFFF);
    ASSERT_TRUE(kitcore::WritePicturePng("cover.png", white.data(), kPictureWidth, kPictureHeight));
    systemImages[system_image::kCover].handle = LoadImageFile("cover.png", 0);
    ASSERT_GT(systemImages[system_image::kCover].handle, 0);
  }
  // The corner's level in each presented frame.
  std::vector<int> RunWatchingCorner(const Frames& frames, void (*screen)()) {
    headless::Script script = frames.Script();
    auto levels = std::make_shared<std::vector<int>>();
    script.onPresent = [levels](int) {
      levels->push_back(static_cast<int>(headless::Picture()[5 * kPictureWidth + 5] & 0xFF));
    };
    headless::Install(script);
    screen();
    return *levels;
  }
};

TEST_F(ResultScreens, FadeInRunsTwentyThreeFramesAndAHeldButtonEndsItInTheLast) {
  // Nothing held: 23 frames of fading cover, the last at alpha 0, then the plain screen.
  SetScene(SceneId::ClearResult);
  std::vector<int> levels = RunWatchingCorner(Frames().Idle(30), RunClearResultScene);
  ASSERT_EQ(levels.size(), 30u);
  EXPECT_EQ(levels[0], 249);
  EXPECT_EQ(levels[1], 238);
  EXPECT_EQ(levels[2], 226);
  EXPECT_EQ(levels[21], 11);
  for (int i = 1; i < 22; ++i) EXPECT_LT(levels[i], levels[i - 1]);
  for (int i = 22; i < 30; ++i) EXPECT_EQ(levels[i], 0) << i;
  EXPECT_EQ(stagePhase, 1);
  EXPECT_TRUE(SceneIs(SceneId::ClearResult)) << "nothing held: the window closed on the screen";

  // Attack held from the previous screen: the frame that ends the fade is not presented.
  for (int held : {key::Z, key::X}) {
    SetUp();
    Frames f;
    for (int i = 0; i < 30; ++i) f.Hold({held});
    levels = RunWatchingCorner(f, RunClearResultScene);
    EXPECT_EQ(levels.size(), 22u);
    EXPECT_EQ(levels.back(), 11);
    EXPECT_TRUE(SceneIs(SceneId::BossRushUnlocked));
  }

  // A fresh press after the fade ends the screen in its own frame, even a pad button.
  SetUp();
  Frames late = Frames().Idle(26);
  late.Pad(kDefaultPadMaskJump);
  levels = RunWatchingCorner(late, RunBossRushResultScene);
  EXPECT_EQ(levels.size(), 26u);
  EXPECT_TRUE(SceneIs(SceneId::Title));
}

// The table's heading, column line and rows have a black shadow; the thanks and the unlock notice
// are drawn once, in their colour. Seen on a white title, dimmed to grey, once the fade is over.
TEST_F(ResultScreens, OnlyTheTablesAreShadowed) {
  std::vector<std::uint32_t> white(kPictureWidth * kPictureHeight, 0xFFFFFFFF);
  ASSERT_TRUE(kitcore::WritePicturePng("title.png", white.data(), kPictureWidth, kPictureHeight));
  systemImages[system_image::kTitle].handle = LoadImageFile("title.png", 0);
  ASSERT_GT(systemImages[system_image::kTitle].handle, 0);
  struct Text {
    int x, y;  // where its colour copy is drawn
    bool shadowed;
  };
  struct Case {
    const char* name;
    void (*screen)();
    std::vector<Text> texts;
  };
  const Case cases[] = {
      {"clear result", RunClearResultScene, {{100, 68, true}, {100, 80, true}, {100, 92, true}, {100, 176, false}}},
      {"boss-rush result", RunBossRushResultScene, {{80, 68, true}, {80, 152, true}, {80, 176, false}}},
      {"unlock notice", RunBossRushUnlockScene, {{30, 110, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stagePhase = 0;
    auto last = std::make_shared<std::vector<std::uint32_t>>();
    headless::Script script = Frames().Idle(25).Script();
    script.onPresent = [last](int) {
      last->assign(headless::Picture(), headless::Picture() + kPictureWidth * kPictureHeight);
    };
    headless::Install(script);
    c.screen();
    ASSERT_FALSE(last->empty());
    for (const Text& t : c.texts) {
      SCOPED_TRACE(testing::Message() << "text at " << t.x << ", " << t.y);
      // Its line, one row of text high, from its left edge to the right of the screen.
      int black = 0, lit = 0;
      for (int y = t.y; y < t.y + 12; ++y)
        for (int x = t.x; x < kPictureWidth; ++x) {
          const std::uint32_t p = (*last)[y * kPictureWidth + x] & 0xFFFFFF;
          black += p == 0;
          lit += (p >> 8 & 0xFF) > 200;
        }
      EXPECT_GT(lit, 20);
      if (t.shadowed)
        EXPECT_GT(black, 10);
      else
        EXPECT_EQ(black, 0);
    }
  }
}

TEST_F(ResultScreens, ClearResultRecordsLivesLeftAndLeadsToTheNoticeWhileRushIsClosed) {
  struct Case {
    int unlocked;
    SceneId next;
  };
  for (const Case& c :
       {Case{0, SceneId::BossRushUnlocked}, Case{3, SceneId::BossRushUnlocked}, Case{4, SceneId::Title}}) {
    SCOPED_TRACE(c.unlocked);
    SetUp();
    stagesUnlocked = c.unlocked;
    livesLeft = -2;
    SetScene(SceneId::ClearResult);
    Frames f = Frames().Idle(23);
    f.Hold({key::Z});
    f.localTime = kNow;
    Run(f, RunClearResultScene);
    EXPECT_EQ(scene, static_cast<int>(c.next));
    EXPECT_EQ(saveRecord.clearLives[0], -2);
    EXPECT_TRUE(SameDate(saveRecord.clearDates[0], kNow));
    EXPECT_EQ(stagesUnlocked, c.unlocked) << "only the notice opens boss rush";
  }
}

TEST_F(ResultScreens, FirstClearShowsResultThenNoticeEachFadingInWithTheButtonStillHeld) {
  SetScene(SceneId::ClearResult);
  livesLeft = 1;
  Frames f;
  for (int i = 0; i < 60; ++i) f.Hold({key::Z});
  headless::Install(f.Script());
  DispatchScene();
  EXPECT_TRUE(SceneIs(SceneId::BossRushUnlocked));
  EXPECT_EQ(headless::FramesPresented(), 22);
  DispatchScene();
  EXPECT_TRUE(SceneIs(SceneId::Title));
  EXPECT_EQ(headless::FramesPresented(), 44);
  EXPECT_EQ(stagesUnlocked, 4);
  saveRecord = {};
  LoadSaveData();
  EXPECT_EQ(stagesUnlocked, 4);
  EXPECT_EQ(saveRecord.clearLives[0], 1);
}

TEST_F(ResultScreens, UnlockNoticeSavesOnlyWhenItOpensBossRush) {
  for (int unlocked : {4, 6}) {
    SCOPED_TRACE(unlocked);
    SetUp();
    stagesUnlocked = unlocked;
    Frames f = Frames().Idle(23);
    f.Hold({key::X});
    Run(f, RunBossRushUnlockScene);
    EXPECT_TRUE(SceneIs(SceneId::Title));
    EXPECT_EQ(stagesUnlocked, unlocked);
    EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
  }
  // Left by a closed window, the notice has not opened boss rush.
  SetUp();
  stagesUnlocked = 3;
  SetScene(SceneId::BossRushUnlocked);
  Frames f;
  for (int i = 0; i < 10; ++i) f.Hold({key::Z});
  Run(f, RunBossRushUnlockScene);
  EXPECT_TRUE(SceneIs(SceneId::BossRushUnlocked));
  EXPECT_EQ(stagesUnlocked, 3);
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
}

TEST_F(ResultScreens, BossRushResultKeepsItsEntryWhenTheWindowClosesAndStopsItsMusic) {
  LoadMusic();
  bossRushFrames = 3725;
  SetScene(SceneId::BossRushResult);
  Frames f = Frames().Idle(5);
  f.localTime = kNow;
  Run(f, RunBossRushResultScene);
  EXPECT_TRUE(SceneIs(SceneId::BossRushResult));
  EXPECT_EQ(MusicEvents(), (std::vector<std::string>{"loop 6", "stop 6"}));
  saveRecord = {};
  LoadSaveData();
  EXPECT_EQ(saveRecord.bossRushTimes[0], 3725);
  EXPECT_TRUE(SameDate(saveRecord.bossRushDates[0], kNow));

  // Dismissed, it stops its music as well; the notice plays none.
  headless::ClearSoundLog();
  f = Frames().Idle(23);
  f.Hold({key::Z});
  Run(f, RunBossRushResultScene);
  EXPECT_TRUE(SceneIs(SceneId::Title));
  EXPECT_EQ(MusicEvents(), (std::vector<std::string>{"loop 6", "stop 6"}));
  headless::ClearSoundLog();
  Run(f, RunBossRushUnlockScene);
  EXPECT_TRUE(MusicEvents().empty());
}

}  // namespace

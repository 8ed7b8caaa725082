// The asset tables: which file goes to which index, the sharing rules, a load of a data folder
// made here, and a load of the bundled data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include "platform/core/png_write.h"
#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/save.h"
#include "state/asset_tables.h"
#include "tests/support/bundled_game.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

// Returns the first step whose image points at record, or nullptr when no step targets it.
const AssetStep* StepFor(const std::vector<AssetStep>& plan, const ImageRecord* record) {
  for (const AssetStep& s : plan)
    if (s.image == record) return &s;
  return nullptr;
}
// The same lookup keyed by the handle array that a sound or tile-sheet step writes to; for a
// sheet, pass the array's first element.
const AssetStep* StepFor(const std::vector<AssetStep>& plan, const int* handles) {
  for (const AssetStep& s : plan)
    if (s.handles == handles) return &s;
  return nullptr;
}

// Rebuilds the expected sequence from the tables themselves and compares kind and target step by
// step, so a reordered, skipped or extra entry fails at its index.
TEST(AssetPlan, EveryTableInOrderIndexByIndex) {
  const auto plan = AssetLoadPlan();
  struct Table {
    ImageRecord* records;
    std::size_t size;
  };
  // The order of the load: picture, effects, tracks, system images, the four sheets, the rest.
  std::vector<std::pair<AssetStepKind, const void*>> expected;
  expected.push_back({AssetStepKind::LoadingPicture, nullptr});
  // Each sound-effect slot, then each music slot, is one Sound step identified by the address of
  // its handle.
  for (int& handle : soundEffects) expected.push_back({AssetStepKind::Sound, &handle});
  for (int& handle : musicTracks) expected.push_back({AssetStepKind::Sound, &handle});
  // Expands a table into one Image step per record, in index order.
  auto addTable = [&](Table t) {
    for (std::size_t i = 0; i < t.size; ++i) expected.push_back({AssetStepKind::Image, &t.records[i]});
  };
  addTable({systemImages, std::size(systemImages)});
  // A tile sheet is a single step for a whole handle array, identified by the array's start.
  for (int* sheet : {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4})
    expected.push_back({AssetStepKind::TileSheet, sheet});
  for (Table t : {Table{backgroundImages, std::size(backgroundImages)},
                  Table{projectileImages, std::size(projectileImages)}, Table{effectImages, std::size(effectImages)},
                  Table{enemyImages, std::size(enemyImages)}, Table{playerImages, std::size(playerImages)}})
    addTable(t);
  // ASSERT rather than EXPECT, because the loop below indexes expected with the plan's indexes.
  ASSERT_EQ(plan.size(), expected.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const AssetStep& s = plan[i];
    // A shared record takes the place of an Image step in the order, so the two kinds are folded
    // together before comparing.
    const AssetStepKind kind = s.kind == AssetStepKind::SharedImage ? AssetStepKind::Image : s.kind;
    // Image steps are identified by their record and the rest by their handle pointer; both are
    // cast to const void* so one pair type covers every step.
    const void* target = s.image ? static_cast<const void*>(s.image) : static_cast<const void*>(s.handles);
    EXPECT_EQ(kind, expected[i].first) << i;
    EXPECT_EQ(target, expected[i].second) << i;
  }
  EXPECT_EQ(plan[0].path, "dat/load.png");
}

// Shared steps carry no path and reuse a loaded handle; every other step names a file.
TEST(AssetPlan, SharingRulesAndRepeatedFiles) {
  const auto plan = AssetLoadPlan();
  std::set<const ImageRecord*> shared;
  for (const AssetStep& s : plan)
    if (s.kind == AssetStepKind::SharedImage) {
      shared.insert(s.image);
      EXPECT_TRUE(s.path.empty());
    } else {
      EXPECT_FALSE(s.path.empty());
    }
  // The second knife index and every player index after kAirAttack5Again are the expected sharers.
  std::set<const ImageRecord*> expectedShared = {&projectileImages[projectile_image::kKnifeAgain]};
  for (int i = player_image::kAirAttack5Again + 1; i < player_image::kCount; ++i)
    expectedShared.insert(&playerImages[i]);
  EXPECT_EQ(shared, expectedShared);
  EXPECT_EQ(expectedShared.size(), 9u);  // indexes 1, and 52 to 59
  // Files listed twice are loaded twice; no other file repeats.
  EXPECT_EQ(StepFor(plan, &playerImages[player_image::kWalk8Again])->path,
            StepFor(plan, &playerImages[player_image::kWalk8])->path);
  EXPECT_EQ(StepFor(plan, &playerImages[player_image::kAirAttack5Again])->path,
            StepFor(plan, &playerImages[player_image::kAirAttack5])->path);
  std::map<std::string, int> uses;
  int loads = 0;
  for (const AssetStep& s : plan)
    if (!s.path.empty()) ++uses[s.path], ++loads;
  // 256 loads over 254 distinct paths leave room for exactly two repeats, and the lines below name
  // them as walk8 and airattack5, each used twice.
  EXPECT_EQ(loads, 256);
  EXPECT_EQ(uses.size(), 254u);
  EXPECT_EQ(uses["dat/player/walk8.png"], 2);
  EXPECT_EQ(uses["dat/player/airattack5.png"], 2);
}

// The names against the files the tables give them: an entry of each table (its first, its
// last, and where a folder or an extension changes), the examples the tables spell out, and the
// sounds and tracks whose names are not their files'.
TEST(AssetPlan, PathsAsTheTablesGiveThem) {
  const auto plan = AssetLoadPlan();
  const std::pair<const ImageRecord*, const char*> images[] = {
      {&systemImages[system_image::kLife0], "dat/system/life_0.png"},
      {&systemImages[system_image::kLife8], "dat/system/life_8.png"},
      {&systemImages[system_image::kLargeGemGlow], "dat/system/item_l2.png"},
      {&systemImages[system_image::kTitle], "dat/system/title.jpg"},
      {&systemImages[system_image::kSpotlight], "dat/system/spot.png"},
      {&backgroundImages[background_image::kLift], "dat/object/lift.png"},
      {&backgroundImages[background_image::kStage2Back1], "dat/background_stage2.png"},
      {&backgroundImages[background_image::kStage4Back3], "dat/background3_stage4.png"},
      {&projectileImages[projectile_image::kKnife], "dat/player/knife1.png"},
      {&projectileImages[projectile_image::kHoarelEffect], "dat/enemy/hoarel/effect.png"},
      {&projectileImages[projectile_image::kSeed3], "dat/enemy/flower/seed3.png"},
      {&projectileImages[projectile_image::kHoarelSnow], "dat/enemy/hoarel/snow.png"},
      {&effectImages[effect_image::kFocusLines], "dat/effect/syuutyuu.png"},
      {&enemyImages[enemy_image::kFuzzball], "dat/enemy/kedama.png"},
      {&enemyImages[enemy_image::kFairyAttack2], "dat/enemy/fairly/attack2.png"},
      {&enemyImages[enemy_image::kBucketStanding4], "dat/enemy/wellra/standing4.png"},
      {&enemyImages[enemy_image::kHoarelShot2_1], "dat/enemy/hoarel/shot2-1.png"},
      {&enemyImages[enemy_image::kWindmill], "dat/enemy/huusya.png"},
      {&enemyImages[enemy_image::kHoarelShot2], "dat/enemy/hoarel/shot2.png"},
      {&enemyImages[enemy_image::kVeskoKaiten1_5], "dat/enemy/vesko/kaiten1.5.png"},
      {&enemyImages[enemy_image::kVeskoJump3], "dat/enemy/vesko/jump3.png"},
      {&enemyImages[enemy_image::kDraluneShot2], "dat/enemy/dralune/shot2.png"},
      {&enemyImages[enemy_image::kStar2], "dat/enemy/hosi2.png"},
      {&enemyImages[enemy_image::kPyrrinFlyShot3], "dat/enemy/pyrrin/flyshot3.png"},
      {&playerImages[player_image::kStand], "dat/player/stand.png"},
      {&playerImages[player_image::kAttack1_3s], "dat/player/attack1-3s.png"},
      {&playerImages[player_image::kAirAttack7], "dat/player/airattack7.png"},
      {&playerImages[player_image::kJump1_3], "dat/player/jump1-3.png"},
      {&playerImages[player_image::kAttack1_4s], "dat/player/attack1-4s.png"},
      {&playerImages[player_image::kAttack1_7], "dat/player/attack1-7.png"},
  };
  // Every listed record must have a step, because StepFor's result is dereferenced without a
  // check.
  for (auto [record, path] : images) EXPECT_EQ(StepFor(plan, record)->path, path);
  const std::pair<const int*, const char*> sounds[] = {
      {&soundEffects[sound::kDamage], "dat/sound/damage.wav"},
      {&soundEffects[sound::kKill], "dat/sound/gekiha.wav"},
      {&soundEffects[sound::kWellra], "dat/sound/wellra.wav"},
      {&soundEffects[sound::kImpact], "dat/sound/gekiha2.wav"},
      {&soundEffects[sound::kBlast], "dat/sound/bakuha.wav"},
      {&soundEffects[sound::kOmen], "dat/sound/yokan.wav"},
      {&soundEffects[sound::kWave], "dat/sound/hadou.wav"},
      {&soundEffects[sound::kBlast2], "dat/sound/bakuha2.wav"},
      {&soundEffects[sound::kHard], "dat/sound/katai.wav"},
      // The music's names do not follow the stages they play in.
      {&musicTracks[music::kStage1], "dat/sound/02_stage1.mp3"},
      {&musicTracks[music::kStage2], "dat/sound/04_stage3.mp3"},
      {&musicTracks[music::kStage4], "dat/sound/06_stage5.mp3"},
      {&musicTracks[music::kFinalBoss], "dat/sound/07_boss2.mp3"},
      {&musicTracks[music::kResults], "dat/sound/00_title.mp3"},
      {&musicTracks[music::kTitle], "dat/sound/00_title2.mp3"},
      {&musicTracks[music::kBossRush], "dat/sound/08_boss3.mp3"},
  };
  for (auto [handle, path] : sounds) EXPECT_EQ(StepFor(plan, handle)->path, path);
  // The sheet is looked up by its array, which decays to a pointer to its first handle.
  EXPECT_EQ(StepFor(plan, tileSheetStage3)->path, "dat/map_stage3.png");
}

// A whole data folder of tiny files: every image a different size, so each record shows which
// file it came from.
class AssetLoad : public testing::Test {
 protected:
  // Writes one small file per step that has a path, numbered n in plan order, so colours and sizes
  // differ from file to file.
  void SetUp() override {
    int n = 0;
    for (const AssetStep& s : AssetLoadPlan()) {
      // Shared steps load nothing, so they get no file and do not advance n.
      if (s.path.empty()) continue;
      // create_directories does nothing for folders already made by earlier steps.
      std::filesystem::create_directories(std::filesystem::path(s.path).parent_path());
      if (s.kind == AssetStepKind::Sound) {
        // Tracks too are WAV data here: the loader goes by content, and MP3 decoding has its own tests.
        WriteFileBytes(s.path, MakePcmWav(ConstantSamples(100 + n, 1, 500), 1, 22050));
      } else if (s.kind == AssetStepKind::TileSheet) {
        WritePng(s.path, 256, 256, 0xFF000000u | n);
      } else if (s.kind == AssetStepKind::LoadingPicture) {
        WritePng(s.path, 320, 240, kLoadingColour);
      } else {
        // Widths run from 1 to 37 and the height grows every 37 files; for example, n=40 gives
        // 4x2. Different paths therefore never share a size, and a path written twice keeps the
        // size of its later write.
        sizes[s.path] = {1 + n % 37, 1 + n / 37};
        WritePng(s.path, sizes[s.path].first, sizes[s.path].second, 0xFF000000u | n);
      }
      ++n;
    }
    headless::Script script;
    script.frames = 100;
    // Records the first pixel of the headless frame at each present, so the tests can see what the
    // loading screen showed.
    script.onPresent = [this](int) { firstPixelAtPresent.push_back(headless::Picture()[0]); };
    headless::Install(script);
    // A fatal failure in SetUp keeps the test body from running on a kit that did not start.
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { EndKit(); }

  // An ASSERT inside this helper returns only from the helper; the caller carries on after a
  // failed write.
  static void WritePng(const std::string& path, int w, int h, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
    ASSERT_TRUE(kitcore::WritePicturePng(path, pixels.data(), w, h));
  }
  // Counts occurrences of path in Log.txt, resuming one byte past each match, so two mentions on
  // one line count twice.
  static int LogLinesNaming(const std::string& path) {
    const std::string log = ReadFileBytes("Log.txt");
    int lines = 0;
    for (std::size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) ++lines;
    return lines;
  }
  // A loaded image has a positive handle and the size SetUp wrote for its path.
  void ExpectLoaded(const ImageRecord& r, const std::string& path) {
    EXPECT_GT(r.handle, 0) << path;
    EXPECT_EQ(std::make_pair(r.width, r.height), sizes.at(path)) << path;
  }

  static constexpr std::uint32_t kLoadingColour = 0x40336699u;  // half transparent: drawn opaque all the same
  // Members are constructed before SetUp runs, so every file written lands in this directory, and
  // the previous working directory comes back after the test.
  TempWorkingDir dir;
  std::map<std::string, std::pair<int, int>> sizes;
  std::vector<std::uint32_t> firstPixelAtPresent;
};

TEST_F(AssetLoad, EveryRecordGetsItsOwnFileOrSharesThePrevious) {
  LoadGameAssets();
  const auto plan = AssetLoadPlan();
  std::set<int> imageHandles;
  for (const AssetStep& s : plan) {
    if (s.kind == AssetStepKind::Image) {
      ExpectLoaded(*s.image, s.path);
      // Distinct handles show that each Image step loaded its own picture, even the two steps that
      // read one file.
      EXPECT_TRUE(imageHandles.insert(s.image->handle).second) << s.path << " shares a handle";
    }
    if (s.kind == AssetStepKind::SharedImage) {
      // Compares with the record just before it in the same table, since the test expects sharing
      // to copy the preceding record.
      const ImageRecord& before = *(s.image - 1);
      EXPECT_EQ(s.image->handle, before.handle);
      EXPECT_EQ(s.image->width, before.width);
      EXPECT_EQ(s.image->height, before.height);
    }
  }
  // Sharing chains: every index after kAirAttack5Again matches that index, not only its direct
  // predecessor checked above.
  EXPECT_EQ(projectileImages[projectile_image::kKnifeAgain].handle, projectileImages[projectile_image::kKnife].handle);
  for (int i = player_image::kAirAttack5Again + 1; i < player_image::kCount; ++i)
    EXPECT_EQ(playerImages[i].handle, playerImages[player_image::kAirAttack5Again].handle);
  // The same picture twice: two handles, one size.
  using namespace player_image;
  EXPECT_NE(playerImages[kWalk8].handle, playerImages[kWalk8Again].handle);
  EXPECT_NE(playerImages[kAirAttack5].handle, playerImages[kAirAttack5Again].handle);
  EXPECT_EQ(playerImages[kWalk8].width, playerImages[kWalk8Again].width);
  // Putting every sound and track handle into one set checks that all of them differ and that -1,
  // the failed-load value, is absent.
  std::set<int> soundHandles(std::begin(soundEffects), std::end(soundEffects));
  soundHandles.insert(std::begin(musicTracks), std::end(musicTracks));
  EXPECT_EQ(soundHandles.size(), std::size(soundEffects) + std::size(musicTracks));
  EXPECT_EQ(soundHandles.count(-1), 0u);
  for (int* sheet : {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4})
    EXPECT_TRUE(std::all_of(sheet, sheet + kTileSheetCells, [](int h) { return h > 0; }));
  // The loading picture was shown once, opaque, before anything else was presented.
  ASSERT_EQ(firstPixelAtPresent.size(), 1u);
  // The 0x40 alpha in the file comes out as 0xFF on screen, with the colour channels unchanged.
  EXPECT_EQ(firstPixelAtPresent[0], 0xFF336699u);
  // No log line reports a failed load.
  EXPECT_EQ(ReadFileBytes("Log.txt").find("cannot"), std::string::npos);
}

TEST_F(AssetLoad, AMissingFileLeavesMinusOneInItsOwnRecordOnly) {
  const std::string missing[] = {"dat/load.png",
                                 "dat/enemy/vesko/kaiten1.5.png",
                                 "dat/player/knife1.png",
                                 "dat/sound/jump.wav",
                                 "dat/sound/00_title.mp3",
                                 "dat/map_stage2.png",
                                 "dat/player/airattack5.png"};
  // Removes one file of each kind: the loading picture, a plain enemy image, a file shared by a
  // later index, an effect, a track, a tile sheet and a file listed twice.
  for (const auto& p : missing) std::filesystem::remove(p);
  // A save file unlocking three stages is written and the in-memory value cleared, so a value of 3
  // afterwards can only come from reading the file during the load.
  SaveRecord saved = DefaultSaveRecord();
  saved.stagesUnlocked = 3;
  const auto bytes = EncodeSaveRecord(saved);
  WriteFileBytes(kSaveFileName, std::string(bytes.begin(), bytes.end()));
  saveRecord.stagesUnlocked = 0;
  // Zeroing stage 2's sheet lets the check below show that a failed sheet leaves its handles at 0
  // rather than setting them to -1.
  for (int& h : tileSheetStage2) h = 0;

  LoadGameAssets();

  EXPECT_EQ(enemyImages[enemy_image::kVeskoKaiten1_5].handle, -1);
  // Neighbours of the missing file in the same table still load.
  ExpectLoaded(enemyImages[enemy_image::kVeskoFall], "dat/enemy/vesko/fall.png");
  ExpectLoaded(enemyImages[enemy_image::kVeskoKaiten3_5], "dat/enemy/vesko/kaiten3.5.png");
  // A shared index follows its file into failure; the next file loads as usual.
  EXPECT_EQ(projectileImages[projectile_image::kKnife].handle, -1);
  EXPECT_EQ(projectileImages[projectile_image::kKnifeAgain].handle, -1);
  ExpectLoaded(projectileImages[projectile_image::kFairyShot], "dat/enemy/fairly/shot.png");
  // Both loads of a file listed twice fail, and the indexes sharing the second follow it.
  EXPECT_EQ(playerImages[player_image::kAirAttack5].handle, -1);
  EXPECT_EQ(playerImages[player_image::kAirAttack5Again].handle, -1);
  EXPECT_EQ(playerImages[player_image::kAirAttack5Again9].handle, -1);
  ExpectLoaded(playerImages[player_image::kWalk8Again], "dat/player/walk8.png");
  EXPECT_EQ(soundEffects[sound::kJump], -1);
  // Sounds and tracks fail on their own; the next slot still loads.
  EXPECT_GT(soundEffects[sound::kItem], 0);
  EXPECT_EQ(musicTracks[music::kResults], -1);
  EXPECT_GT(musicTracks[music::kTitle], 0);
  EXPECT_TRUE(std::all_of(tileSheetStage2, tileSheetStage2 + kTileSheetCells, [](int h) { return h == 0; }));
  EXPECT_TRUE(std::all_of(tileSheetStage3, tileSheetStage3 + kTileSheetCells, [](int h) { return h > 0; }));
  // The loading picture is missing: the screen shown stays black.
  ASSERT_EQ(firstPixelAtPresent.size(), 1u);
  // Alpha is masked off; only black colour channels are required.
  EXPECT_EQ(firstPixelAtPresent[0] & 0xFFFFFFu, 0u);
  // One log line a failed load (the file listed twice fails twice).
  for (const auto& p : missing) EXPECT_EQ(LogLinesNaming(p), p == "dat/player/airattack5.png" ? 2 : 1) << p;
  // The save file was read again at the end.
  EXPECT_EQ(saveRecord.stagesUnlocked, 3);
}

TEST_F(AssetLoad, BadFilesGiveMinusOneWithoutStoppingTheLoad) {
  // Four kinds of bad file: a WAV cut to 50 bytes, 3000 bytes of one repeated value under an .mp3
  // name, an empty WAV, and a PNG signature followed by junk.
  WriteFileBytes("dat/sound/land.wav", MakePcmWav(ConstantSamples(100, 1, 500), 1, 22050).substr(0, 50));
  WriteFileBytes("dat/sound/01_boss.mp3", std::string(3000, '\x5A'));
  WriteFileBytes("dat/sound/katai.wav", "");
  WriteFileBytes("dat/system/kao.png", "\x89PNG\r\n\x1a\n garbage");
  LoadGameAssets();
  EXPECT_EQ(soundEffects[sound::kLand], -1);
  EXPECT_EQ(musicTracks[music::kBoss], -1);
  EXPECT_EQ(soundEffects[sound::kHard], -1);
  EXPECT_EQ(systemImages[system_image::kFace].handle, -1);
  // The loads that follow each bad file still succeed.
  EXPECT_GT(soundEffects[sound::kSwing], 0);
  EXPECT_GT(musicTracks[music::kStage2], 0);
  ExpectLoaded(systemImages[system_image::kSpotlight], "dat/system/spot.png");
  // The player image listed twice, which loads late in the plan, still succeeds after all the
  // failures above.
  ExpectLoaded(playerImages[player_image::kAirAttack5Again], "dat/player/airattack5.png");
}

// The loader's file names against the data folder the build ships: every file it asks for is
// there and decodes, so no table entry is left without its picture or sound.
TEST(BundledData, EveryTableEntryLoadsAndTheLogNamesNoFile) {
  const auto plan = AssetLoadPlan();
  // Whatever an earlier test left in the tables must not pass for a load.
  for (const AssetStep& s : plan) {
    if (s.image) *s.image = {0, 0, 0};
    if (s.kind == AssetStepKind::TileSheet) std::fill(s.handles, s.handles + kTileSheetCells, 0);
    if (s.kind == AssetStepKind::Sound) *s.handles = 0;
  }
  BundledGame game;
  // The tables were cleared before this check, so a skip leaves them at zero.
  if (!game.Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
  for (const AssetStep& s : plan) {
    switch (s.kind) {
      // The loading picture has no record to inspect.
      case AssetStepKind::LoadingPicture: break;
      case AssetStepKind::Sound: EXPECT_GT(*s.handles, 0) << s.path; break;
      case AssetStepKind::TileSheet:
        EXPECT_TRUE(std::all_of(s.handles, s.handles + kTileSheetCells, [](int h) { return h > 0; })) << s.path;
        break;
      case AssetStepKind::Image:
      case AssetStepKind::SharedImage:
        EXPECT_GT(s.image->handle, 0) << s.path;
        EXPECT_GT(s.image->width, 0) << s.path;
        EXPECT_GT(s.image->height, 0) << s.path;
        break;
    }
  }
  const std::string log = ReadFileBytes("Log.txt");
  for (const AssetStep& s : plan) {
    if (!s.path.empty()) {
      // Any mention of a path in the log counts as a load problem with that file.
      EXPECT_TRUE(log.find(s.path) == std::string::npos) << s.path << " in the log:\n" << log;
    }
  }
}

}  // namespace

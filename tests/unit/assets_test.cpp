// The asset tables: which file goes to which index, the sharing rules, a load of a data folder
// made here, and a load of the bundled data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

const AssetStep* StepFor(const std::vector<AssetStep>& plan, const ImageRecord* record) {
  for (const AssetStep& s : plan)
    if (s.image == record) return &s;
  return nullptr;
}
const AssetStep* StepFor(const std::vector<AssetStep>& plan, const int* handles) {
  for (const AssetStep& s : plan)
    if (s.handles == handles) return &s;
  return nullptr;
}

TEST(AssetPlan, EveryTableInOrderIndexByIndex) {
  const auto plan = AssetLoadPlan();
  struct Table {
    ImageRecord* records;
    int size;
  };
  // The order of the load: picture, 27 effects, 9 tracks, system images, 4 sheets, the rest.
  std::vector<std::pair<AssetStepKind, const void*>> expected;
  expected.push_back({AssetStepKind::LoadingPicture, nullptr});
  for (int i = 0; i < 27; ++i) expected.push_back({AssetStepKind::Sound, &soundEffects[i]});
  for (int i = 0; i < 9; ++i) expected.push_back({AssetStepKind::Sound, &musicTracks[i]});
  auto addTable = [&](Table t) {
    for (int i = 0; i < t.size; ++i) expected.push_back({AssetStepKind::Image, &t.records[i]});
  };
  addTable({systemImages, 26});
  for (int* sheet : {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4})
    expected.push_back({AssetStepKind::TileSheet, sheet});
  for (Table t : {Table{backgroundImages, 14}, Table{projectileImages, 23}, Table{effectImages, 5},
                  Table{enemyImages, 96}, Table{playerImages, 60}})
    addTable(t);
  ASSERT_EQ(plan.size(), expected.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const AssetStep& s = plan[i];
    const AssetStepKind kind = s.kind == AssetStepKind::SharedImage ? AssetStepKind::Image : s.kind;
    const void* target = s.image ? static_cast<const void*>(s.image) : static_cast<const void*>(s.handles);
    EXPECT_EQ(kind, expected[i].first) << i;
    EXPECT_EQ(target, expected[i].second) << i;
  }
  EXPECT_EQ(plan[0].path, "dat/load.png");
}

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
  std::set<const ImageRecord*> expectedShared = {&projectileImages[1]};
  for (int i = 52; i <= 59; ++i) expectedShared.insert(&playerImages[i]);
  EXPECT_EQ(shared, expectedShared);
  // Files listed twice are loaded twice; no other file repeats.
  EXPECT_EQ(StepFor(plan, &playerImages[50])->path, StepFor(plan, &playerImages[42])->path);
  EXPECT_EQ(StepFor(plan, &playerImages[51])->path, StepFor(plan, &playerImages[28])->path);
  std::map<std::string, int> uses;
  int loads = 0;
  for (const AssetStep& s : plan)
    if (!s.path.empty()) ++uses[s.path], ++loads;
  EXPECT_EQ(loads, 256);
  EXPECT_EQ(uses.size(), 254u);
  EXPECT_EQ(uses["dat/player/walk8.png"], 2);
  EXPECT_EQ(uses["dat/player/airattack5.png"], 2);
}

TEST(AssetPlan, PathsAsTheTablesGiveThem) {
  const auto plan = AssetLoadPlan();
  const std::pair<const ImageRecord*, const char*> images[] = {
      {&systemImages[0], "dat/system/life_0.png"},       {&systemImages[8], "dat/system/life_8.png"},
      {&systemImages[16], "dat/system/item_l2.png"},     {&systemImages[17], "dat/system/title.jpg"},
      {&systemImages[25], "dat/system/spot.png"},        {&backgroundImages[3], "dat/object/lift.png"},
      {&backgroundImages[4], "dat/background_stage2.png"}, {&backgroundImages[13], "dat/background3_stage4.png"},
      {&projectileImages[0], "dat/player/knife1.png"},   {&projectileImages[9], "dat/enemy/hoarel/effect.png"},
      {&projectileImages[14], "dat/enemy/flower/seed3.png"}, {&projectileImages[22], "dat/enemy/hoarel/snow.png"},
      {&effectImages[4], "dat/effect/syuutyuu.png"},     {&enemyImages[0], "dat/enemy/kedama.png"},
      {&enemyImages[5], "dat/enemy/fairly/attack2.png"}, {&enemyImages[26], "dat/enemy/wellra/standing4.png"},
      {&enemyImages[35], "dat/enemy/hoarel/shot2-1.png"}, {&enemyImages[40], "dat/enemy/huusya.png"},
      {&enemyImages[43], "dat/enemy/hoarel/shot2.png"},  {&enemyImages[55], "dat/enemy/vesko/kaiten1.5.png"},
      {&enemyImages[70], "dat/enemy/vesko/jump3.png"},   {&enemyImages[79], "dat/enemy/dralune/shot2.png"},
      {&enemyImages[84], "dat/enemy/hosi2.png"},         {&enemyImages[95], "dat/enemy/pyrrin/flyshot3.png"},
      {&playerImages[0], "dat/player/stand.png"},        {&playerImages[15], "dat/player/attack1-3s.png"},
      {&playerImages[31], "dat/player/airattack7.png"},  {&playerImages[33], "dat/player/jump1-3.png"},
      {&playerImages[37], "dat/player/attack1-4s.png"},  {&playerImages[49], "dat/player/attack1-7.png"},
  };
  for (auto [record, path] : images) EXPECT_EQ(StepFor(plan, record)->path, path);
  // Every sound, since the game plays them by index: two names swapped would still load.
  const char* effects[27] = {"damage", "land",  "swing", "attack", "slide",   "gekiha", "jump",
                             "item",   "heal",  "item2", "item3",  "shot",    "shot2",  "wellra",
                             "beam",   "ice",   "jump2", "gekiha2", "bakuha", "yokan",  "jet",
                             "hadou",  "charge", "time", "beam2",  "bakuha2", "katai"};
  for (int i = 0; i < 27; ++i)
    EXPECT_EQ(StepFor(plan, &soundEffects[i])->path, std::string("dat/sound/") + effects[i] + ".wav") << i;
  // The music's names do not follow the stages they play in.
  const char* tracks[9] = {"02_stage1", "01_boss",  "04_stage3", "05_stage4", "06_stage5",
                           "07_boss2",  "00_title", "00_title2", "08_boss3"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(StepFor(plan, &musicTracks[i])->path, std::string("dat/sound/") + tracks[i] + ".mp3") << i;
  EXPECT_EQ(StepFor(plan, tileSheetStage3)->path, "dat/map_stage3.png");
}

// A whole data folder of tiny files: every image a different size, so each record shows which
// file it came from.
class AssetLoad : public testing::Test {
 protected:
  void SetUp() override {
    int n = 0;
    for (const AssetStep& s : AssetLoadPlan()) {
      if (s.path.empty()) continue;
      std::filesystem::create_directories(std::filesystem::path(s.path).parent_path());
      if (s.kind == AssetStepKind::Sound) {
        // Tracks too are WAV data here: the loader goes by content, and MP3 decoding has its own tests.
        WriteFileBytes(s.path, MakePcmWav(ConstantSamples(100 + n, 1, 500), 1, 22050));
      } else if (s.kind == AssetStepKind::TileSheet) {
        WritePng(s.path, 256, 256, 0xFF000000u | n);
      } else if (s.kind == AssetStepKind::LoadingPicture) {
        WritePng(s.path, 320, 240, kLoadingColour);
      } else {
        sizes[s.path] = {1 + n % 37, 1 + n / 37};
        WritePng(s.path, sizes[s.path].first, sizes[s.path].second, 0xFF000000u | n);
      }
      ++n;
    }
    headless::Script script;
    script.frames = 100;
    script.onPresent = [this](int) { firstPixelAtPresent.push_back(headless::Picture()[0]); };
    headless::Install(script);
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { EndKit(); }

  static void WritePng(const std::string& path, int w, int h, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
    ASSERT_TRUE(kitcore::WritePicturePng(path, pixels.data(), w, h));
  }
  static int LogLinesNaming(const std::string& path) {
    const std::string log = ReadFileBytes("Log.txt");
    int lines = 0;
    for (std::size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) ++lines;
    return lines;
  }
  void ExpectLoaded(const ImageRecord& r, const std::string& path) {
    EXPECT_GT(r.handle, 0) << path;
    EXPECT_EQ(std::make_pair(r.width, r.height), sizes.at(path)) << path;
  }

  static constexpr std::uint32_t kLoadingColour = 0x40336699u;  // half transparent: drawn opaque all the same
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
      EXPECT_TRUE(imageHandles.insert(s.image->handle).second) << s.path << " shares a handle";
    }
    if (s.kind == AssetStepKind::SharedImage) {
      const ImageRecord& before = *(s.image - 1);
      EXPECT_EQ(s.image->handle, before.handle);
      EXPECT_EQ(s.image->width, before.width);
      EXPECT_EQ(s.image->height, before.height);
    }
  }
  EXPECT_EQ(projectileImages[1].handle, projectileImages[0].handle);
  for (int i = 52; i <= 59; ++i) EXPECT_EQ(playerImages[i].handle, playerImages[51].handle);
  // The same picture twice: two handles, one size.
  EXPECT_NE(playerImages[42].handle, playerImages[50].handle);
  EXPECT_NE(playerImages[28].handle, playerImages[51].handle);
  EXPECT_EQ(playerImages[42].width, playerImages[50].width);
  std::set<int> soundHandles(soundEffects, soundEffects + 27);
  soundHandles.insert(musicTracks, musicTracks + 9);
  EXPECT_EQ(soundHandles.size(), 36u);
  EXPECT_EQ(soundHandles.count(-1), 0u);
  for (int* sheet : {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4})
    EXPECT_TRUE(std::all_of(sheet, sheet + 256, [](int h) { return h > 0; }));
  // The loading picture was shown once, opaque, before anything else was presented.
  ASSERT_EQ(firstPixelAtPresent.size(), 1u);
  EXPECT_EQ(firstPixelAtPresent[0], 0xFF336699u);
  EXPECT_EQ(ReadFileBytes("Log.txt").find("cannot"), std::string::npos);
}

TEST_F(AssetLoad, AMissingFileLeavesMinusOneInItsOwnRecordOnly) {
  const std::string missing[] = {"dat/load.png", "dat/enemy/vesko/kaiten1.5.png", "dat/player/knife1.png",
                                 "dat/sound/jump.wav", "dat/sound/00_title.mp3", "dat/map_stage2.png",
                                 "dat/player/airattack5.png"};
  for (const auto& p : missing) std::filesystem::remove(p);
  SaveRecord saved = DefaultSaveRecord();
  saved.stagesUnlocked = 3;
  const auto bytes = EncodeSaveRecord(saved);
  WriteFileBytes(kSaveFileName, std::string(bytes.begin(), bytes.end()));
  saveRecord.stagesUnlocked = 0;
  for (int& h : tileSheetStage2) h = 0;

  LoadGameAssets();

  EXPECT_EQ(enemyImages[55].handle, -1);
  ExpectLoaded(enemyImages[54], "dat/enemy/vesko/fall.png");
  ExpectLoaded(enemyImages[56], "dat/enemy/vesko/kaiten3.5.png");
  // A shared index follows its file into failure; the next file loads as usual.
  EXPECT_EQ(projectileImages[0].handle, -1);
  EXPECT_EQ(projectileImages[1].handle, -1);
  ExpectLoaded(projectileImages[2], "dat/enemy/fairly/shot.png");
  // Both loads of a file listed twice fail, and the indexes sharing the second follow it.
  EXPECT_EQ(playerImages[28].handle, -1);
  EXPECT_EQ(playerImages[51].handle, -1);
  EXPECT_EQ(playerImages[59].handle, -1);
  ExpectLoaded(playerImages[50], "dat/player/walk8.png");
  EXPECT_EQ(soundEffects[6], -1);
  EXPECT_GT(soundEffects[7], 0);
  EXPECT_EQ(musicTracks[6], -1);
  EXPECT_GT(musicTracks[7], 0);
  EXPECT_TRUE(std::all_of(tileSheetStage2, tileSheetStage2 + 256, [](int h) { return h == 0; }));
  EXPECT_TRUE(std::all_of(tileSheetStage3, tileSheetStage3 + 256, [](int h) { return h > 0; }));
  // The loading picture is missing: the screen shown stays black.
  ASSERT_EQ(firstPixelAtPresent.size(), 1u);
  EXPECT_EQ(firstPixelAtPresent[0] & 0xFFFFFFu, 0u);
  // One log line a failed load (the file listed twice fails twice).
  for (const auto& p : missing) EXPECT_EQ(LogLinesNaming(p), p == "dat/player/airattack5.png" ? 2 : 1) << p;
  // The save file was read again at the end.
  EXPECT_EQ(saveRecord.stagesUnlocked, 3);
}

TEST_F(AssetLoad, BadFilesGiveMinusOneWithoutStoppingTheLoad) {
  WriteFileBytes("dat/sound/land.wav", MakePcmWav(ConstantSamples(100, 1, 500), 1, 22050).substr(0, 50));
  WriteFileBytes("dat/sound/01_boss.mp3", std::string(3000, '\x5A'));
  WriteFileBytes("dat/sound/katai.wav", "");
  WriteFileBytes("dat/system/kao.png", "\x89PNG\r\n\x1a\n garbage");
  LoadGameAssets();
  EXPECT_EQ(soundEffects[1], -1);
  EXPECT_EQ(musicTracks[1], -1);
  EXPECT_EQ(soundEffects[26], -1);
  EXPECT_EQ(systemImages[24].handle, -1);
  EXPECT_GT(soundEffects[2], 0);
  EXPECT_GT(musicTracks[2], 0);
  ExpectLoaded(systemImages[25], "dat/system/spot.png");
  ExpectLoaded(playerImages[51], "dat/player/airattack5.png");
}

// The loader's file names against the data folder the build ships: every file it asks for is
// there and decodes, so no table entry is left without its picture or sound.
TEST(BundledData, EveryTableEntryLoadsAndTheLogNamesNoFile) {
  const auto plan = AssetLoadPlan();
  // Whatever an earlier test left in the tables must not pass for a load.
  for (const AssetStep& s : plan) {
    if (s.image) *s.image = {0, 0, 0};
    if (s.kind == AssetStepKind::TileSheet) std::fill(s.handles, s.handles + 256, 0);
    if (s.kind == AssetStepKind::Sound) *s.handles = 0;
  }
  BundledGame game;
  if (!game.Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
  for (const AssetStep& s : plan) {
    switch (s.kind) {
      case AssetStepKind::LoadingPicture: break;
      case AssetStepKind::Sound: EXPECT_GT(*s.handles, 0) << s.path; break;
      case AssetStepKind::TileSheet:
        EXPECT_TRUE(std::all_of(s.handles, s.handles + 256, [](int h) { return h > 0; })) << s.path;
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
      EXPECT_TRUE(log.find(s.path) == std::string::npos) << s.path << " in the log:\n" << log;
    }
  }
}

}  // namespace

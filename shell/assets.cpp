#include "shell/assets.h"

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/sound.h"
#include "shell/save.h"
#include "simulation/stage_setup.h"

namespace {

// A run of files in one folder, indexes in the order the names are listed; nullptr shares the
// image of the index before it.
struct FileRun {
  const char* folder;
  std::vector<const char*> names;
  const char* extension;
};

const std::vector<FileRun> kSystemFiles = {
    {"dat/system/",
     {"life_0", "life_1", "life_2", "life_3", "life_4", "life_5", "life_6", "life_7", "life_8", "item", "item2",
      "item_mid", "item_mid2", "item_big", "item_big2", "item_l", "item_l2"},
     ".png"},
    {"dat/system/", {"title"}, ".jpg"},
    {"dat/system/",
     {"save", "screen", "stage1", "otiba", "enemy_lifebar", "timestopbar", "kao", "spot"},
     ".png"},
};

const std::vector<FileRun> kBackgroundFiles = {
    {"dat/", {"background_stage1", "background2_stage1", "background3_stage1"}, ".png"},
    {"dat/object/", {"lift"}, ".png"},
    {"dat/",
     {"background_stage2", "background2_stage2", "background3_stage2", "background_stage3", "background2_stage3",
      "background3_stage3", "background4_stage3", "background_stage4", "background2_stage4", "background3_stage4"},
     ".png"},
};

const std::vector<FileRun> kProjectileFiles = {
    {"dat/player/", {"knife1", nullptr}, ".png"},
    {"dat/enemy/fairly/", {"shot", "shot2", "shot_big"}, ".png"},
    {"dat/enemy/flower/", {"seed", "seed2"}, ".png"},
    {"dat/enemy/hoarel/", {"laser", "piller", "effect"}, ".png"},
    {"dat/enemy/fairly/", {"shot3"}, ".png"},
    {"dat/enemy/vesko/", {"shot1", "shot2", "laser"}, ".png"},
    {"dat/enemy/flower/", {"seed3"}, ".png"},
    {"dat/enemy/fairly/", {"shot_big2", "shot_big3"}, ".png"},
    {"dat/enemy/dralune/", {"tuibi", "coin"}, ".png"},
    {"dat/enemy/pyrrin/", {"shot1", "shot2", "shot3"}, ".png"},
    {"dat/enemy/hoarel/", {"snow"}, ".png"},
};

const std::vector<FileRun> kEffectFiles = {
    {"dat/effect/", {"slash", "slash2", "circle", "moya", "syuutyuu"}, ".png"},
};

const std::vector<FileRun> kEnemyFiles = {
    {"dat/enemy/", {"kedama"}, ".png"},
    {"dat/enemy/fairly/", {"fly1", "fly2", "stand", "attack1", "attack2", "stand2"}, ".png"},
    {"dat/enemy/fairly/", {"f2_stand", "f2_stand2", "f2_jump"}, ".png"},
    {"dat/enemy/fairly/", {"big_wing", "big_wing2", "big_stand", "big_stand2", "big_attack1", "big_attack2"}, ".png"},
    {"dat/enemy/wellra/",
     {"wait1", "wait2", "wait3", "falling", "standing", "standing2", "walking", "walking2", "walking3", "standing3",
      "standing4"},
     ".png"},
    {"dat/enemy/flower/", {"stand1", "stand2", "stand3", "shot1", "shot2"}, ".png"},
    {"dat/enemy/hoarel/", {"stand1", "shot1", "shot2-0", "shot2-1", "shot2-2", "tossin0", "tossin1", "tossin2"}, ".png"},
    {"dat/enemy/", {"huusya", "kedama2"}, ".png"},
    {"dat/enemy/hoarel/", {"stand2", "shot2", "jump"}, ".png"},
    {"dat/enemy/vesko/",
     {"stand1", "stand2", "stand3", "jump1", "kaiten1", "kaiten2", "kaiten3", "jump2", "kaiten4", "fall", "kaiten1.5",
      "kaiten3.5"},
     ".png"},
    {"dat/enemy/fairly/", {"f3_stand", "f3_dash", "f3_jump", "f3_tyakuti"}, ".png"},
    {"dat/enemy/flower/", {"f2_stand1", "f2_stand2", "f2_stand3", "f2_shot1", "f2_shot2"}, ".png"},
    {"dat/enemy/fairly/", {"big2_stand", "big2_stand2", "big2_attack1", "big2_attack2"}, ".png"},
    {"dat/enemy/vesko/", {"jump3"}, ".png"},
    {"dat/enemy/dralune/", {"stand", "walk", "slash1", "slash2", "shot", "walk2", "slash3", "slash4", "shot2"}, ".png"},
    {"dat/enemy/tori/", {"tori1", "tori2", "tori3"}, ".png"},
    {"dat/enemy/", {"hosi1", "hosi2"}, ".png"},
    {"dat/enemy/pyrrin/",
     {"stand1", "dash", "shot", "slash1", "slash2", "rakka", "tyakuti", "fly", "flyshot1", "flyshot2", "flyshot3"},
     ".png"},
};

const std::vector<FileRun> kPlayerFiles = {
    {"dat/player/",
     {"stand",       "walk1",       "walk2",       "walk3",       "jump1",      "jump1-2",    "jump2",
      "hit",         "rolling1",    "rolling2",    "rolling3",    "rolling4",   "attack1-1",  "attack1-2",
      "attack1-3",   "attack1-3s",  "attack1-4",   "throw1",      "throw2-1",   "throw2-2",   "throw2-3",
      "throw3",      "airattack1",  "airattack1-2", "airattack2", "airattack2-2", "airattack3", "airattack4",
      "airattack5",  "airattack6",  "airattack6-2", "airattack7", "jump2-2",    "jump1-3",    "stand2",
      "stand3",      "stand4",      "attack1-4s",  "walk4",       "walk5",      "walk6",      "walk7",
      "walk8",       "airjump1",    "airjump2",    "airjump3",    "airjump4",   "attack1-5",  "attack1-6",
      "attack1-7",   "walk8",       "airattack5",  nullptr,       nullptr,      nullptr,      nullptr,
      nullptr,       nullptr,       nullptr,       nullptr},
     ".png"},
};

const char* const kEffectSoundNames[27] = {
    "damage", "land",  "swing", "attack", "slide", "gekiha", "jump", "item",    "heal",
    "item2",  "item3", "shot",  "shot2",  "wellra", "beam",  "ice",  "jump2",   "gekiha2",
    "bakuha", "yokan", "jet",   "hadou",  "charge", "time",  "beam2", "bakuha2", "katai"};
const char* const kTrackNames[9] = {"02_stage1", "01_boss",  "04_stage3", "05_stage4", "06_stage5",
                                    "07_boss2",  "00_title", "00_title2", "08_boss3"};

void AddImageTable(std::vector<AssetStep>& plan, const std::vector<FileRun>& runs, ImageRecord* table) {
  int index = 0;
  for (const FileRun& run : runs)
    for (const char* name : run.names) {
      if (name)
        plan.push_back({AssetStepKind::Image, std::string(run.folder) + name + run.extension, nullptr, &table[index]});
      else
        plan.push_back({AssetStepKind::SharedImage, "", nullptr, &table[index]});
      ++index;
    }
}

}  // namespace

std::vector<AssetStep> AssetLoadPlan() {
  std::vector<AssetStep> plan;
  plan.push_back({AssetStepKind::LoadingPicture, "dat/load.png"});
  for (int i = 0; i < 27; ++i)
    plan.push_back({AssetStepKind::Sound, std::string("dat/sound/") + kEffectSoundNames[i] + ".wav", &soundEffects[i]});
  for (int i = 0; i < 9; ++i)
    plan.push_back({AssetStepKind::Sound, std::string("dat/sound/") + kTrackNames[i] + ".mp3", &musicTracks[i]});
  AddImageTable(plan, kSystemFiles, systemImages);
  int* sheets[4] = {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4};
  for (int stage = 1; stage <= 4; ++stage)
    plan.push_back({AssetStepKind::TileSheet, "dat/map_stage" + std::to_string(stage) + ".png", sheets[stage - 1]});
  AddImageTable(plan, kBackgroundFiles, backgroundImages);
  AddImageTable(plan, kProjectileFiles, projectileImages);
  AddImageTable(plan, kEffectFiles, effectImages);
  AddImageTable(plan, kEnemyFiles, enemyImages);
  AddImageTable(plan, kPlayerFiles, playerImages);
  return plan;
}

// The loader tests no result: a file that fails leaves -1 (or zero cells) where it would have gone,
// the kit logs it, and the game runs on.
void LoadGameAssets() {
  for (const AssetStep& step : AssetLoadPlan()) {
    switch (step.kind) {
      case AssetStepKind::LoadingPicture:
        DrawImage(0, 0, LoadImageFile(step.path.c_str(), 0), 0);
        PresentFrame();
        break;
      case AssetStepKind::Sound:
        *step.handles = LoadSound(step.path.c_str(), 3, -1);
        break;
      case AssetStepKind::TileSheet:
        LoadTileSheet(step.path.c_str(), 256, 16, 16, 16, 16, step.handles, 0);
        break;
      case AssetStepKind::Image:
      case AssetStepKind::SharedImage: {
        ImageRecord& record = *step.image;
        record.handle = step.kind == AssetStepKind::Image ? LoadImageFile(step.path.c_str(), 0) : (&record - 1)->handle;
        record.width = record.height = 0;
        GetImageSize(record.handle, &record.width, &record.height);
        break;
      }
    }
  }
  LoadSaveData();
  ResetStage();
}

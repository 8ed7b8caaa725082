/*
 * Lists every file the game loads as an ordered plan of steps, then carries the plan out once,
 * writing each handle into the global tables. Constant tables pair each asset index with its file,
 * and static_asserts check at compile time that every table has exactly one entry per index, in
 * index order. AssetLoadPlan turns the tables into steps: the loading picture first, then sounds,
 * music, system images, the four tile sheets and the remaining image tables. LoadGameAssets walks
 * the steps in that order, shows the loading picture before anything else is read, and turns to
 * the save data and the stage reset only after the last step.
 */
#include "shell/assets.h"

#include <cstddef>
#include <iterator>

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/sound.h"
#include "shell/save.h"
#include "simulation/stage_setup.h"

namespace {

// Passed to LoadSound for sound effects and music tracks alike, since both go through the same
// Sound step.
constexpr int kVoicesPerSound = 3;
// A tile sheet is cut into 16 rows of 16 cells of 16x16 pixels, numbered row by row.
constexpr int kSheetColumns = 16;
// Each sheet image is therefore 256 by 256 pixels, cut into 256 cells of 16 by 16.
constexpr int kSheetRows = 16;
constexpr int kCellSize = 16;
// Ties the cut to the size of the tile-sheet arrays: kTileSheetCells must be 256, or the build
// fails.
static_assert(kSheetColumns * kSheetRows == kTileSheetCells);

// One entry of a table: its name and its file; nullptr shares the image of the entry before it.
struct AssetFile {
  // An index into the table being filled, taken from one of the index namespaces such as sound::
  // or player_image::.
  int index;
  // AddImageTable turns a nullptr path into a SharedImage step; no sound or music entry has one,
  // and AddSounds passes every path on as it stands.
  const char* path;
};

// The entries stand in index order, one for every index of a table of count entries.
template <std::size_t N>
constexpr bool OneEntryPerIndex(const AssetFile (&files)[N], int count) {
  // For example, kSoundFiles has 27 entries, so sound::kCount must be 27. Dropping an entry,
  // adding one or swapping two fails the build instead of loading a file into the wrong slot.
  if (static_cast<int>(N) != count) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (files[i].index != static_cast<int>(i)) return false;
  return true;
}

constexpr AssetFile kSoundFiles[] = {
    {sound::kDamage, "dat/sound/damage.wav"}, {sound::kLand, "dat/sound/land.wav"},
    {sound::kSwing, "dat/sound/swing.wav"},   {sound::kAttack, "dat/sound/attack.wav"},
    {sound::kSlide, "dat/sound/slide.wav"},   {sound::kKill, "dat/sound/gekiha.wav"},
    {sound::kJump, "dat/sound/jump.wav"},     {sound::kItem, "dat/sound/item.wav"},
    {sound::kHeal, "dat/sound/heal.wav"},     {sound::kItem2, "dat/sound/item2.wav"},
    {sound::kItem3, "dat/sound/item3.wav"},   {sound::kShot, "dat/sound/shot.wav"},
    {sound::kShot2, "dat/sound/shot2.wav"},   {sound::kWellra, "dat/sound/wellra.wav"},
    {sound::kBeam, "dat/sound/beam.wav"},     {sound::kIce, "dat/sound/ice.wav"},
    {sound::kJump2, "dat/sound/jump2.wav"},   {sound::kImpact, "dat/sound/gekiha2.wav"},
    {sound::kBlast, "dat/sound/bakuha.wav"},  {sound::kOmen, "dat/sound/yokan.wav"},
    {sound::kJet, "dat/sound/jet.wav"},       {sound::kWave, "dat/sound/hadou.wav"},
    {sound::kCharge, "dat/sound/charge.wav"}, {sound::kTime, "dat/sound/time.wav"},
    {sound::kBeam2, "dat/sound/beam2.wav"},   {sound::kBlast2, "dat/sound/bakuha2.wav"},
    {sound::kHard, "dat/sound/katai.wav"},
};
static_assert(OneEntryPerIndex(kSoundFiles, sound::kCount));

// The music's file names do not follow the stages they play in.
constexpr AssetFile kMusicFiles[] = {
    {music::kStage1, "dat/sound/02_stage1.mp3"},  {music::kBoss, "dat/sound/01_boss.mp3"},
    {music::kStage2, "dat/sound/04_stage3.mp3"},  {music::kStage3, "dat/sound/05_stage4.mp3"},
    {music::kStage4, "dat/sound/06_stage5.mp3"},  {music::kFinalBoss, "dat/sound/07_boss2.mp3"},
    {music::kResults, "dat/sound/00_title.mp3"},  {music::kTitle, "dat/sound/00_title2.mp3"},
    {music::kBossRush, "dat/sound/08_boss3.mp3"},
};
static_assert(OneEntryPerIndex(kMusicFiles, music::kCount));

// The order here sets the system_image:: values, which the check below confirms, so a new entry
// must go where its index says.
constexpr AssetFile kSystemFiles[] = {
    {system_image::kLife0, "dat/system/life_0.png"},
    {system_image::kLife1, "dat/system/life_1.png"},
    {system_image::kLife2, "dat/system/life_2.png"},
    {system_image::kLife3, "dat/system/life_3.png"},
    {system_image::kLife4, "dat/system/life_4.png"},
    {system_image::kLife5, "dat/system/life_5.png"},
    {system_image::kLife6, "dat/system/life_6.png"},
    {system_image::kLife7, "dat/system/life_7.png"},
    {system_image::kLife8, "dat/system/life_8.png"},
    {system_image::kGem, "dat/system/item.png"},
    {system_image::kGemGlow, "dat/system/item2.png"},
    {system_image::kMidGem, "dat/system/item_mid.png"},
    {system_image::kMidGemGlow, "dat/system/item_mid2.png"},
    {system_image::kBigGem, "dat/system/item_big.png"},
    {system_image::kBigGemGlow, "dat/system/item_big2.png"},
    {system_image::kLargeGem, "dat/system/item_l.png"},
    {system_image::kLargeGemGlow, "dat/system/item_l2.png"},
    {system_image::kTitle, "dat/system/title.jpg"},
    {system_image::kHeart, "dat/system/save.png"},
    {system_image::kCover, "dat/system/screen.png"},
    {system_image::kStage1, "dat/system/stage1.png"},
    {system_image::kLeaf, "dat/system/otiba.png"},
    {system_image::kBossBar, "dat/system/enemy_lifebar.png"},
    {system_image::kGaugeFrame, "dat/system/timestopbar.png"},
    {system_image::kFace, "dat/system/kao.png"},
    {system_image::kSpotlight, "dat/system/spot.png"},
};
// This pins the table at 26 entries.
static_assert(OneEntryPerIndex(kSystemFiles, system_image::kCount));

// kLift sits among stage 1's pictures, at index 3, even though only the lift drawing uses it; the
// check below holds it there.
constexpr AssetFile kBackgroundFiles[] = {
    {background_image::kStage1Back1, "dat/background_stage1.png"},
    {background_image::kStage1Back2, "dat/background2_stage1.png"},
    {background_image::kStage1Back3, "dat/background3_stage1.png"},
    {background_image::kLift, "dat/object/lift.png"},
    {background_image::kStage2Back1, "dat/background_stage2.png"},
    {background_image::kStage2Back2, "dat/background2_stage2.png"},
    {background_image::kStage2Back3, "dat/background3_stage2.png"},
    {background_image::kStage3Back1, "dat/background_stage3.png"},
    {background_image::kStage3Back2, "dat/background2_stage3.png"},
    {background_image::kStage3Back3, "dat/background3_stage3.png"},
    {background_image::kStage3Back4, "dat/background4_stage3.png"},
    {background_image::kStage4Back1, "dat/background_stage4.png"},
    {background_image::kStage4Back2, "dat/background2_stage4.png"},
    {background_image::kStage4Back3, "dat/background3_stage4.png"},
};
// Stage 3 is the only stage with a fourth picture, the foreground drawn by the particle pass,
// giving 14 entries in all.
static_assert(OneEntryPerIndex(kBackgroundFiles, background_image::kCount));

// kKnifeAgain has no file and takes the handle of kKnife, the entry just before it, at load time.
constexpr AssetFile kProjectileFiles[] = {
    {projectile_image::kKnife, "dat/player/knife1.png"},
    {projectile_image::kKnifeAgain, nullptr},
    {projectile_image::kFairyShot, "dat/enemy/fairly/shot.png"},
    {projectile_image::kFairyShot2, "dat/enemy/fairly/shot2.png"},
    {projectile_image::kFairyShotBig, "dat/enemy/fairly/shot_big.png"},
    {projectile_image::kSeed, "dat/enemy/flower/seed.png"},
    {projectile_image::kSeed2, "dat/enemy/flower/seed2.png"},
    {projectile_image::kHoarelLaser, "dat/enemy/hoarel/laser.png"},
    {projectile_image::kHoarelPillar, "dat/enemy/hoarel/piller.png"},
    {projectile_image::kHoarelEffect, "dat/enemy/hoarel/effect.png"},
    {projectile_image::kFairyShot3, "dat/enemy/fairly/shot3.png"},
    {projectile_image::kVeskoShot1, "dat/enemy/vesko/shot1.png"},
    {projectile_image::kVeskoShot2, "dat/enemy/vesko/shot2.png"},
    {projectile_image::kVeskoLaser, "dat/enemy/vesko/laser.png"},
    {projectile_image::kSeed3, "dat/enemy/flower/seed3.png"},
    {projectile_image::kFairyShotBig2, "dat/enemy/fairly/shot_big2.png"},
    {projectile_image::kFairyShotBig3, "dat/enemy/fairly/shot_big3.png"},
    {projectile_image::kDraluneMissile, "dat/enemy/dralune/tuibi.png"},
    {projectile_image::kDraluneCoin, "dat/enemy/dralune/coin.png"},
    {projectile_image::kPyrrinShot1, "dat/enemy/pyrrin/shot1.png"},
    {projectile_image::kPyrrinShot2, "dat/enemy/pyrrin/shot2.png"},
    {projectile_image::kPyrrinShot3, "dat/enemy/pyrrin/shot3.png"},
    {projectile_image::kHoarelSnow, "dat/enemy/hoarel/snow.png"},
};
static_assert(OneEntryPerIndex(kProjectileFiles, projectile_image::kCount));

constexpr AssetFile kEffectFiles[] = {
    {effect_image::kSlash, "dat/effect/slash.png"},         {effect_image::kSlash2, "dat/effect/slash2.png"},
    {effect_image::kRing, "dat/effect/circle.png"},         {effect_image::kHaze, "dat/effect/moya.png"},
    {effect_image::kFocusLines, "dat/effect/syuutyuu.png"},
};
static_assert(OneEntryPerIndex(kEffectFiles, effect_image::kCount));

// The pictures of one enemy are not always adjacent: kHoarelStand2, kHoarelShot2, kHoarelJump and
// kVeskoJump3 come after other enemies' entries, so an enemy's indices cannot be assumed
// contiguous.
constexpr AssetFile kEnemyFiles[] = {
    {enemy_image::kFuzzball, "dat/enemy/kedama.png"},
    {enemy_image::kFairyWing1, "dat/enemy/fairly/fly1.png"},
    {enemy_image::kFairyWing2, "dat/enemy/fairly/fly2.png"},
    {enemy_image::kFairyStand, "dat/enemy/fairly/stand.png"},
    {enemy_image::kFairyAttack1, "dat/enemy/fairly/attack1.png"},
    {enemy_image::kFairyAttack2, "dat/enemy/fairly/attack2.png"},
    {enemy_image::kFairyStand2, "dat/enemy/fairly/stand2.png"},
    {enemy_image::kWalkerStand, "dat/enemy/fairly/f2_stand.png"},
    {enemy_image::kWalkerStand2, "dat/enemy/fairly/f2_stand2.png"},
    {enemy_image::kWalkerJump, "dat/enemy/fairly/f2_jump.png"},
    {enemy_image::kBigWing1, "dat/enemy/fairly/big_wing.png"},
    {enemy_image::kBigWing2, "dat/enemy/fairly/big_wing2.png"},
    {enemy_image::kBigStand, "dat/enemy/fairly/big_stand.png"},
    {enemy_image::kBigStand2, "dat/enemy/fairly/big_stand2.png"},
    {enemy_image::kBigAttack1, "dat/enemy/fairly/big_attack1.png"},
    {enemy_image::kBigAttack2, "dat/enemy/fairly/big_attack2.png"},
    {enemy_image::kBucketWait1, "dat/enemy/wellra/wait1.png"},
    {enemy_image::kBucketWait2, "dat/enemy/wellra/wait2.png"},
    {enemy_image::kBucketWait3, "dat/enemy/wellra/wait3.png"},
    {enemy_image::kBucketFalling, "dat/enemy/wellra/falling.png"},
    {enemy_image::kBucketStanding1, "dat/enemy/wellra/standing.png"},
    {enemy_image::kBucketStanding2, "dat/enemy/wellra/standing2.png"},
    {enemy_image::kBucketRun1, "dat/enemy/wellra/walking.png"},
    {enemy_image::kBucketRun2, "dat/enemy/wellra/walking2.png"},
    {enemy_image::kBucketRun3, "dat/enemy/wellra/walking3.png"},
    {enemy_image::kBucketStanding3, "dat/enemy/wellra/standing3.png"},
    {enemy_image::kBucketStanding4, "dat/enemy/wellra/standing4.png"},
    {enemy_image::kFlowerStand1, "dat/enemy/flower/stand1.png"},
    {enemy_image::kFlowerStand2, "dat/enemy/flower/stand2.png"},
    {enemy_image::kFlowerStand3, "dat/enemy/flower/stand3.png"},
    {enemy_image::kFlowerShot1, "dat/enemy/flower/shot1.png"},
    {enemy_image::kFlowerShot2, "dat/enemy/flower/shot2.png"},
    {enemy_image::kHoarelStand1, "dat/enemy/hoarel/stand1.png"},
    {enemy_image::kHoarelShot1, "dat/enemy/hoarel/shot1.png"},
    {enemy_image::kHoarelShot2_0, "dat/enemy/hoarel/shot2-0.png"},
    {enemy_image::kHoarelShot2_1, "dat/enemy/hoarel/shot2-1.png"},
    {enemy_image::kHoarelShot2_2, "dat/enemy/hoarel/shot2-2.png"},
    {enemy_image::kHoarelTossin0, "dat/enemy/hoarel/tossin0.png"},
    {enemy_image::kHoarelTossin1, "dat/enemy/hoarel/tossin1.png"},
    {enemy_image::kHoarelTossin2, "dat/enemy/hoarel/tossin2.png"},
    {enemy_image::kWindmill, "dat/enemy/huusya.png"},
    {enemy_image::kFuzzball2, "dat/enemy/kedama2.png"},
    {enemy_image::kHoarelStand2, "dat/enemy/hoarel/stand2.png"},
    {enemy_image::kHoarelShot2, "dat/enemy/hoarel/shot2.png"},
    {enemy_image::kHoarelJump, "dat/enemy/hoarel/jump.png"},
    {enemy_image::kVeskoStand1, "dat/enemy/vesko/stand1.png"},
    {enemy_image::kVeskoStand2, "dat/enemy/vesko/stand2.png"},
    {enemy_image::kVeskoStand3, "dat/enemy/vesko/stand3.png"},
    {enemy_image::kVeskoJump1, "dat/enemy/vesko/jump1.png"},
    {enemy_image::kVeskoKaiten1, "dat/enemy/vesko/kaiten1.png"},
    {enemy_image::kVeskoKaiten2, "dat/enemy/vesko/kaiten2.png"},
    {enemy_image::kVeskoKaiten3, "dat/enemy/vesko/kaiten3.png"},
    {enemy_image::kVeskoJump2, "dat/enemy/vesko/jump2.png"},
    {enemy_image::kVeskoKaiten4, "dat/enemy/vesko/kaiten4.png"},
    {enemy_image::kVeskoFall, "dat/enemy/vesko/fall.png"},
    {enemy_image::kVeskoKaiten1_5, "dat/enemy/vesko/kaiten1.5.png"},
    {enemy_image::kVeskoKaiten3_5, "dat/enemy/vesko/kaiten3.5.png"},
    {enemy_image::kDasherStand, "dat/enemy/fairly/f3_stand.png"},
    {enemy_image::kDasherDash, "dat/enemy/fairly/f3_dash.png"},
    {enemy_image::kDasherJump, "dat/enemy/fairly/f3_jump.png"},
    {enemy_image::kDasherLanding, "dat/enemy/fairly/f3_tyakuti.png"},
    {enemy_image::kFlower2Stand1, "dat/enemy/flower/f2_stand1.png"},
    {enemy_image::kFlower2Stand2, "dat/enemy/flower/f2_stand2.png"},
    {enemy_image::kFlower2Stand3, "dat/enemy/flower/f2_stand3.png"},
    {enemy_image::kFlower2Shot1, "dat/enemy/flower/f2_shot1.png"},
    {enemy_image::kFlower2Shot2, "dat/enemy/flower/f2_shot2.png"},
    {enemy_image::kBig2Stand, "dat/enemy/fairly/big2_stand.png"},
    {enemy_image::kBig2Stand2, "dat/enemy/fairly/big2_stand2.png"},
    {enemy_image::kBig2Attack1, "dat/enemy/fairly/big2_attack1.png"},
    {enemy_image::kBig2Attack2, "dat/enemy/fairly/big2_attack2.png"},
    {enemy_image::kVeskoJump3, "dat/enemy/vesko/jump3.png"},
    {enemy_image::kDraluneStand, "dat/enemy/dralune/stand.png"},
    {enemy_image::kDraluneWalk, "dat/enemy/dralune/walk.png"},
    {enemy_image::kDraluneSlash1, "dat/enemy/dralune/slash1.png"},
    {enemy_image::kDraluneSlash2, "dat/enemy/dralune/slash2.png"},
    {enemy_image::kDraluneShot, "dat/enemy/dralune/shot.png"},
    {enemy_image::kDraluneWalk2, "dat/enemy/dralune/walk2.png"},
    {enemy_image::kDraluneSlash3, "dat/enemy/dralune/slash3.png"},
    {enemy_image::kDraluneSlash4, "dat/enemy/dralune/slash4.png"},
    {enemy_image::kDraluneShot2, "dat/enemy/dralune/shot2.png"},
    {enemy_image::kBird1, "dat/enemy/tori/tori1.png"},
    {enemy_image::kBird2, "dat/enemy/tori/tori2.png"},
    {enemy_image::kBirdSwoop, "dat/enemy/tori/tori3.png"},
    {enemy_image::kStar1, "dat/enemy/hosi1.png"},
    {enemy_image::kStar2, "dat/enemy/hosi2.png"},
    {enemy_image::kPyrrinStand1, "dat/enemy/pyrrin/stand1.png"},
    {enemy_image::kPyrrinDash, "dat/enemy/pyrrin/dash.png"},
    {enemy_image::kPyrrinShot, "dat/enemy/pyrrin/shot.png"},
    {enemy_image::kPyrrinSlash1, "dat/enemy/pyrrin/slash1.png"},
    {enemy_image::kPyrrinSlash2, "dat/enemy/pyrrin/slash2.png"},
    {enemy_image::kPyrrinRakka, "dat/enemy/pyrrin/rakka.png"},
    {enemy_image::kPyrrinTyakuti, "dat/enemy/pyrrin/tyakuti.png"},
    {enemy_image::kPyrrinFly, "dat/enemy/pyrrin/fly.png"},
    {enemy_image::kPyrrinFlyShot1, "dat/enemy/pyrrin/flyshot1.png"},
    {enemy_image::kPyrrinFlyShot2, "dat/enemy/pyrrin/flyshot2.png"},
    {enemy_image::kPyrrinFlyShot3, "dat/enemy/pyrrin/flyshot3.png"},
};
static_assert(OneEntryPerIndex(kEnemyFiles, enemy_image::kCount));

// kWalk8Again and kAirAttack5Again name walk8.png and airattack5.png a second time, so each of
// those files is read by two separate LoadImageFile calls.
constexpr AssetFile kPlayerFiles[] = {
    {player_image::kStand, "dat/player/stand.png"},
    {player_image::kWalk1, "dat/player/walk1.png"},
    {player_image::kWalk2, "dat/player/walk2.png"},
    {player_image::kWalk3, "dat/player/walk3.png"},
    {player_image::kJump1, "dat/player/jump1.png"},
    {player_image::kJump1_2, "dat/player/jump1-2.png"},
    {player_image::kJump2, "dat/player/jump2.png"},
    {player_image::kHit, "dat/player/hit.png"},
    {player_image::kRolling1, "dat/player/rolling1.png"},
    {player_image::kRolling2, "dat/player/rolling2.png"},
    {player_image::kRolling3, "dat/player/rolling3.png"},
    {player_image::kRolling4, "dat/player/rolling4.png"},
    {player_image::kAttack1_1, "dat/player/attack1-1.png"},
    {player_image::kAttack1_2, "dat/player/attack1-2.png"},
    {player_image::kAttack1_3, "dat/player/attack1-3.png"},
    {player_image::kAttack1_3s, "dat/player/attack1-3s.png"},
    {player_image::kAttack1_4, "dat/player/attack1-4.png"},
    {player_image::kThrow1, "dat/player/throw1.png"},
    {player_image::kThrow2_1, "dat/player/throw2-1.png"},
    {player_image::kThrow2_2, "dat/player/throw2-2.png"},
    {player_image::kThrow2_3, "dat/player/throw2-3.png"},
    {player_image::kThrow3, "dat/player/throw3.png"},
    {player_image::kAirAttack1, "dat/player/airattack1.png"},
    {player_image::kAirAttack1_2, "dat/player/airattack1-2.png"},
    {player_image::kAirAttack2, "dat/player/airattack2.png"},
    {player_image::kAirAttack2_2, "dat/player/airattack2-2.png"},
    {player_image::kAirAttack3, "dat/player/airattack3.png"},
    {player_image::kAirAttack4, "dat/player/airattack4.png"},
    {player_image::kAirAttack5, "dat/player/airattack5.png"},
    {player_image::kAirAttack6, "dat/player/airattack6.png"},
    {player_image::kAirAttack6_2, "dat/player/airattack6-2.png"},
    {player_image::kAirAttack7, "dat/player/airattack7.png"},
    {player_image::kJump2_2, "dat/player/jump2-2.png"},
    {player_image::kJump1_3, "dat/player/jump1-3.png"},
    {player_image::kStand2, "dat/player/stand2.png"},
    {player_image::kStand3, "dat/player/stand3.png"},
    {player_image::kStand4, "dat/player/stand4.png"},
    {player_image::kAttack1_4s, "dat/player/attack1-4s.png"},
    {player_image::kWalk4, "dat/player/walk4.png"},
    {player_image::kWalk5, "dat/player/walk5.png"},
    {player_image::kWalk6, "dat/player/walk6.png"},
    {player_image::kWalk7, "dat/player/walk7.png"},
    {player_image::kWalk8, "dat/player/walk8.png"},
    {player_image::kAirJump1, "dat/player/airjump1.png"},
    {player_image::kAirJump2, "dat/player/airjump2.png"},
    {player_image::kAirJump3, "dat/player/airjump3.png"},
    {player_image::kAirJump4, "dat/player/airjump4.png"},
    {player_image::kAttack1_5, "dat/player/attack1-5.png"},
    {player_image::kAttack1_6, "dat/player/attack1-6.png"},
    {player_image::kAttack1_7, "dat/player/attack1-7.png"},
    {player_image::kWalk8Again, "dat/player/walk8.png"},
    {player_image::kAirAttack5Again, "dat/player/airattack5.png"},
    {player_image::kAirAttack5Again2, nullptr},
    {player_image::kAirAttack5Again3, nullptr},
    {player_image::kAirAttack5Again4, nullptr},
    {player_image::kAirAttack5Again5, nullptr},
    {player_image::kAirAttack5Again6, nullptr},
    {player_image::kAirAttack5Again7, nullptr},
    {player_image::kAirAttack5Again8, nullptr},
    {player_image::kAirAttack5Again9, nullptr},
};
// This fixes the table at 60 entries. The last nine are kAirAttack5Again and eight nullptr
// entries, each copying the handle of the one before it, so all nine end up with
// kAirAttack5Again's handle and the size queried from it.
static_assert(OneEntryPerIndex(kPlayerFiles, player_image::kCount));

// One file per stage, in stage order. It must line up with the sheets array in AssetLoadPlan,
// whose static_assert checks only that the counts match.
constexpr const char* kTileSheetFiles[] = {"dat/map_stage1.png", "dat/map_stage2.png", "dat/map_stage3.png",
                                           "dat/map_stage4.png"};

template <std::size_t N>
void AddSounds(std::vector<AssetStep>& plan, const AssetFile (&files)[N], int* table) {
  // Each entry becomes a Sound step aimed at table[file.index], so table must have room for every
  // index in files.
  for (const AssetFile& file : files) plan.push_back({AssetStepKind::Sound, file.path, &table[file.index]});
}

template <std::size_t N>
void AddImageTable(std::vector<AssetStep>& plan, const AssetFile (&files)[N], ImageRecord* table) {
  for (const AssetFile& file : files) {
    // An entry with a file becomes an Image step. One without becomes a SharedImage step with an
    // empty path, resolved at load time from the record just before it in the same table.
    if (file.path)
      plan.push_back({AssetStepKind::Image, file.path, nullptr, &table[file.index]});
    else
      plan.push_back({AssetStepKind::SharedImage, "", nullptr, &table[file.index]});
  }
}

}  // namespace

// Steps run in the order they are pushed here. Within each image table they follow index order,
// which the static_asserts guarantee, and SharedImage depends on that: the record it copies from
// was filled by an earlier step.
std::vector<AssetStep> AssetLoadPlan() {
  std::vector<AssetStep> plan;
  // Pushed first so it is on screen before any other file is read; it names no destination handle
  // or record.
  plan.push_back({AssetStepKind::LoadingPicture, "dat/load.png"});
  AddSounds(plan, kSoundFiles, soundEffects);
  AddSounds(plan, kMusicFiles, musicTracks);
  AddImageTable(plan, kSystemFiles, systemImages);
  // The four arrays decay to pointers to their first cells, and each TileSheet step writes
  // kTileSheetCells handles from there.
  int* const sheets[] = {tileSheetStage1, tileSheetStage2, tileSheetStage3, tileSheetStage4};
  static_assert(std::size(sheets) == std::size(kTileSheetFiles));
  for (std::size_t stage = 0; stage < std::size(sheets); ++stage)
    plan.push_back({AssetStepKind::TileSheet, kTileSheetFiles[stage], sheets[stage]});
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
  // The plan is built once here, and the temporary vector lives until the loop ends, so the path
  // strings stay valid for every call.
  for (const AssetStep& step : AssetLoadPlan()) {
    switch (step.kind) {
      case AssetStepKind::LoadingPicture:
        // The loading picture's handle goes into no table. It is drawn at the top-left corner and
        // presented at once, before the next step begins.
        DrawImage(0, 0, LoadImageFile(step.path.c_str(), 0), 0);
        PresentFrame();
        break;
      case AssetStepKind::Sound: *step.handles = LoadSound(step.path.c_str(), kVoicesPerSound, -1); break;
      case AssetStepKind::TileSheet:
        // 16 columns by 16 rows of 16-pixel cells, which is 256 handles written from step.handles
        // onward.
        LoadTileSheet(step.path.c_str(), kTileSheetCells, kSheetColumns, kSheetRows, kCellSize, kCellSize, step.handles,
                      0);
        break;
      case AssetStepKind::Image:
      case AssetStepKind::SharedImage: {
        ImageRecord& record = *step.image;
        // A shared entry copies the handle of the record one slot earlier in the same table; for
        // kKnifeAgain that is kKnife.
        record.handle = step.kind == AssetStepKind::Image ? LoadImageFile(step.path.c_str(), 0) : (&record - 1)->handle;
        // Zeroed first, so a size query that writes nothing leaves 0 rather than the record's
        // earlier contents.
        record.width = record.height = 0;
        GetImageSize(record.handle, &record.width, &record.height);
        break;
      }
    }
  }
  // Reached after every step of the plan has been issued, whether or not each file loaded.
  LoadSaveData();
  // Runs after the save data is read, so it sees whatever LoadSaveData set.
  ResetStage();
}

// The asset tables: every picture and sound, loaded once at start-up and used by fixed index.
// Each table's indexes are named here, in index order; the loader (shell/assets.cpp) pairs every
// name with its file, and the rest of the game uses the names only.
#pragma once

struct ImageRecord {
  int handle;  // -1 when its file failed to load
  int width;
  int height;
};

// soundEffects.
namespace sound {
enum : int {
  kDamage,
  kLand,
  kSwing,
  kAttack,
  kSlide,
  kKill,
  kJump,
  kItem,
  kHeal,
  kItem2,
  kItem3,
  kShot,
  kShot2,
  kWellra,  // loaded, never played
  kBeam,
  kIce,
  kJump2,
  kImpact,
  kBlast,
  kOmen,
  kJet,
  kWave,
  kCharge,
  kTime,
  kBeam2,
  kBlast2,
  kHard,
  kCount
};
}  // namespace sound

// musicTracks, named by where they play (their files are named otherwise).
namespace music {
enum : int {
  kStage1,
  kBoss,  // the boss fights of stages 1 to 3
  kStage2,
  kStage3,
  kStage4,
  kFinalBoss,
  kResults,  // the result screens and the score view
  kTitle,    // the title and its menus
  kBossRush,
  kCount
};
}  // namespace music

// systemImages.
namespace system_image {
enum : int {
  kLife0,  // kLife0 + n for n points of life, 0 to 8
  kLife1,
  kLife2,
  kLife3,
  kLife4,
  kLife5,
  kLife6,
  kLife7,
  kLife8,
  kGem,
  kGemGlow,
  kMidGem,
  kMidGemGlow,
  kBigGem,
  kBigGemGlow,
  kLargeGem,
  kLargeGemGlow,
  kTitle,
  kHeart,  // the checkpoint hearts
  kCover,  // the fades and the menus' background
  kStage1,
  kLeaf,
  kBossBar,
  kGaugeFrame,
  kFace,
  kSpotlight,
  kCount
};
}  // namespace system_image

// backgroundImages: each stage's pictures in the order of their files, and the lift.
namespace background_image {
enum : int {
  kStage1Back1,
  kStage1Back2,
  kStage1Back3,
  kLift,
  kStage2Back1,
  kStage2Back2,
  kStage2Back3,
  kStage3Back1,
  kStage3Back2,
  kStage3Back3,
  kStage3Back4,  // the foreground
  kStage4Back1,
  kStage4Back2,
  kStage4Back3,
  kCount
};
}  // namespace background_image

// projectileImages.
namespace projectile_image {
enum : int {
  kKnife,
  kKnifeAgain,  // no file of its own: kKnife's handle and size
  kFairyShot,
  kFairyShot2,
  kFairyShotBig,
  kSeed,
  kSeed2,
  kHoarelLaser,
  kHoarelPillar,
  kHoarelEffect,
  kFairyShot3,
  kVeskoShot1,
  kVeskoShot2,
  kVeskoLaser,
  kSeed3,
  kFairyShotBig2,
  kFairyShotBig3,
  kDraluneMissile,
  kDraluneCoin,
  kPyrrinShot1,
  kPyrrinShot2,
  kPyrrinShot3,
  kHoarelSnow,
  kCount
};
}  // namespace projectile_image

// effectImages.
namespace effect_image {
enum : int { kSlash, kSlash2, kRing, kHaze, kFocusLines, kCount };
}  // namespace effect_image

// enemyImages.
namespace enemy_image {
enum : int {
  kFuzzball,
  kFairyWing1,
  kFairyWing2,
  kFairyStand,
  kFairyAttack1,
  kFairyAttack2,
  kFairyStand2,
  kWalkerStand,
  kWalkerStand2,
  kWalkerJump,
  kBigWing1,
  kBigWing2,
  kBigStand,
  kBigStand2,
  kBigAttack1,
  kBigAttack2,
  kBucketWait1,
  kBucketWait2,
  kBucketWait3,
  kBucketFalling,
  kBucketStanding1,
  kBucketStanding2,
  kBucketRun1,
  kBucketRun2,
  kBucketRun3,
  kBucketStanding3,
  kBucketStanding4,
  kFlowerStand1,
  kFlowerStand2,
  kFlowerStand3,
  kFlowerShot1,
  kFlowerShot2,
  kHoarelStand1,
  kHoarelShot1,
  kHoarelShot2_0,
  kHoarelShot2_1,
  kHoarelShot2_2,
  kHoarelTossin0,
  kHoarelTossin1,
  kHoarelTossin2,
  kWindmill,
  kFuzzball2,
  kHoarelStand2,
  kHoarelShot2,
  kHoarelJump,
  kVeskoStand1,
  kVeskoStand2,
  kVeskoStand3,
  kVeskoJump1,
  kVeskoKaiten1,
  kVeskoKaiten2,
  kVeskoKaiten3,
  kVeskoJump2,
  kVeskoKaiten4,
  kVeskoFall,
  kVeskoKaiten1_5,
  kVeskoKaiten3_5,
  kDasherStand,
  kDasherDash,
  kDasherJump,
  kDasherLanding,
  kFlower2Stand1,
  kFlower2Stand2,
  kFlower2Stand3,
  kFlower2Shot1,
  kFlower2Shot2,
  kBig2Stand,
  kBig2Stand2,
  kBig2Attack1,
  kBig2Attack2,
  kVeskoJump3,
  kDraluneStand,
  kDraluneWalk,
  kDraluneSlash1,
  kDraluneSlash2,
  kDraluneShot,
  kDraluneWalk2,
  kDraluneSlash3,
  kDraluneSlash4,
  kDraluneShot2,
  kBird1,
  kBird2,
  kBirdSwoop,
  kStar1,
  kStar2,
  kPyrrinStand1,
  kPyrrinDash,
  kPyrrinShot,
  kPyrrinSlash1,
  kPyrrinSlash2,
  kPyrrinRakka,
  kPyrrinTyakuti,
  kPyrrinFly,
  kPyrrinFlyShot1,
  kPyrrinFlyShot2,
  kPyrrinFlyShot3,
  kCount
};
}  // namespace enemy_image

// playerImages.
namespace player_image {
enum : int {
  kStand,
  kWalk1,
  kWalk2,
  kWalk3,
  kJump1,
  kJump1_2,
  kJump2,
  kHit,
  kRolling1,
  kRolling2,
  kRolling3,
  kRolling4,
  kAttack1_1,
  kAttack1_2,
  kAttack1_3,
  kAttack1_3s,
  kAttack1_4,
  kThrow1,
  kThrow2_1,
  kThrow2_2,
  kThrow2_3,
  kThrow3,
  kAirAttack1,
  kAirAttack1_2,
  kAirAttack2,
  kAirAttack2_2,
  kAirAttack3,
  kAirAttack4,
  kAirAttack5,
  kAirAttack6,
  kAirAttack6_2,
  kAirAttack7,
  kJump2_2,
  kJump1_3,
  kStand2,
  kStand3,
  kStand4,
  kAttack1_4s,
  kWalk4,
  kWalk5,
  kWalk6,
  kWalk7,
  kWalk8,
  kAirJump1,
  kAirJump2,
  kAirJump3,
  kAirJump4,
  kAttack1_5,
  kAttack1_6,
  kAttack1_7,
  kWalk8Again,       // kWalk8's file loaded a second time: a handle of its own
  kAirAttack5Again,  // likewise kAirAttack5's
  // No files of their own: kAirAttack5Again's handle and size.
  kAirAttack5Again2,
  kAirAttack5Again3,
  kAirAttack5Again4,
  kAirAttack5Again5,
  kAirAttack5Again6,
  kAirAttack5Again7,
  kAirAttack5Again8,
  kAirAttack5Again9,
  kCount
};
}  // namespace player_image

inline constexpr int kTileSheetCells = 256;  // 16 rows of 16 cells of 16x16 pixels

extern ImageRecord systemImages[system_image::kCount];
extern ImageRecord backgroundImages[background_image::kCount];
extern ImageRecord projectileImages[projectile_image::kCount];
extern ImageRecord effectImages[effect_image::kCount];
extern ImageRecord enemyImages[enemy_image::kCount];
extern ImageRecord playerImages[player_image::kCount];
extern int tileSheetStage1[kTileSheetCells];
extern int tileSheetStage2[kTileSheetCells];
extern int tileSheetStage3[kTileSheetCells];
extern int tileSheetStage4[kTileSheetCells];
extern int soundEffects[sound::kCount];
extern int musicTracks[music::kCount];

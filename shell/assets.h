// The asset tables: every picture and sound, loaded once at start-up and used by fixed index.
#pragma once
#include <string>
#include <vector>

struct ImageRecord {
  int handle;  // -1 when its file failed to load
  int width;
  int height;
};

extern ImageRecord systemImages[26];
extern ImageRecord backgroundImages[14];
extern ImageRecord projectileImages[23];
extern ImageRecord effectImages[5];
extern ImageRecord enemyImages[96];
extern ImageRecord playerImages[60];
extern int tileSheetStage1[256];
extern int tileSheetStage2[256];
extern int tileSheetStage3[256];
extern int tileSheetStage4[256];
extern int soundEffects[27];
extern int musicTracks[9];

enum class AssetStepKind { LoadingPicture, Sound, TileSheet, Image, SharedImage };

// One load of LoadGameAssets. A shared image takes the handle and size of the record before it.
struct AssetStep {
  AssetStepKind kind;
  std::string path;              // empty for a shared image
  int* handles = nullptr;        // a sound's slot, or a tile sheet's 256 cells
  ImageRecord* image = nullptr;  // the record an image step fills
};

// Every load in order: the loading picture, the sounds, the system images, the tile sheets, then
// the other image tables.
std::vector<AssetStep> AssetLoadPlan();

// Shows the loading picture, loads every table, reads the save file again and sets up the stage.
void LoadGameAssets();

// Placeholder until the asset loader lands: every handle invalid.
#include "shell/assets.h"

#include "shell/save.h"
#include "simulation/stage_setup.h"

ImageRecord systemImages[26];
ImageRecord backgroundImages[14];
ImageRecord projectileImages[23];
ImageRecord effectImages[5];
ImageRecord enemyImages[96];
ImageRecord playerImages[60];
int tileSheetStage1[256];
int tileSheetStage2[256];
int tileSheetStage3[256];
int tileSheetStage4[256];
int soundEffects[27];
int musicTracks[9];

void LoadGameAssets() {
  for (int& s : soundEffects) s = -1;
  for (int& m : musicTracks) m = -1;
  LoadSaveData();
  ResetStage();
}

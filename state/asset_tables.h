// The asset tables: every picture and sound, loaded once at start-up and used by fixed index.
#pragma once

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

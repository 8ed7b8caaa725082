#include "state/asset_tables.h"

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

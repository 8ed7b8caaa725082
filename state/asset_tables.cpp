/*
 * Defines the storage for every asset table declared in the header; each array is sized by its
 * namespace's kCount, so every named index falls inside it.
 */
#include "state/asset_tables.h"

ImageRecord systemImages[system_image::kCount];
ImageRecord backgroundImages[background_image::kCount];
ImageRecord projectileImages[projectile_image::kCount];
ImageRecord effectImages[effect_image::kCount];
ImageRecord enemyImages[enemy_image::kCount];
ImageRecord playerImages[player_image::kCount];
int tileSheetStage1[kTileSheetCells];
int tileSheetStage2[kTileSheetCells];
int tileSheetStage3[kTileSheetCells];
int tileSheetStage4[kTileSheetCells];
int soundEffects[sound::kCount];
int musicTracks[music::kCount];

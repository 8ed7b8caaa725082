// Loading the asset tables: which file fills which slot, and the one load at start-up.
#pragma once
#include <string>
#include <vector>

#include "state/asset_tables.h"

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

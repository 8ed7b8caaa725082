// The heroine's sprite: her animation frame from her state, the attacks' fading slashes, and her
// knives with their faint trailing copies.
#pragma once

struct PlayerState;

// One picture of her frame: a player_image:: name, and the alpha of a fading slash (-1 for the
// body, drawn under whatever blending is in force).
struct PlayerLayer {
  int frame;
  int fadeAlpha;
};

// The pictures of her current frame in drawing order: none, one, or a body with a slash under or
// over it. Returns how many were written.
int ChoosePlayerLayers(const PlayerState& p, PlayerLayer out[2]);

void DrawPlayer();

// How items, enemies, bosses and enemy shots meet walls and floors: probes along one pixel row or
// column from a point, looking ahead in tenths of a pixel.
#pragma once

// Samples that found a Solid cell on row trunc(y), beside trunc(x) in the direction of v.
int ProbeWallForObject(double x, double y, double v);
// Samples that found a floor (v >= 0: Solid or Platform) below, or a ceiling (v < 0: Solid)
// above, in column trunc(x).
int ProbeFloorForObject(double x, double y, double v);
// Lowers enemy i a pixel at a time until floor lies under its centre column.
void DropEnemyToFloor(int i);
// Lowers enemy shot i a pixel at a time until its top row at its centre column is floor.
void DropShotToFloor(int i);

// The screens after the final boss (the clear result, the boss-rush result and the boss-rush
// unlock notice), the two score tables they record into, and the table rows the score view shares.
#pragma once
#include <functional>
#include <string>

#include "platform/clock.h"

// A new clear with this many lives left, dated now, into the clear table (best first; a new entry
// goes above older entries of the same score), then the whole save is written.
void InsertClearScore(int lives);
// A new boss-rush time in frames, dated now, into the boss-rush table (lowest first), then saved.
void InsertBossRushTime(int frames);

// Row k (0..5) of each table as it is printed.
std::string FormatClearRow(int k, const DateTimeRecord& date, int lives);
std::string FormatBossRushRow(int k, const DateTimeRecord& date, int frames);

// Heading, column line and six rows of the table in the save record, with its left edge at x.
void DrawClearTable(int x);
void DrawBossRushTable(int x);

// The frame of the result screens and the score view: the dimmed title picture, the screen's texts,
// input read without shifting the history, and a 23-frame fade-in from the cover. Once the fade is
// done (fadeDone set to 1), attack or jump held ends the screen without presenting that frame:
// true then, false when the frame loop failed.
bool RunFadeInScreen(const std::function<void()>& drawTexts, int& fadeDone);

void RunClearResultScene();
void RunBossRushResultScene();
void RunBossRushUnlockScene();

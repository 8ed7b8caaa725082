#include "shell/end_screens.h"

#include <cstdio>
#include <utility>

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/sound.h"
#include "shell/frame_head.h"
#include "shell/menu_look.h"
#include "shell/save.h"
#include "shell/scenes.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {
constexpr int kTableSize = 6;
constexpr int kHeadingRow = 68;
constexpr int kColumnRow = 80;
constexpr int kFirstRow = 92;
constexpr int kThanksRow = 176;
constexpr int kFadeEnd = 45;

// One pass from the top: wherever the slot lets the carried entry in, the two change places, so the
// new entry lands above the first entry that is not better and everything below moves down one.
// The entry carried out of the last slot leaves the table.
template <class LetsIn>
void InsertEntry(int (&values)[kTableSize], DateTimeRecord (&dates)[kTableSize], int value, LetsIn letsIn) {
  DateTimeRecord date{};
  ReadLocalDateTime(&date);
  for (int k = 0; k < kTableSize; ++k) {
    if (!letsIn(values[k], value)) continue;
    std::swap(values[k], value);
    std::swap(dates[k], date);
  }
  WriteSaveData();
}

// The heading, the column line and the rows, each with its one-pixel shadow.
void DrawTable(int x, const char* heading, const char* columns, auto rowText) {
  menu::DrawShadowedText(x, kHeadingRow, heading, menu::kLightGreen);
  menu::DrawShadowedText(x, kColumnRow, columns, menu::kWhite);
  for (int k = 0; k < kTableSize; ++k)
    menu::DrawShadowedText(x, kFirstRow + menu::kItemSpacing * k, rowText(k).c_str(), menu::kWhite);
}

// Unlike the table above it, drawn once, without a shadow.
void DrawThanks(int x) { menu::DrawColouredText(x, kThanksRow, "Thank you for playing!", menu::kLightGreen); }

// Alpha 255 - counter / 45 x 255 at the odd counts 1, 3, ... 45: 249 down to 0 over 23 frames.
void DrawFadeStep(int& counter, int& fadeDone) {
  ++counter;
  SetBlendMode(1, static_cast<int>(255.0 - counter / static_cast<double>(kFadeEnd) * 255.0));
  DrawImage(0, 0, systemImages[system_image::kCover].handle, 0);
  SetBlendMode(0, 0);
  ++counter;
  // The counter is even here, so it passes 45 without ever equalling it.
  if (counter >= kFadeEnd) fadeDone = 1;
}
}  // namespace

void InsertClearScore(int lives) {
  InsertEntry(saveRecord.clearLives, saveRecord.clearDates, lives,
              [](int slot, int carried) { return slot <= carried; });
}

void InsertBossRushTime(int frames) {
  InsertEntry(saveRecord.bossRushTimes, saveRecord.bossRushDates, frames,
              [](int slot, int carried) { return slot >= carried; });
}

std::string FormatClearRow(int k, const DateTimeRecord& date, int lives) {
  char text[96];
  std::snprintf(text, sizeof text, "%d:%4d/%2d/%2d : %4d", k + 1, date.year, date.month, date.day, lives);
  return text;
}

// Minutes, seconds and frames at 60 frames a second.
std::string FormatBossRushRow(int k, const DateTimeRecord& date, int frames) {
  char text[128];
  std::snprintf(text, sizeof text, "%d:%04d/%02d/%02d : %02d:%02d:%02d", k + 1, date.year, date.month, date.day,
                frames / 3600, frames / 60 % 60, frames % 60);
  return text;
}

void DrawClearTable(int x) {
  DrawTable(x, "スコア", "  クリア時刻 : 残機数",
            [](int k) { return FormatClearRow(k, saveRecord.clearDates[k], saveRecord.clearLives[k]); });
}

void DrawBossRushTable(int x) {
  DrawTable(x, "スコア（ボスラッシュ）", "  クリア時刻 : time",
            [](int k) { return FormatBossRushRow(k, saveRecord.bossRushDates[k], saveRecord.bossRushTimes[k]); });
}

bool RunFadeInScreen(const std::function<void()>& drawTexts, int& fadeDone) {
  int counter = 0;
  if (PumpMessages() != 0) return false;
  while (BeginFrame()) {
    menu::DrawTitlePicture(true);
    drawTexts();
    // Held flags only: the key that ended the previous screen may still be down and ends this one.
    ReadInput();
    if (!fadeDone) DrawFadeStep(counter, fadeDone);
    if (fadeDone && (input.attack || input.jump)) return true;
    PresentFrame();
    if (PumpMessages() != 0) return false;
  }
  return false;
}

namespace {
// A result: the table with the thanks under it, to the looping result music, stopped however the
// screen is left. True when it was dismissed.
bool ShowResult(void (*drawTable)(int x), int x) {
  PlaySound(musicTracks[music::kResults], 3, 1);
  const bool dismissed = RunFadeInScreen(
      [drawTable, x] {
        drawTable(x);
        DrawThanks(x);
      },
      stagePhase);
  StopSound(musicTracks[music::kResults]);
  return dismissed;
}
}  // namespace

void RunClearResultScene() {
  stagePhase = 0;
  InsertClearScore(livesLeft);
  if (ShowResult(DrawClearTable, 100)) SetScene(stagesUnlocked < 4 ? SceneId::BossRushUnlocked : SceneId::Title);
}

void RunBossRushResultScene() {
  stagePhase = 0;
  InsertBossRushTime(bossRushFrames);
  if (ShowResult(DrawBossRushTable, 80)) SetScene(SceneId::Title);
}

void RunBossRushUnlockScene() {
  stagePhase = 0;
  const bool dismissed = RunFadeInScreen(
      [] { menu::DrawColouredText(30, 110, "ボスラッシュモードが解禁されました", menu::kWhite); }, stagePhase);
  if (!dismissed) return;
  if (stagesUnlocked < 4) {
    stagesUnlocked = 4;
    WriteSaveData();
  }
  SetScene(SceneId::Title);
}

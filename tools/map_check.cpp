// Checks a data folder's eight maps with the game's own parser, grid build and world update:
// each file fills exactly its map; the level checklist (floors under walkers and dashers, clear
// lift bands, the arena floor, the goal reachable from every start by the heroine's jumps) holds
// on the tile codes the game read; and at every start point the heroine stands on a floor,
// clear of rock (or lands on one a short drop below), and stays there through two seconds of play
// with no key held.
// Usage: map_check <folder>, the game's folder that holds dat/ or the dat/ folder itself.
// Exit code: 0 when every map passes, 1 when one fails, 2 for a folder it cannot use.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "maps.h"
#include "platform/files.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "simulation/world_update.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {

struct MapCase {
  SceneId scene;
  int rows, columns;
  int checkpoints;
};

constexpr MapCase kMaps[] = {
    {SceneId::Stage1, 50, 300, 2},    {SceneId::Stage1Boss, 15, 20, 1}, {SceneId::Stage2, 20, 436, 2},
    {SceneId::Stage2Boss, 15, 20, 1}, {SceneId::Stage3, 30, 410, 2},    {SceneId::Stage3Boss, 15, 20, 1},
    {SceneId::Stage4, 100, 300, 3},   {SceneId::FinalBoss, 15, 20, 1},
};

constexpr std::int32_t kUnwritten = -123456;

int failures = 0;

void Fail(const MapCase& m, const std::string& what) {
  std::printf("%s: %s\n", StageCsvPath(static_cast<int>(m.scene)), what.c_str());
  ++failures;
}

// Every cell of the map written by the file, nothing beyond it but the empty field after a
// final line feed.
bool CheckFileFillsTheMap(const MapCase& m) {
  for (auto& row : TileCodes)
    for (auto& code : row) code = kUnwritten;
  LoadStageCsv();
  int missing = 0, extra = 0;
  for (int r = 0; r < kTileCodeRows; ++r)
    for (int c = 0; c < kTileCodeColumns; ++c) {
      const bool inside = r < m.rows && c < m.columns;
      const bool written = TileCodes[r][c] != kUnwritten;
      if (inside && !written) ++missing;
      if (!inside && written && !(r == m.rows && c == 0 && TileCodes[r][c] == 0)) ++extra;
    }
  if (missing) Fail(m, std::to_string(missing) + " cells of the map are not in the file");
  if (extra) Fail(m, std::to_string(extra) + " cells lie beyond the map's size");
  return missing == 0 && extra == 0;
}

// The checklist reads tile classes from the generator's table; it must be the game's own.
void CheckClassesAgree(const MapCase& m) {
  for (int code = -1; code <= 256; ++code) {
    const CellKind game = TileClass(static_cast<int>(m.scene), code);
    const datagen::Cell table = datagen::ClassOf(StageOfScene(static_cast<int>(m.scene)), code);
    const bool same = (game == CellKind::Solid && table == datagen::Cell::Solid) ||
                      (game == CellKind::Platform && table == datagen::Cell::Platform) ||
                      (game == CellKind::Empty && table == datagen::Cell::Empty);
    if (!same) Fail(m, "the checklist's class of code " + std::to_string(code) + " differs from the game's");
  }
}

// The level checklist, on the codes the game's own parse stored.
void CheckLevelRules(const MapCase& m) {
  const std::string path = StageCsvPath(static_cast<int>(m.scene));
  for (const datagen::StageInfo& info : datagen::AllStages()) {
    if (info.file != path) continue;
    datagen::TileMap codes(m.rows, std::vector<int>(m.columns));
    for (int r = 0; r < m.rows; ++r)
      for (int c = 0; c < m.columns; ++c) codes[r][c] = TileCodes[r][c];
    for (std::string problem : datagen::CheckMap(info, codes)) {
      if (problem.rfind(path + ": ", 0) == 0) problem.erase(0, path.size() + 2);
      Fail(m, problem);
    }
    return;
  }
  Fail(m, "no level checklist for this map");
}

// Why the map cannot be opened as the game opens it (never waiting on a pipe), or 0.
int OpenError(const MapCase& m) {
  return files::OpenForReading(ResolveDataPath(StageCsvPath(static_cast<int>(m.scene)))).error;
}

bool BodyInRock() {
  const auto& p = world::player;
  const int x = TruncToInt(p.x), y = TruncToInt(p.y);
  return CountGridCells(x, x + p.width - 1, y, y + p.height - 1, CellMask(CellKind::Solid)) > 0;
}

void CheckStartPoints(const MapCase& m) {
  for (int cp = 0; cp < m.checkpoints; ++cp) {
    checkpoint = cp;
    ResetStage();
    const std::string where = "checkpoint " + std::to_string(cp);
    if (BodyInRock()) Fail(m, where + ": the heroine starts inside rock");
    SetPhase(StagePhase::Playing);
    const double startY = world::player.y;
    for (int frame = 0; frame < 120; ++frame) UpdateWorld();
    if (world::player.airborne) Fail(m, where + ": the heroine is still in the air after two seconds");
    // Arenas drop her 22 px onto their floor on purpose; a longer fall means no floor under her start.
    if (world::player.y - startY > 32)
      Fail(m, where + ": the heroine falls " + std::to_string(world::player.y - startY) + " px from her start");
    if (BodyInRock()) Fail(m, where + ": the heroine ends inside rock");
  }
}

// The game reads its maps as dat/... in its working directory, so the check runs where dat/ is the
// data folder: in the game's folder, or, given the data folder itself (whatever its name), in a
// temporary folder where dat leads to it. That folder goes however the check ends, by a signal
// too.
class DataRoot {
 public:
  // Empty when the check can run there; otherwise what stopped it.
  std::string Enter(const char* folder) {
    namespace fs = std::filesystem;
    // Taken before the working directory changes, since a relative TMPDIR is relative to it.
    std::error_code tempError;
    fs::path base = fs::temp_directory_path(tempError);
    if (!tempError) base = fs::absolute(base, tempError);
    if (chdir(folder) != 0) return std::strerror(errno);
    std::error_code ec;
    if (fs::is_directory("dat", ec)) {
      holdsDat_ = true;
      return {};
    }
    const fs::path data = fs::current_path(ec);
    if (ec) return ec.message();
    if (tempError) return tempError.message();
    const std::string tmpl = (base / "map_check-XXXXXX").string();
    if (tmpl.size() + 4 >= sizeof folder_) return std::strerror(ENAMETOOLONG);
    tmpl.copy(folder_, tmpl.size());
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);
    // The signals wait while the folder is made, so that the handler finds it whole or not at all.
    sigset_t ends, before;
    sigemptyset(&ends);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &before);
    const bool madeFolder = mkdtemp(folder_) != nullptr;
    const int error = errno;
    if (madeFolder) {
      std::snprintf(link_, sizeof link_, "%s/dat", folder_);
      made_ = 1;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!madeFolder) return std::strerror(error);
    if (symlink(data.c_str(), link_) != 0 || chdir(folder_) != 0) return std::strerror(errno);
    return {};
  }
  // Whether the folder given holds the data folder as dat/, rather than being it.
  bool HoldsDat() const { return holdsDat_; }
  ~DataRoot() { RemoveMade(); }

 private:
  // Plain memory, so that a signal handler may remove what was made.
  static inline char folder_[4096] = {};
  static inline char link_[sizeof folder_ + 4] = {};  // the folder and "/dat"
  static inline volatile std::sig_atomic_t made_ = 0;
  bool holdsDat_ = false;

  static void RemoveMade() {
    if (!made_) return;
    made_ = 0;
    unlink(link_);
    rmdir(folder_);
  }
  static void OnSignal(int signal) {
    RemoveMade();
    std::signal(signal, SIG_DFL);
    raise(signal);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: map_check <folder>  (the game's folder that holds dat/, or the dat/ folder itself)\n");
    return 2;
  }
  DataRoot root;
  if (const std::string problem = root.Enter(argv[1]); !problem.empty()) {
    std::fprintf(stderr, "map_check: %s: %s\n", argv[1], problem.c_str());
    return 2;
  }
  // A folder without any of the maps is the wrong folder, told in one line rather than eight.
  bool anyMap = false;
  for (const MapCase& m : kMaps) anyMap = anyMap || OpenError(m) != ENOENT;
  if (!anyMap) {
    std::fprintf(
        stderr, "map_check: %s: %s\n", argv[1],
        root.HoldsDat() ? "its dat/ folder holds none of the maps" : "holds none of the maps, nor a dat/ folder");
    return 2;
  }
  for (const MapCase& m : kMaps) {
    if (const int error = OpenError(m); error != 0) {
      Fail(m, error == ENOENT ? "missing" : "cannot be read (" + files::Why(error) + ")");
      continue;
    }
    scene = static_cast<int>(m.scene);
    mapRows = m.rows;
    mapColumns = m.columns;
    CheckClassesAgree(m);
    if (CheckFileFillsTheMap(m)) CheckLevelRules(m);
    CheckStartPoints(m);
  }
  std::printf("%s\n", failures ? "maps FAILED" : "maps OK");
  return failures ? 1 : 0;
}

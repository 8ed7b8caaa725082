// Finds the keys of a whole game on the bundled data at normal difficulty, and then of the boss
// rush it opens, and writes them as a replay file: a beam search over short segments of held keys.
// The game is searched stage by stage, each stage together with its boss from the state the
// previous part left; the rush fight by fight, each from the life the previous fight left.
//
//   replay_search <game folder> <replay file> [--beam N] [--workers N] [--parts N]
//
// The game runs as it runs for a player: RunGame on the headless backend, from the title, with a
// fixed seed. Whenever it presents the first frame of a stage, or of a rush fight, the file has no
// keys for, the search starts from that very state, stepping the scene with the scene's own step
// and going back with snapshots; the keys found are then played by RunGame itself, which checks
// them against the search's states. An existing file is played first, so a stopped search goes on
// from the last part it finished. The menus and the end screens are passed by pressing attack;
// back at the title after the clear, the start menu's "ボスラッシュ" starts the rush.
//
// Searching from states RunGame reached keeps clear of two traps of setting a scene up by hand:
// the asset load ends with a stage set-up that draws a random number when the scene is already a
// stage, and key numbers count presented frames, of which the loading picture is one while the
// frame a scene leaves on is not. The segments here count keys the same way: a frame that leaves
// its scene reads the keys the next scene's first frame reads again.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/end_signals.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "shell/frame_head.h"
#include "shell/game_snapshot.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/enemies.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tools/replay/replay_file.h"

namespace {

namespace fs = std::filesystem;
using replay::Keys;
using world::player;

constexpr int kSegmentFrames = 6;
constexpr int kTitleFramesAtEnd = 60;
// A part that has not ended after this many frames is searched again with a wider beam.
constexpr int kPartFrameLimit = 20000;
// A beam whose best state has not got better for this many segments is widened, up to kWidest.
constexpr int kStuckSegments = 60;
constexpr int kWidest = 320;
constexpr int kWidenings = 3;
// A life is worth this many pixels of the way: the bosses are fought with what the stage left.
constexpr double kLifeWorth = 1000;
// A pixel of height against a pixel of the way.
constexpr double kHeightWorth = 0.05;
// In a fight, a life is worth this many of the boss's hit points (a hit takes 10 to 15).
constexpr double kBossLifeWorth = 400;
// At most this many states of the beam share her tile and life, so it does not all walk one way.
constexpr int kPerPlace = 2;

// Held keys for a segment: a direction held throughout, buttons held throughout, buttons tapped
// on its first two frames, buttons tapped on frames 3 and 4 (an attack in the air after the jump),
// and buttons let go on the first frame and held from the second (the air jump, held high).
struct Action {
  Keys held;
  Keys tapped;
  Keys late;
  Keys again = 0;
};

std::vector<Action> MakeActions() {
  using namespace replay;
  const Keys directions[] = {0, kRight, kLeft};
  const Action buttons[] = {
      {0, 0, 0},           {kJump, 0, 0},  {0, kJump, 0},       {0, kAttack, 0},
      {kJump, 0, kAttack}, {0, kKnife, 0}, {kDown, kAttack, 0},
  };
  std::vector<Action> actions;
  for (Keys d : directions)
    for (const Action& b : buttons) actions.push_back({static_cast<Keys>(d | b.held), b.tapped, b.late});
  for (Keys d : directions) actions.push_back({d, 0, 0, kJump});
  actions.push_back({0, kTimeStop, 0});
  actions.push_back({kRight, kTimeStop, 0});
  return actions;
}

const std::vector<Action> kActions = MakeActions();

Keys KeysAt(const Action& a, int f) {
  return static_cast<Keys>(a.held | (f < 2 ? a.tapped : 0) | (f >= 3 && f < 5 ? a.late : 0) | (f >= 1 ? a.again : 0));
}

// A part: a stage and its boss, from the stage's first frame to the frame the boss scene leaves;
// or in the rush one fight, from its first frame to the frame it leaves.
struct Part {
  std::string name;
  SceneId boss;
  SceneId next;   // where the won fight leads
  bool keepLife;  // a hit that costs life counts as a lost way
};

Part PartOf(int stageScene) {
  switch (static_cast<SceneId>(stageScene)) {
    case SceneId::Stage1: return {"stage 1", SceneId::Stage1Boss, SceneId::Stage2, false};
    case SceneId::Stage2: return {"stage 2", SceneId::Stage2Boss, SceneId::Stage3, false};
    case SceneId::Stage3: return {"stage 3", SceneId::Stage3Boss, SceneId::Stage4, false};
    default: return {"stage 4", SceneId::FinalBoss, SceneId::ClearResult, false};
  }
}

Part RushPartOf(int bossScene) {
  switch (static_cast<SceneId>(bossScene)) {
    case SceneId::Stage1Boss: return {"rush fight 1", SceneId::Stage1Boss, SceneId::Stage2Boss, true};
    case SceneId::Stage2Boss: return {"rush fight 2", SceneId::Stage2Boss, SceneId::Stage3Boss, true};
    case SceneId::Stage3Boss: return {"rush fight 3", SceneId::Stage3Boss, SceneId::FinalBoss, true};
    default: return {"rush fight 4", SceneId::FinalBoss, SceneId::BossRushResult, true};
  }
}

// Her keys at the title once the game is cleared: the title menu's "ゲームスタート", then down
// twice to "ボスラッシュ" in the start menu and attack.
std::vector<Keys> RushMenuKeys() {
  using namespace replay;
  std::vector<Keys> keys;
  for (Keys press : {kAttack, kDown, kDown, kAttack}) {
    keys.insert(keys.end(), 2, press);
    keys.insert(keys.end(), 10, 0);
  }
  return keys;
}

// The way to the goal line over the places she can stand, in tiles: walks, jumps (with the air
// jump) of up to kJumpRows rows up and kJumpColumns columns across, drops, and rides on the lifts'
// paths. Jumps are checked along a path up to the top of the jump, across, and down, for a body
// two tiles tall.
// A guide for the search, not a proof: the search finds whether she really gets there.
class WayToGoal {
 public:
  void Build(double goalLine) {
    columns_ = mapColumns;
    rows_ = mapRows;
    const std::size_t tiles = static_cast<std::size_t>(columns_) * rows_;
    solid_.assign(tiles, 0);
    floor_.assign(tiles, 0);
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) {
        const CellKind top = GridCell(std::int64_t{c} * kTileSize + kTileSize / 2, std::int64_t{r} * kTileSize);
        const CellKind body =
            GridCell(std::int64_t{c} * kTileSize + kTileSize / 2, std::int64_t{r} * kTileSize + kTileSize / 2);
        solid_[Index(c, r)] = body == CellKind::Solid;
        floor_[Index(c, r)] = body == CellKind::Solid || top == CellKind::Platform;
      }
    std::vector<char> stand(tiles, 0);
    for (int r = 1; r + 1 < rows_; ++r)
      for (int c = 0; c < columns_; ++c) stand[Index(c, r)] = Clear(c, r) && floor_[Index(c, r + 1)];
    // Every height a lift's surface passes is a place to stand, and the lift links them.
    std::vector<char> onLift(tiles, 0);
    const int lifts = std::clamp<std::int32_t>(liftCount, 0, kLiftSlots);
    for (int i = 0; i < lifts; ++i) {
      const LiftRecord& lift = world::lifts[i];
      const int bottom = lift.timer < 140 ? lift.y : lift.y + 100;
      for (int r = (bottom - 100 - 1) / kTileSize; r <= (bottom - 1) / kTileSize; ++r)
        for (int c = lift.x / kTileSize; c <= (lift.x + lift.width - 1) / kTileSize; ++c)
          if (Inside(c, r) && Clear(c, r)) stand[Index(c, r)] = onLift[Index(c, r)] = 1;
    }

    distance_.assign(tiles, kFar);
    using Item = std::pair<int, int>;  // distance, tile
    std::vector<Item> heap;
    auto push = [&](int t, int d) {
      if (d >= distance_[t]) return;
      distance_[t] = d;
      heap.push_back({-d, t});
      std::push_heap(heap.begin(), heap.end());
    };
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c)
        if (stand[Index(c, r)] && c * kTileSize >= goalLine) push(Index(c, r), 0);
    // Backwards from the goal: a move from (c, r) to (nc, nr) gives (c, r) the distance of (nc, nr).
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end());
      const auto [negative, t] = heap.back();
      heap.pop_back();
      if (-negative != distance_[t]) continue;
      const int tc = t % columns_, tr = t / columns_;
      for (int r = tr - kFallRows; r <= tr + kJumpRows; ++r)
        for (int c = tc - kJumpColumns; c <= tc + kJumpColumns; ++c) {
          if (!Inside(c, r) || !stand[Index(c, r)]) continue;
          const bool ride = onLift[Index(c, r)] && onLift[t] && c == tc;
          if (!ride && !Reaches(c, r, tc, tr)) continue;
          push(Index(c, r), -negative + std::abs(c - tc) + std::abs(r - tr));
        }
    }
  }

  int Reachable() const {
    return static_cast<int>(std::count_if(distance_.begin(), distance_.end(), [](int d) { return d < kFar; }));
  }

  // In pixels from where she stands, or in the air from the nearest place to stand around and
  // below her, with the way across: over a pit she is as near as the place she will land on, and
  // a jump costs nothing until it lands.
  double At(double x, double feetY) const {
    const int c = static_cast<int>(std::floor(x / kTileSize));
    const int r = static_cast<int>(std::floor(feetY / kTileSize));
    int best = kFar;
    for (int nr = r - 1; nr < rows_; ++nr)
      for (int nc = c - kLandingColumns; nc <= c + kLandingColumns; ++nc)
        if (Inside(nc, nr) && distance_[Index(nc, nr)] < kFar)
          best = std::min(best, distance_[Index(nc, nr)] + std::abs(nc - c));
    if (best == kFar) return 1e7;
    return best * kTileSize - (x - c * kTileSize);
  }

 private:
  static constexpr int kFar = 1 << 29;
  static constexpr int kJumpRows = 7;
  static constexpr int kJumpColumns = 11;
  static constexpr int kFallRows = 40;
  static constexpr int kLandingColumns = 7;

  int Index(int c, int r) const { return r * columns_ + c; }
  bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < columns_ && r < rows_; }
  // Room for her body with its feet in row r.
  bool Clear(int c, int r) const {
    return Inside(c, r) && !solid_[Index(c, r)] && (r == 0 || !solid_[Index(c, r - 1)]);
  }
  bool ClearColumn(int c, int from, int to) const {
    for (int r = std::min(from, to); r <= std::max(from, to); ++r)
      if (!Clear(c, r)) return false;
    return true;
  }
  bool ClearRow(int r, int from, int to) const {
    for (int c = std::min(from, to); c <= std::max(from, to); ++c)
      if (!Clear(c, r)) return false;
    return true;
  }
  // From standing at (c, r) to standing at (nc, nr): up to some height she can jump to, across, down.
  bool Reaches(int c, int r, int nc, int nr) const {
    if (r - nr > kJumpRows) return false;
    for (int top = std::min(r, nr); top >= r - kJumpRows; --top)
      if (ClearColumn(c, r, top) && ClearRow(top, c, nc) && ClearColumn(nc, top, nr)) return true;
    return false;
  }

  int columns_ = 0, rows_ = 0;
  std::vector<char> solid_, floor_;
  std::vector<int> distance_;
};

struct Outcome {
  double score;
  double progress;  // the score without her life
  std::uint64_t hash;
  std::uint64_t place;  // her tile, her life and the boss's
  int endFrame;         // the next key index after the segment; the leaving frame's own index when done
  bool dead;
  bool done;
};

struct History {
  std::shared_ptr<const History> parent;
  int action;
  int firstFrame;
  int endFrame;
  bool done;
  std::uint64_t digest;  // of the state at the present of endFrame, for segments that end presenting
};

struct Node {
  GameSnapshot snapshot;
  std::shared_ptr<const History> history;
  int frame;  // the key index the next frame reads
  double score;
  double progress;
};

// The whole run.
struct Run {
  std::string replayPath;
  int beam = 20;
  int workers = 6;
  int partsToFind = 8;

  replay::ReplayFile file;
  bool searching = false;
  Keys searchKeys = 0;
  int lifeAtStart = 0;  // of the part searched
  int partsFound = 0;
  bool gameCleared = false;  // the clear result was shown: the rush comes next
  bool rushStarted = false;
  bool rushCleared = false;    // the rush's result was shown: back at the title, close
  int titleFrames = 0;         // at the title after the clear or after the rush
  std::vector<Keys> menuKeys;  // still to press at the title to start the rush
  int lastScene = -1;
  std::map<int, std::uint64_t> expected;  // digests the search saw, by frames presented
  bool disagreed = false;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  long long states = 0;
};

Run run;

// A worker ends at once on the signals the tool catches: Ctrl+C reaches it with the tool, SIGTERM
// from the tool.
void DropEndSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) std::signal(signal, SIG_DFL);
  }
}

// The folder the game runs in: made private under a name of its own, and removed on every way out
// but a crash. Only by the tool itself, never by a worker that ends some other way than _exit.
fs::path tempFolder;
pid_t tempFolderOwner = 0;

void RemoveTempFolder() {
  if (tempFolder.empty() || getpid() != tempFolderOwner) return;
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(tempFolder, ignored);
  tempFolder.clear();
}

// Ctrl+C, SIGTERM or a closed terminal, caught as the game catches them, stops the search here,
// where nothing is half written: the folder is removed and the tool ends as the signal would have
// ended it.
void StopIfAsked() {
  const int signal = kitcore::EndSignal();
  if (signal == 0) return;
  RemoveTempFolder();
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached
}

double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count(); }

std::uint64_t CombinedDigest() {
  std::uint64_t h = kHashStart;
  for (const replay::PartDigest& d : replay::DigestNow()) h = HashBytes(&d.hash, sizeof d.hash, h);
  return h;
}

// What tells two states apart for the search: where she is and how, the enemies, the held keys,
// the scene's counters and what the generator will draw next.
std::uint64_t StateHash() {
  std::uint64_t h = HashBytes(&player.x, sizeof player.x);
  h = HashBytes(&player.y, sizeof player.y, h);
  h = HashBytes(&player.vy, sizeof player.vy, h);
  h = HashBytes(&player.moveDir, offsetof(PlayerState, knifeCount) - offsetof(PlayerState, moveDir), h);
  for (const EnemyRecord& e : world::enemies) {
    h = HashBytes(&e.x, offsetof(EnemyRecord, kind), h);  // the doubles
    h = HashBytes(&e.kind, offsetof(EnemyRecord, animTimer) + sizeof e.animTimer - offsetof(EnemyRecord, kind), h);
  }
  h = HashBytes(&input, sizeof input, h);
  h = HashBytes(&playScene, sizeof playScene, h);
  h = HashBytes(&stagePhase, sizeof stagePhase, h);
  const RandomState random = SaveRandomState();
  return HashBytes(&random, sizeof random, h);
}

WayToGoal field;

std::uint64_t Place() {
  const std::int64_t values[] = {static_cast<std::int64_t>(std::floor(player.x / kTileSize)),
                                 static_cast<std::int64_t>(std::floor(player.y / kTileSize)), player.hp,
                                 world::enemies[0].hp, playScene.entered};
  return HashBytes(values, sizeof values);
}

// How far the part has got, her life left out. Phases that run by themselves get on with their
// counter, so waiting through them is never taken for being stuck.
double Progress() {
  const double running = PhaseIs(StagePhase::Playing) ? 0 : playScene.counters.i * 1e-3;
  if (IsBossScene(playScene.entered)) {
    const EnemyRecord& boss = world::enemies[0];
    const double taken = boss.hpMax - std::max(boss.hp, 0);
    const double defeated = PhaseIs(StagePhase::BossDefeated) || PhaseIs(StagePhase::Cleared) ? 1e6 : 0;
    // Near the boss, so the search finds where hits land; a hit counts far more than a step.
    const double apart = std::abs(boss.x + boss.width / 2.0 - (player.x + player.width / 2));
    return 1e7 + defeated + taken * 10 - std::min(apart, 200.0) * 0.1 + running;
  }
  // Higher counts a little, so climbs and double jumps are not lost among states that stand.
  return -field.At(player.x + player.width / 2, player.y + player.height - 1) - player.y * kHeightWorth + running;
}

double Score() { return Progress() + player.hp * (IsBossScene(playScene.entered) ? kBossLifeWorth : kLifeWorth); }

// One segment from the state in play, exactly as RunGame would run it: the scene's step each
// frame, and at the stage's end the boss scene entered as the dispatcher enters it.
Outcome RunSegment(int frame, const Action& action, const Part& part) {
  const int first = frame;
  while (frame < first + kSegmentFrames) {
    run.searchKeys = KeysAt(action, frame - first);
    BeginFrame();
    const bool boss = IsBossScene(playScene.entered);
    const SceneStep step = boss ? StepBossScene() : StepStageScene();
    if (PhaseIs(StagePhase::Dying) || (part.keepLife && player.hp < run.lifeAtStart))
      return {-1e18, 0, 0, 0, frame, true, false};
    if (step == SceneStep::Stay) {
      ++frame;  // presented
      continue;
    }
    // The frame a scene leaves on is not presented: the next scene's first frame reads its keys.
    if (boss) {
      LeaveBossScene();
      const bool won = SceneIs(part.next);
      return {won ? 1e12 + player.hp : -1e18, 0, 0, 0, frame, !won, won};
    }
    LeaveStageScene();
    if (!SceneIs(part.boss)) return {-1e18, 0, 0, 0, frame, true, false};
    BeginFrame();
    EnterBossScene();
  }
  return {Score(), Progress(), StateHash(), Place(), frame, false, false};
}

void PrintProgress(const Part& part, int partStart, const Node& best) {
  std::printf("%s%s | frame %d (+%d) | life %d | boss hp %s | x %.0f y %.0f | states %lld | %.1f s\n",
              part.name.c_str(), IsBossScene(playScene.entered) ? " boss" : "", best.frame, best.frame - partStart,
              player.hp, IsBossScene(playScene.entered) ? std::to_string(world::enemies[0].hp).c_str() : "-", player.x,
              player.y, run.states, Seconds());
  std::fflush(stdout);
}

// The beam search of one part from the state in play; the keys found, or none when the beam died.
std::vector<Keys> SearchPart(const Part& part, int startFrame, int beamWidth) {
  if (!IsBossScene(scene)) {
    field.Build(StageGoalLine());
    std::printf("%s: %d places lead to the goal; from her place %.0f px\n", part.name.c_str(), field.Reachable(),
                field.At(player.x + player.width / 2, player.y + player.height - 1));
  }
  std::vector<Node> beam{{CaptureGame(), nullptr, startFrame, 0, 0}};
  const std::size_t actionCount = kActions.size();
  double lastPrint = -1;
  double bestProgress = -1e300;
  int stuck = 0;
  while (!beam.empty()) {
    const std::size_t tasks = beam.size() * actionCount;
    auto* outcomes = static_cast<Outcome*>(
        mmap(nullptr, sizeof(Outcome) * tasks, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (outcomes == MAP_FAILED) std::abort();
    std::fflush(stdout);
    std::vector<pid_t> children;
    for (int w = 0; w < run.workers; ++w) {
      const pid_t pid = fork();
      if (pid == 0) {
        DropEndSignals();
        for (std::size_t t = static_cast<std::size_t>(w); t < tasks; t += static_cast<std::size_t>(run.workers)) {
          const Node& node = beam[t / actionCount];
          RestoreGame(node.snapshot);
          outcomes[t] = RunSegment(node.frame, kActions[t % actionCount], part);
        }
        _exit(0);
      }
      if (pid < 0) std::abort();
      children.push_back(pid);
    }
    // A stop asked for while they work ends the workers not yet waited for.
    bool workersStopped = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (kitcore::EndSignal() != 0 && !workersStopped) {
        for (std::size_t j = i; j < children.size(); ++j) kill(children[j], SIGTERM);
        workersStopped = true;
      }
      int status = 0;
      waitpid(children[i], &status, 0);
      if (kitcore::EndSignal() == 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        std::fprintf(stderr, "a search worker failed\n");
        std::exit(2);
      }
    }
    StopIfAsked();
    run.states += static_cast<long long>(tasks);

    std::vector<std::size_t> order(tasks);
    for (std::size_t t = 0; t < tasks; ++t) order[t] = t;
    // Equal scores keep the earlier action, so frames where keys do nothing hold none.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return outcomes[a].score > outcomes[b].score; });
    std::vector<Node> next;
    std::vector<std::uint64_t> seen;
    std::map<std::uint64_t, int> places;
    for (std::size_t t : order) {
      const Outcome outcome = outcomes[t];
      if (outcome.dead || next.size() >= static_cast<std::size_t>(beamWidth)) break;
      if (!outcome.done && std::find(seen.begin(), seen.end(), outcome.hash) != seen.end()) continue;
      if (!outcome.done && places[outcome.place] >= kPerPlace) continue;
      seen.push_back(outcome.hash);
      ++places[outcome.place];
      const Node& parent = beam[t / actionCount];
      RestoreGame(parent.snapshot);
      const Outcome again = RunSegment(parent.frame, kActions[t % actionCount], part);
      if (again.hash != outcome.hash || again.done != outcome.done || again.endFrame != outcome.endFrame) {
        std::fprintf(stderr, "a segment ran differently twice from the same state\n");
        std::exit(2);
      }
      auto history =
          std::make_shared<const History>(History{parent.history, static_cast<int>(t % actionCount), parent.frame,
                                                  outcome.endFrame, outcome.done, outcome.done ? 0 : CombinedDigest()});
      if (outcome.done) {
        PrintProgress(part, startFrame, Node{{}, history, outcome.endFrame, outcome.score, outcome.progress});
        std::vector<Keys> keys;
        for (const History* h = history.get(); h; h = h->parent.get()) {
          const int last = h->done ? h->endFrame : h->endFrame - 1;
          for (int f = last; f >= h->firstFrame; --f) keys.push_back(KeysAt(kActions[h->action], f - h->firstFrame));
          if (!h->done) run.expected[h->endFrame] = h->digest;
        }
        std::reverse(keys.begin(), keys.end());
        munmap(outcomes, sizeof(Outcome) * tasks);
        return keys;
      }
      next.push_back(Node{CaptureGame(), history, outcome.endFrame, outcome.score, outcome.progress});
    }
    munmap(outcomes, sizeof(Outcome) * tasks);
    beam = std::move(next);
    if (beam.empty()) break;
    // A hit taken is no reason to widen: only the way made counts here.
    const double progress = std::max_element(beam.begin(), beam.end(), [](const Node& a, const Node& b) {
                              return a.progress < b.progress;
                            })->progress;
    if (progress > bestProgress) {
      bestProgress = progress;
      stuck = 0;
    } else if (++stuck >= kStuckSegments && beamWidth < kWidest) {
      beamWidth *= 2;
      stuck = 0;
      std::printf("%s: no better state for %d segments, the beam widened to %d\n", part.name.c_str(), kStuckSegments,
                  beamWidth);
    }
    if (Seconds() - lastPrint >= 5) {
      lastPrint = Seconds();
      RestoreGame(beam.front().snapshot);
      PrintProgress(part, startFrame, beam.front());
    }
    if (beam.front().frame - startFrame > kPartFrameLimit) break;
  }
  return {};
}

// The part from the state in play: at the stage's width first, wider while none is found; in the
// rush the same without a hit that costs life first, then with.
void SearchFromHere(int frame, Part part) {
  const GameSnapshot start = CaptureGame();
  const int lifeAtStart = player.hp;
  run.searching = true;
  run.lifeAtStart = lifeAtStart;
  std::vector<Keys> keys;
  for (;;) {
    for (int widening = 0, width = run.beam; widening <= kWidenings && keys.empty(); ++widening, width *= 2) {
      std::printf("%s: searching from frame %d with a beam of %d%s\n", part.name.c_str(), frame, width,
                  part.keepLife ? ", keeping her life" : "");
      RestoreGame(start);
      keys = SearchPart(part, frame, width);
    }
    if (!keys.empty() || !part.keepLife) break;
    part.keepLife = false;
  }
  run.searching = false;
  RestoreGame(start);
  if (keys.empty()) {
    std::fprintf(stderr, "%s: no way through found\n", part.name.c_str());
    std::exit(1);
  }
  run.file.keys.insert(run.file.keys.end(), keys.begin(), keys.end());
  ++run.partsFound;
  std::printf("%s: %zu frames, life %d at its start, %lld states so far, %.1f s\n", part.name.c_str(), keys.size(),
              lifeAtStart, run.states, Seconds());
}

void WriteFile(int frames) {
  run.file.frames = frames;
  if (!replay::WriteReplay(run.replayPath, run.file)) {
    std::fprintf(stderr, "cannot write %s\n", run.replayPath.c_str());
    std::exit(1);
  }
}

// The keys RunGame reads; beyond the file, the menus and the end screens get attack pressed
// every so often, the title after the clear the way into the rush, and a stage or a rush fight
// starts a search at its first present.
headless::FrameInput InputFor(int frame) {
  if (run.searching) return replay::ToFrameInput(run.searchKeys);
  while (static_cast<int>(run.file.keys.size()) <= frame) {
    const int k = static_cast<int>(run.file.keys.size());
    if (!run.menuKeys.empty()) {
      run.file.keys.push_back(run.menuKeys.front());
      run.menuKeys.erase(run.menuKeys.begin());
      continue;
    }
    const bool pressing = !(run.gameCleared && SceneIs(SceneId::Title)) && !IsStageScene(scene) && !IsBossScene(scene);
    run.file.keys.push_back(pressing && k % 20 < 2 ? replay::kAttack : 0);
  }
  return replay::ToFrameInput(run.file.keys[static_cast<std::size_t>(frame)]);
}

// Where the run has got to, from the scene it presents.
void Follow(int frame, bool sceneChanged) {
  if (SceneIs(SceneId::ClearResult)) {
    run.gameCleared = true;
    run.file.clearLives = saveRecord.clearLives[0];
  }
  if (IsBossScene(scene) && bossRushMode == 1) {
    run.rushStarted = true;
    run.menuKeys.clear();  // the attack that chose the rush is read again by the fight's first frame
  }
  if (SceneIs(SceneId::BossRushResult)) run.rushCleared = true;
  if (!SceneIs(SceneId::Title) || !run.gameCleared) return;
  if (sceneChanged) run.titleFrames = 0;
  ++run.titleFrames;
  if (run.titleFrames == kTitleFramesAtEnd && !run.rushStarted && static_cast<int>(run.file.keys.size()) <= frame)
    run.menuKeys = RushMenuKeys();
}

void OnPresent(int frame) {
  if (run.searching) return;
  StopIfAsked();
  const auto expected = run.expected.find(frame);
  if (expected != run.expected.end() && expected->second != CombinedDigest() && !run.disagreed) {
    std::fprintf(stderr, "the game and the search disagree at frame %d\n", frame);
    run.disagreed = true;
    headless::CloseWindow();
    return;
  }
  const bool sceneChanged = scene != run.lastScene;
  if (sceneChanged) run.file.scenes.push_back({frame, scene});
  if (replay::DigestFrame(frame, sceneChanged)) run.file.digests.push_back({frame, replay::DigestNow()});
  run.lastScene = scene;
  Follow(frame, sceneChanged);

  if (run.rushCleared && SceneIs(SceneId::Title)) {
    if (run.titleFrames >= kTitleFramesAtEnd) {
      run.file.clearLives = saveRecord.clearLives[0];
      run.file.rushFrames = saveRecord.bossRushTimes[0];
      WriteFile(frame);
      headless::CloseWindow();
    }
    return;
  }
  const bool stage = IsStageScene(scene) && !run.rushStarted;
  const bool rushFight = IsBossScene(scene) && bossRushMode == 1;
  if (!(stage || rushFight) || !sceneChanged || static_cast<int>(run.file.keys.size()) > frame) return;
  // The first present of a stage or a rush fight the file has no keys for.
  WriteFile(frame);
  if (run.partsFound >= run.partsToFind) {
    headless::CloseWindow();
    return;
  }
  SearchFromHere(frame, stage ? PartOf(scene) : RushPartOf(scene));
}

int Usage() {
  std::fprintf(stderr, "usage: replay_search <game folder> <replay file> [--beam N] [--workers N] [--parts N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const fs::path data = fs::absolute(fs::path(argv[1]) / "dat");
  run.replayPath = fs::absolute(argv[2]).string();
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--beam")
      run.beam = value;
    else if (option == "--workers")
      run.workers = value;
    else if (option == "--parts")
      run.partsToFind = value;
    else
      return Usage();
  }
  if (!fs::is_directory(data) || run.beam < 1 || run.workers < 1) return Usage();

  // Played from an empty folder holding only the data, as the test plays it.
  std::string error;
  replay::ReplayFile previous;
  if (fs::exists(run.replayPath)) {
    if (!replay::ReadReplay(run.replayPath, previous, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("going on from %zu frames of keys in %s\n", previous.keys.size(), run.replayPath.c_str());
  }
  run.file.seed = previous.seed;
  run.file.keys = previous.keys;
  CatchEndSignals();
  std::string folder = (fs::temp_directory_path() / "replay_search.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a folder %s: %s\n", folder.c_str(), std::strerror(errno));
    return 1;
  }
  tempFolder = folder;
  tempFolderOwner = getpid();
  std::atexit(RemoveTempFolder);
  fs::create_directory_symlink(data, tempFolder / "dat");
  fs::current_path(tempFolder);

  headless::Script script;
  script.frames = 1 << 30;
  script.seed = run.file.seed;
  script.input = InputFor;
  script.onPresent = OnPresent;
  headless::Install(script);
  ResetRunGlobals();
  RunGame();
  StopIfAsked();
  if (run.disagreed) return 1;
  std::printf("done: %d parts found, %zu frames of keys, %lld states, %.1f s\n", run.partsFound, run.file.keys.size(),
              run.states, Seconds());
  return 0;
}

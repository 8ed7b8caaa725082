/*
 * Converts replays between their text form and the headless game. Key sets become frame input and
 * back to letters, the game's state digests are folded to 32-bit hashes, and a script feeds the
 * recorded keys frame by frame. ReadReplay parses a file line by line into a ReplayFile and stops
 * at the first line it cannot read. WriteReplay writes the same form back, with runs of equal
 * frames merged into one keys line. ClearCarriedState zeroes what a frame carries, so a replay
 * starts as in a fresh process.
 */
#include "tools/replay/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/input.h"
#include "shell/game_snapshot.h"

namespace replay {

namespace {
// Bit k of Keys stands for kKeyCodes[k] and kKeyLetters[k], so both tables must keep one order:
// "RX" sets bits 1 and 5, right and jump.
constexpr int kKeyCodes[] = {keycode::Left, keycode::Right, keycode::Up, keycode::Down,  keycode::Z,
                             keycode::X,    keycode::C,     keycode::A,  keycode::Escape};
constexpr int kKeyCount = sizeof kKeyCodes / sizeof kKeyCodes[0];
// With this spacing, digests fall due at frames 0, 100, 200 and so on, as well as at scene
// changes.
constexpr int kDigestSpacing = 100;

// "-" alone means no key. Any other text must consist only of known letters, and a single unknown
// letter fails the whole line. A repeated letter only sets its bit again.
bool ParseKeys(const std::string& text, Keys& keys) {
  keys = 0;
  if (text == "-") return true;
  for (char c : text) {
    bool known = false;
    for (int k = 0; k < kKeyCount; ++k)
      if (kKeyLetters[k] == c) keys |= static_cast<Keys>(1u << k), known = true;
    if (!known) return false;
  }
  return !text.empty();
}
}  // namespace

headless::FrameInput ToFrameInput(Keys keys) {
  headless::FrameInput in;
  for (int k = 0; k < kKeyCount; ++k)
    if (keys & (1u << k)) in.keys[kKeyCodes[k]] = 1;
  return in;
}

std::string KeysText(Keys keys) {
  std::string text;
  for (int k = 0; k < kKeyCount; ++k)
    if (keys & (1u << k)) text += kKeyLetters[k];
  return text.empty() ? "-" : text;
}

std::vector<PartDigest> DigestNow() {
  std::vector<PartDigest> parts;
  for (const StateDigest& d : DigestGame())
    parts.push_back({d.part, static_cast<std::uint32_t>(d.hash ^ (d.hash >> 32))});
  return parts;
}

headless::Script ScriptFor(const ReplayFile& replay) {
  headless::Script script;
  script.frames = replay.frames;
  script.seed = replay.seed;
  // The lambda captures the replay by reference, which is why the file must outlive the run.
  // Frames past the recorded keys hold no key.
  script.input = [&replay](int frame) {
    return ToFrameInput(frame < static_cast<int>(replay.keys.size()) ? replay.keys[frame] : 0);
  };
  return script;
}

void ClearCarriedState() {
  // Capturing, zeroing and restoring a snapshot resets every carried value without naming each
  // part.
  GameSnapshot snapshot = CaptureGame();
  std::fill(snapshot.values.begin(), snapshot.values.end(), 0);
  RestoreGame(snapshot);
}

bool DigestFrame(int frame, bool sceneChanged) { return sceneChanged || frame % kDigestSpacing == 0; }

bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  out = ReplayFile{};
  std::string line;
  int lineNumber = 0;
  // Blank lines and lines starting with # are skipped. An unknown first word fails the read.
  while (std::getline(file, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string word;
    in >> word;
    bool ok = true;
    if (word == "seed") {
      ok = static_cast<bool>(in >> out.seed);
    } else if (word == "frames") {
      ok = static_cast<bool>(in >> out.frames);
    } else if (word == "clear-lives") {
      ok = static_cast<bool>(in >> out.clearLives);
    } else if (word == "rush-frames") {
      ok = static_cast<bool>(in >> out.rushFrames);
    } else if (word == "keys") {
      int count = 0;
      std::string text;
      Keys keys = 0;
      // The count must be positive. "keys 30 RX" appends 30 frames of right and jump.
      ok = (in >> count >> text) && count > 0 && ParseKeys(text, keys);
      if (ok) out.keys.insert(out.keys.end(), static_cast<std::size_t>(count), keys);
    } else if (word == "scene") {
      SceneMark mark{};
      ok = static_cast<bool>(in >> mark.frame >> mark.scene);
      if (ok) out.scenes.push_back(mark);
    } else if (word == "digest") {
      DigestMark mark{};
      ok = static_cast<bool>(in >> mark.frame);
      std::string pair;
      while (ok && in >> pair) {
        // Each pair is split at its first '=' into the part name and a hex hash.
        const auto eq = pair.find('=');
        ok = eq != std::string::npos;
        if (ok)
          mark.parts.push_back(
              {pair.substr(0, eq), static_cast<std::uint32_t>(std::stoul(pair.substr(eq + 1), nullptr, 16))});
      }
      if (ok) out.digests.push_back(mark);
    } else {
      ok = false;
    }
    if (!ok) {
      // The line number counts blank and comment lines too, so it matches the file as it is seen
      // in an editor.
      error = path + ":" + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  return true;
}

bool WriteReplay(const std::string& path, const ReplayFile& replay) {
  // The file is written under path.new and renamed over path, so a failed write leaves the old
  // file in place.
  const std::string temporary = path + ".new";
  {
    std::ofstream file(temporary);
    file << "# The keys of a whole game on the bundled data, found by tools/replay_search.cpp: keys <frames> <held>,\n"
            "# L R U D arrows, Z attack, X jump, C knife, A time stop, E pause, - none. The scene and digests of the\n"
            "# state at chosen frames (counted in frames presented) check a replay of it.\n";
    file << "seed " << replay.seed << "\nframes " << replay.frames << "\nclear-lives " << replay.clearLives
         << "\nrush-frames " << replay.rushFrames << "\n";
    // Equal neighbouring frames make one line: R, R, R, RX gives "keys 3 R" and then "keys 1 RX".
    for (std::size_t i = 0; i < replay.keys.size();) {
      std::size_t j = i;
      while (j < replay.keys.size() && replay.keys[j] == replay.keys[i]) ++j;
      file << "keys " << j - i << " " << KeysText(replay.keys[i]) << "\n";
      i = j;
    }
    for (const SceneMark& mark : replay.scenes) file << "scene " << mark.frame << " " << mark.scene << "\n";
    for (const DigestMark& mark : replay.digests) {
      file << "digest " << mark.frame;
      char hex[16];
      for (const PartDigest& part : mark.parts) {
        // "%08x" gives eight digits plus the terminator, which fits in the 16 bytes.
        std::snprintf(hex, sizeof hex, "%08x", part.hash);
        file << " " << part.part << "=" << hex;
      }
      file << "\n";
    }
    if (!file) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace replay
